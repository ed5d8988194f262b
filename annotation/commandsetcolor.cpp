#include "annotation/commandsetcolor.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetColor::CommandSetColor(LmMeasureWidget* canvas, LmShape* shape, QColor value,
                                 QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->color : QColor(), value,
                     [](LmMeasureWidget* c, LmShape* s, const QColor& v) {
                         c->_setColor(s, v);
                     },
                     parent)
{
}
