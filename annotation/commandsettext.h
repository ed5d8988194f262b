/*
 * Declares the text step, a LmValueCommand over QString, with constructors taking the document or
 * a measure widget and the new text by reference.
 */
#ifndef COMMANDSETTEXT_H
#define COMMANDSETTEXT_H

#include "annotation/lmvaluecommand.h"

#include <QString>

// Changes a text's text.
class CommandSetText : public LmValueCommand<QString>
{
public:
    CommandSetText(LmAnnotationDocument* document, LmShape* shape, const QString& value,
        QUndoCommand* parent);
    CommandSetText(LmMeasureWidget* canvas, LmShape* shape, const QString& value,
        QUndoCommand* parent);
};

#endif
