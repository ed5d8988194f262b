#include "annotation/commandsetlinewidth.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLineWidth::CommandSetLineWidth(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->lineWidth : int()),
      newValue(value)
{
}

CommandSetLineWidth::~CommandSetLineWidth() = default;

void CommandSetLineWidth::undo()
{
    canvas->_setLineWidth(shape, oldValue);
}

void CommandSetLineWidth::redo()
{
    canvas->_setLineWidth(shape, newValue);
}
