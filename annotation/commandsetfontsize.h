/*
 * Declares the font size step, a LmValueCommand over int, built from the document or from a
 * measure widget.
 */
#ifndef COMMANDSETFONTSIZE_H
#define COMMANDSETFONTSIZE_H

#include "annotation/lmvaluecommand.h"

// Changes a text's font size.
class CommandSetFontSize : public LmValueCommand<int>
{
public:
    CommandSetFontSize(LmAnnotationDocument* document, LmShape* shape, int value,
        QUndoCommand* parent);
    CommandSetFontSize(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
};

#endif
