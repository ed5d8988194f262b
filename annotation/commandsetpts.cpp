/*
 * Undo step that swaps a shape's whole point list through _setPts; a null shape gives an empty
 * list as the old value.
 */
#include "annotation/commandsetpts.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetPts::CommandSetPts(LmAnnotationDocument* document, LmShape* shape, QList<QPointF> value,
                             QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->savedPts : QList<QPointF>(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const QList<QPointF>& v) {
                         // _setPts refuses the band and any list the shape's kind cannot have or
                         // that holds a non-finite point, so such a value changes nothing.
                         d->_setPts(s, v);
                     },
                     parent)
{
}

CommandSetPts::CommandSetPts(LmMeasureWidget* canvas, LmShape* shape, QList<QPointF> value,
                             QUndoCommand* parent)
    : CommandSetPts(canvas->document(), shape, value, parent)
{
}
