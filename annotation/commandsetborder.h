#ifndef COMMANDSETBORDER_H
#define COMMANDSETBORDER_H

#include "annotation/lmvaluecommand.h"

// Changes the pattern of the canvas's frame band; shape is that band.
class CommandSetBorder : public LmValueCommand<int>
{
public:
    CommandSetBorder(LmAnnotationDocument* document, LmShape* shape, int value,
        QUndoCommand* parent);
    CommandSetBorder(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
};

#endif
