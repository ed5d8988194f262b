#include "annotation/commandsetpts.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetPts::CommandSetPts(LmMeasureWidget* canvas, LmShape* shape, QList<QPointF> value,
                             QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->savedPts : QList<QPointF>()),
      newValue(value)
{
}

CommandSetPts::~CommandSetPts() = default;

void CommandSetPts::undo()
{
    canvas->_setPts(shape, oldValue);
}

void CommandSetPts::redo()
{
    canvas->_setPts(shape, newValue);
}
