#ifndef COMMANDSETPTS_H
#define COMMANDSETPTS_H

#include "annotation/lmvaluecommand.h"

#include <QList>
#include <QPointF>

// Moves or resizes a shape; the old points are those saved at the press.
class CommandSetPts : public LmValueCommand<QList<QPointF>>
{
public:
    CommandSetPts(LmAnnotationDocument* document, LmShape* shape, QList<QPointF> value,
        QUndoCommand* parent);
    CommandSetPts(LmMeasureWidget* canvas, LmShape* shape, QList<QPointF> value,
        QUndoCommand* parent);
};

#endif
