/*
 * Declares the line style step, a LmValueCommand over int, whose two constructors take the
 * document or a measure widget.
 */
#ifndef COMMANDSETLINESTYLE_H
#define COMMANDSETLINESTYLE_H

#include "annotation/lmvaluecommand.h"

// Changes a shape's line style (eLineStyle).
class CommandSetLineStyle : public LmValueCommand<int>
{
public:
    CommandSetLineStyle(LmAnnotationDocument* document, LmShape* shape, int value,
        QUndoCommand* parent);
    CommandSetLineStyle(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
};

#endif
