#ifndef COMMANDSETLABELOFFSET_H
#define COMMANDSETLABELOFFSET_H

#include "annotation/lmvaluecommand.h"

#include <QPointF>

// Moves a shape's measurement label; the old offset is the one saved at the press.
class CommandSetLabelOffset : public LmValueCommand<QPointF>
{
public:
    CommandSetLabelOffset(LmAnnotationDocument* document, LmShape* shape, QPointF value,
        QUndoCommand* parent);
    CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
        QUndoCommand* parent);
};

#endif
