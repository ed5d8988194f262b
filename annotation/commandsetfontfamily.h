#ifndef COMMANDSETFONTFAMILY_H
#define COMMANDSETFONTFAMILY_H

#include "annotation/lmundocommand.h"

// Changes a text's font family (eFontType).
class CommandSetFontFamily : public LmUndoCommand
{
public:
    CommandSetFontFamily(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
    ~CommandSetFontFamily() override;

    void undo() override;
    void redo() override;

private:
    int oldValue;
    int newValue;
};

#endif
