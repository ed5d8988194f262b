/*
 * Declares the font family step, a LmValueCommand over int, whose two constructors take either the
 * document or a measure widget.
 */
#ifndef COMMANDSETFONTFAMILY_H
#define COMMANDSETFONTFAMILY_H

#include "annotation/lmvaluecommand.h"

// Changes a text's font family (eFontType).
class CommandSetFontFamily : public LmValueCommand<int>
{
public:
    CommandSetFontFamily(LmAnnotationDocument* document, LmShape* shape, int value,
        QUndoCommand* parent);
    CommandSetFontFamily(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
};

#endif
