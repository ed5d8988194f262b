#ifndef LMUNDOCOMMAND_H
#define LMUNDOCOMMAND_H

#include <QUndoCommand>

class LmMeasureWidget;
class LmShape;

// Base of the canvas's undo commands. A command keeps its shape alive: while it exists
// the canvas never deletes that shape, even after the shape has left the canvas.
class LmUndoCommand : public QUndoCommand
{
public:
    LmUndoCommand(LmMeasureWidget* canvas, LmShape* shape, QUndoCommand* parent);
    ~LmUndoCommand() override;

    void undo() override = 0;
    void redo() override = 0;

    LmShape* target() const { return shape; }

protected:
    LmMeasureWidget* canvas;
    LmShape* shape;

private:
    LmUndoCommand(const LmUndoCommand&) = delete;
    LmUndoCommand& operator=(const LmUndoCommand&) = delete;
};

#endif
