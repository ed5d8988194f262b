#include "annotation/commandsetborder.h"

#include "annotation/lmborder.h"
#include "annotation/lmmeasurewidget.h"

namespace {

int patternOf(LmShape* shape)
{
    const LmBorder* band = dynamic_cast<LmBorder*>(shape);
    return band ? band->borderStyle : int(eBorderNone);
}

} // namespace

CommandSetBorder::CommandSetBorder(LmMeasureWidget* canvas, LmShape* shape, int value,
                                   QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(patternOf(shape)),
      newValue(value)
{
}

CommandSetBorder::~CommandSetBorder() = default;

void CommandSetBorder::undo()
{
    canvas->_setBorder(oldValue);
}

void CommandSetBorder::redo()
{
    canvas->_setBorder(newValue);
}
