#ifndef COMMANDREMOVESHAPE_H
#define COMMANDREMOVESHAPE_H

#include "annotation/lmundocommand.h"

// Takes a listed shape out of the canvas; undo puts it back where it was in the
// painting order.
class CommandRemoveShape : public LmUndoCommand
{
public:
    CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~CommandRemoveShape() override;

    void undo() override;
    void redo() override;

private:
    int index = -1; // the shape's place in the list when it was taken out
};

#endif
