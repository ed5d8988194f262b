#ifndef COMMANDSETLABELOFFSET_H
#define COMMANDSETLABELOFFSET_H

#include "annotation/lmundocommand.h"

#include <QPointF>

// Moves a shape's measurement label; the old offset is the one saved at the press.
class CommandSetLabelOffset : public LmUndoCommand
{
public:
    CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
        QUndoCommand* parent);
    ~CommandSetLabelOffset() override;

    void undo() override;
    void redo() override;

private:
    QPointF oldValue;
    QPointF newValue;
};

#endif
