#ifndef COMMANDSETFONTSIZE_H
#define COMMANDSETFONTSIZE_H

#include "annotation/lmundocommand.h"

// Changes a text's font size.
class CommandSetFontSize : public LmUndoCommand
{
public:
    CommandSetFontSize(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
    ~CommandSetFontSize() override;

    void undo() override;
    void redo() override;

private:
    int oldValue;
    int newValue;
};

#endif
