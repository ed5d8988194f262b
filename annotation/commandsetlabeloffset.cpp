#include "annotation/commandsetlabeloffset.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetLabelOffset::CommandSetLabelOffset(LmMeasureWidget* canvas, LmShape* shape, QPointF value,
                                             QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->labelOffsetBackup : QPointF()),
      newValue(value)
{
}

CommandSetLabelOffset::~CommandSetLabelOffset() = default;

void CommandSetLabelOffset::undo()
{
    canvas->_setLabelOffset(shape, oldValue);
}

void CommandSetLabelOffset::redo()
{
    canvas->_setLabelOffset(shape, newValue);
}
