#include "annotation/commandsetfontfamily.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetFontFamily::CommandSetFontFamily(LmMeasureWidget* canvas, LmShape* shape, int value,
                                           QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->fontFamily : int(), value,
                     [](LmMeasureWidget* c, LmShape* s, const int& v) {
                         c->_setFontFamily(s, eFontType(v));
                     },
                     parent)
{
}
