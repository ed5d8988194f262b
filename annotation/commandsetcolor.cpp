#include "annotation/commandsetcolor.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetColor::CommandSetColor(LmMeasureWidget* canvas, LmShape* shape, QColor value,
                                 QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->color : QColor()),
      newValue(value)
{
}

CommandSetColor::~CommandSetColor() = default;

void CommandSetColor::undo()
{
    canvas->_setColor(shape, oldValue);
}

void CommandSetColor::redo()
{
    canvas->_setColor(shape, newValue);
}
