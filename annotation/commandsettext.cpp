#include "annotation/commandsettext.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetText::CommandSetText(LmMeasureWidget* canvas, LmShape* shape, const QString& value,
                               QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->text : QString()),
      newValue(value)
{
}

CommandSetText::~CommandSetText() = default;

void CommandSetText::undo()
{
    canvas->_setText(shape, oldValue);
}

void CommandSetText::redo()
{
    canvas->_setText(shape, newValue);
}
