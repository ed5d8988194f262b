#include "annotation/commandsetlabeloffset.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLabelOffset::CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
                                             QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->labelOffsetBackup : QPointF(), value,
                     [](LmMeasureWidget* c, LmShape* s, const QPointF& v) {
                         c->_setLabelOffset(s, v);
                     },
                     parent)
{
}
