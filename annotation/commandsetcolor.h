#ifndef COMMANDSETCOLOR_H
#define COMMANDSETCOLOR_H

#include "annotation/lmundocommand.h"

#include <QColor>

// Changes a shape's colour.
class CommandSetColor : public LmUndoCommand
{
public:
    CommandSetColor(LmMeasureWidget* canvas, LmShape* shape, QColor value, QUndoCommand* parent);
    ~CommandSetColor() override;

    void undo() override;
    void redo() override;

private:
    QColor oldValue;
    QColor newValue;
};

#endif
