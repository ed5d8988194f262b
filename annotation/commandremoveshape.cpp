/*
 * Undo step that unlists a shape on redo and puts it back at its old place on undo, deleting it
 * with itself only while done and not kept by the document.
 */
#include "annotation/commandremoveshape.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandRemoveShape::CommandRemoveShape(LmAnnotationDocument* document, LmShape* shape,
                                       QUndoCommand* parent)
    : LmUndoCommand(document, shape, parent)
{
}

CommandRemoveShape::CommandRemoveShape(LmMeasureWidget* canvas, LmShape* shape,
                                       QUndoCommand* parent)
    : CommandRemoveShape(canvas->document(), shape, parent)
{
}

CommandRemoveShape::~CommandRemoveShape()
{
    if (done && !document->keeps(shape))
        delete shape;
}

void CommandRemoveShape::undo()
{
    document->_insertShape(shape, index);
    done = false;
}

void CommandRemoveShape::redo()
{
    // Read before the removal, or the place would be lost; a shape not listed gives -1, which
    // _insertShape treats as on top.
    index = document->shapes().indexOf(shape);
    document->_removeShape(shape);
    done = true;
}
