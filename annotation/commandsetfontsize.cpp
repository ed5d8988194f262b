#include "annotation/commandsetfontsize.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetFontSize::CommandSetFontSize(LmMeasureWidget* canvas, LmShape* shape, int value,
                                       QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->fontSize : int()),
      newValue(value)
{
}

CommandSetFontSize::~CommandSetFontSize() = default;

void CommandSetFontSize::undo()
{
    canvas->_setFontSize(shape, oldValue);
}

void CommandSetFontSize::redo()
{
    canvas->_setFontSize(shape, newValue);
}
