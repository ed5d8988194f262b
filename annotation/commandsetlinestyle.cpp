#include "annotation/commandsetlinestyle.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLineStyle::CommandSetLineStyle(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->lineStyle : int()),
      newValue(value)
{
}

CommandSetLineStyle::~CommandSetLineStyle() = default;

void CommandSetLineStyle::undo()
{
    canvas->_setLineStyle(shape, eLineStyle(oldValue));
}

void CommandSetLineStyle::redo()
{
    canvas->_setLineStyle(shape, eLineStyle(newValue));
}
