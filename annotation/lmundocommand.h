#ifndef LMUNDOCOMMAND_H
#define LMUNDOCOMMAND_H

#include <QUndoCommand>

class LmAnnotationDocument;
class LmMeasureWidget;
class LmShape;

// Base of the annotation undo commands: each changes one shape of a document through the
// document's undo-side setters. Only LmAnnotationEditor makes them.
//
// They act on a document, not on a widget (the constructors that take a canvas only look
// its document up), so the model can be edited and tested without a widget; and the steps
// that take a shape off the list own it (a done CommandRemoveShape, an undone
// CommandAddShape) and delete it with themselves, so a shape is freed exactly once, by
// whoever holds it last.
class LmUndoCommand : public QUndoCommand
{
public:
    LmUndoCommand(LmAnnotationDocument* document, LmShape* shape, QUndoCommand* parent);
    // Acts on the canvas's document.
    LmUndoCommand(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~LmUndoCommand() override;

    void undo() override = 0;
    void redo() override = 0;

    LmShape* target() const { return shape; }

protected:
    LmAnnotationDocument* document;
    LmShape* shape;

private:
    LmUndoCommand(const LmUndoCommand&) = delete;
    LmUndoCommand& operator=(const LmUndoCommand&) = delete;
};

#endif
