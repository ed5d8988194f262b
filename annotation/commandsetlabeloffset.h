#ifndef COMMANDSETLABELOFFSET_H
#define COMMANDSETLABELOFFSET_H

#include "annotation/lmvaluecommand.h"

#include <QPointF>

// Moves a shape's measurement label; the old offset is the one saved at the press.
class CommandSetLabelOffset : public LmValueCommand<QPointF>
{
public:
    CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
        QUndoCommand* parent);
};

#endif
