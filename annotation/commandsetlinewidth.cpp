#include "annotation/commandsetlinewidth.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLineWidth::CommandSetLineWidth(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->lineWidth : int(), value,
                     [](LmMeasureWidget* c, LmShape* s, const int& v) {
                         c->_setLineWidth(s, v);
                     },
                     parent)
{
}
