#ifndef COMMANDSETTEXT_H
#define COMMANDSETTEXT_H

#include "annotation/lmundocommand.h"

#include <QString>

// Changes a text's text.
class CommandSetText : public LmUndoCommand
{
public:
    CommandSetText(LmMeasureWidget* canvas, LmShape* shape, const QString& value,
        QUndoCommand* parent);
    ~CommandSetText() override;

    void undo() override;
    void redo() override;

private:
    QString oldValue;
    QString newValue;
};

#endif
