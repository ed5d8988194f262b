#ifndef COMMANDSETLINESTYLE_H
#define COMMANDSETLINESTYLE_H

#include "annotation/lmundocommand.h"

// Changes a shape's line style (eLineStyle).
class CommandSetLineStyle : public LmUndoCommand
{
public:
    CommandSetLineStyle(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
    ~CommandSetLineStyle() override;

    void undo() override;
    void redo() override;

private:
    int oldValue;
    int newValue;
};

#endif
