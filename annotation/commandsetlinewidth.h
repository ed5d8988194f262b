#ifndef COMMANDSETLINEWIDTH_H
#define COMMANDSETLINEWIDTH_H

#include "annotation/lmundocommand.h"

// Changes a shape's line width.
class CommandSetLineWidth : public LmUndoCommand
{
public:
    CommandSetLineWidth(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
    ~CommandSetLineWidth() override;

    void undo() override;
    void redo() override;

private:
    int oldValue;
    int newValue;
};

#endif
