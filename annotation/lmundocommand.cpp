#include "annotation/lmundocommand.h"

#include "annotation/lmmeasurewidget.h"

LmUndoCommand::LmUndoCommand(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : QUndoCommand(parent), canvas(canvas), shape(shape)
{
    canvas->holdShape(shape);
}

LmUndoCommand::~LmUndoCommand()
{
    canvas->releaseShape(shape);
}
