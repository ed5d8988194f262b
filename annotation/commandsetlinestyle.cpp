#include "annotation/commandsetlinestyle.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLineStyle::CommandSetLineStyle(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->lineStyle : int(), value,
                     [](LmMeasureWidget* c, LmShape* s, const int& v) {
                         c->_setLineStyle(s, eLineStyle(v));
                     },
                     parent)
{
}
