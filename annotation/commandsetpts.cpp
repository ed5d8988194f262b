#include "annotation/commandsetpts.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetPts::CommandSetPts(LmMeasureWidget* canvas, LmShape* shape, QList<QPointF> value,
                             QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->savedPts : QList<QPointF>(), value,
                     [](LmMeasureWidget* c, LmShape* s, const QList<QPointF>& v) {
                         c->_setPts(s, v);
                     },
                     parent)
{
}
