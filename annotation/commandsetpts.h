#ifndef COMMANDSETPTS_H
#define COMMANDSETPTS_H

#include "annotation/lmundocommand.h"

#include <QList>
#include <QPointF>

// Moves or resizes a shape; the old points are those saved at the press.
class CommandSetPts : public LmUndoCommand
{
public:
    CommandSetPts(LmMeasureWidget* canvas, LmShape* shape, QList<QPointF> value,
        QUndoCommand* parent);
    ~CommandSetPts() override;

    void undo() override;
    void redo() override;

private:
    QList<QPointF> oldValue;
    QList<QPointF> newValue;
};

#endif
