#include "annotation/commandaddshape.h"

#include "annotation/lmmeasurewidget.h"

CommandAddShape::CommandAddShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent)
{
}

CommandAddShape::~CommandAddShape() = default;

void CommandAddShape::undo()
{
    canvas->_removeShape(shape);
}

void CommandAddShape::redo()
{
    canvas->_addShape(shape);
}
