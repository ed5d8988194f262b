/*
 * Undo step for the offset of a shape's measurement label; its old value is labelOffsetBackup, not
 * labelOffset, so the label may already stand at the new offset when the step is built.
 */
#include "annotation/commandsetlabeloffset.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLabelOffset::CommandSetLabelOffset(LmAnnotationDocument* document, LmShape* shape,
                                             QPointF value,
                                             QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->labelOffsetBackup : QPointF(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const QPointF& v) {
                         // _setLabelOffset refuses a non-finite offset, leaving the label where it
                         // is.
                         d->_setLabelOffset(s, v);
                     },
                     parent)
{
}

CommandSetLabelOffset::CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
                                             QUndoCommand* parent)
    : CommandSetLabelOffset(canvas->document(), shape, value, parent)
{
}
