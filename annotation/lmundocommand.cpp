/*
 * Constructs and destroys the undo command base: each command hands its shape to the document's
 * stepNames when made and to stepForgets when destroyed.
 */
#include "annotation/lmundocommand.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"

LmUndoCommand::LmUndoCommand(LmAnnotationDocument* document, LmShape* shape, QUndoCommand* parent)
    : QUndoCommand(parent), document(document), shape(shape)
{
    document->stepNames(shape);
}

LmUndoCommand::LmUndoCommand(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : LmUndoCommand(canvas->document(), shape, parent)
{
}

LmUndoCommand::~LmUndoCommand()
{
    document->stepForgets(shape);
}
