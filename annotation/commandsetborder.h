#ifndef COMMANDSETBORDER_H
#define COMMANDSETBORDER_H

#include "annotation/lmundocommand.h"

// Changes the pattern of the canvas's frame band; shape is that band.
class CommandSetBorder : public LmUndoCommand
{
public:
    CommandSetBorder(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
    ~CommandSetBorder() override;

    void undo() override;
    void redo() override;

private:
    int oldValue;
    int newValue;
};

#endif
