/*
 * Undo step that lists a shape on redo and unlists it on undo; done records which, so the
 * destructor deletes the shape only when the step, not the list, holds it.
 */
#include "annotation/commandaddshape.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandAddShape::CommandAddShape(LmAnnotationDocument* document, LmShape* shape,
                                 QUndoCommand* parent)
    : LmUndoCommand(document, shape, parent)
{
}

CommandAddShape::CommandAddShape(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent)
    : CommandAddShape(canvas->document(), shape, parent)
{
}

CommandAddShape::~CommandAddShape()
{
    // Kept shapes are left to clearHistory, which clears the stack first and only then deletes
    // them.
    if (!done && !document->keeps(shape))
        delete shape;
}

void CommandAddShape::undo()
{
    document->_removeShape(shape);
    done = false;
}

void CommandAddShape::redo()
{
    document->_addShape(shape);
    done = true;
}
