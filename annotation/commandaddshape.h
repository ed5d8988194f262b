#ifndef COMMANDADDSHAPE_H
#define COMMANDADDSHAPE_H

#include "annotation/lmundocommand.h"

// Lists a shape and makes it current. Undone, it owns the shape again.
class CommandAddShape : public LmUndoCommand
{
public:
    CommandAddShape(LmAnnotationDocument* document, LmShape* shape, QUndoCommand* parent);
    CommandAddShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~CommandAddShape() override;

    void undo() override;
    void redo() override;

private:
    bool done = false; // the shape is listed by this step
};

#endif
