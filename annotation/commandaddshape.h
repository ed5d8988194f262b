#ifndef COMMANDADDSHAPE_H
#define COMMANDADDSHAPE_H

#include "annotation/lmundocommand.h"

// Lists a shape and makes it current.
class CommandAddShape : public LmUndoCommand
{
public:
    CommandAddShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~CommandAddShape() override;

    void undo() override;
    void redo() override;
};

#endif
