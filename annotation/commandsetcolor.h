/*
 * Declares the colour step, a LmValueCommand over QColor, constructible from the document or from
 * a measure widget.
 */
#ifndef COMMANDSETCOLOR_H
#define COMMANDSETCOLOR_H

#include "annotation/lmvaluecommand.h"

#include <QColor>

// Changes a shape's colour.
class CommandSetColor : public LmValueCommand<QColor>
{
public:
    CommandSetColor(LmAnnotationDocument* document, LmShape* shape, QColor value,
        QUndoCommand* parent);
    CommandSetColor(LmMeasureWidget* canvas, LmShape* shape, QColor value, QUndoCommand* parent);
};

#endif
