#include "annotation/commandremoveshape.h"

#include "annotation/lmmeasurewidget.h"

CommandRemoveShape::CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent)
{
}

CommandRemoveShape::~CommandRemoveShape() = default;

void CommandRemoveShape::undo()
{
    canvas->_insertShape(shape, index);
}

void CommandRemoveShape::redo()
{
    index = canvas->shapes.indexOf(shape);
    canvas->_removeShape(shape);
}
