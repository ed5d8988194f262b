#include "annotation/commandsetfontsize.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetFontSize::CommandSetFontSize(LmMeasureWidget* canvas, LmShape* shape, int value,
                                       QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->fontSize : int(), value,
                     [](LmMeasureWidget* c, LmShape* s, const int& v) {
                         c->_setFontSize(s, v);
                     },
                     parent)
{
}
