/*
 * Declares the line width step, a LmValueCommand over int, built from the document or from a
 * measure widget.
 */
#ifndef COMMANDSETLINEWIDTH_H
#define COMMANDSETLINEWIDTH_H

#include "annotation/lmvaluecommand.h"

// Changes a shape's line width.
class CommandSetLineWidth : public LmValueCommand<int>
{
public:
    CommandSetLineWidth(LmAnnotationDocument* document, LmShape* shape, int value,
        QUndoCommand* parent);
    CommandSetLineWidth(LmMeasureWidget* canvas, LmShape* shape, int value, QUndoCommand* parent);
};

#endif
