#include "annotation/commandremoveshape.h"

#include "annotation/lmmeasurewidget.h"

CommandRemoveShape::CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent)
{
}

CommandRemoveShape::~CommandRemoveShape() = default;

void CommandRemoveShape::undo()
{
    canvas->_addShape(shape);
}

void CommandRemoveShape::redo()
{
    canvas->_removeShape(shape);
}
