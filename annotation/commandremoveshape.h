#ifndef COMMANDREMOVESHAPE_H
#define COMMANDREMOVESHAPE_H

#include "annotation/lmundocommand.h"

// Takes a listed shape out of the canvas; undo puts it back on top.
class CommandRemoveShape : public LmUndoCommand
{
public:
    CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~CommandRemoveShape() override;

    void undo() override;
    void redo() override;
};

#endif
