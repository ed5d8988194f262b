#ifndef COMMANDREMOVESHAPE_H
#define COMMANDREMOVESHAPE_H

#include "annotation/lmundocommand.h"

// Takes a listed shape out of the canvas, and owns it while done; undo puts it back
// where it was in the painting order.
class CommandRemoveShape : public LmUndoCommand
{
public:
    CommandRemoveShape(LmAnnotationDocument* document, LmShape* shape, QUndoCommand* parent);
    CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~CommandRemoveShape() override;

    void undo() override;
    void redo() override;

private:
    int index = -1;    // the shape's place in the list when it was taken out
    bool done = false; // the shape is off the list by this step
};

#endif
