/*
 * Undo step for a shape's line style, held as an int and cast to eLineStyle when the setter runs;
 * _setLineStyle emits only changed, no signal of its own.
 */
#include "annotation/commandsetlinestyle.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives zero as the old style.
CommandSetLineStyle::CommandSetLineStyle(LmAnnotationDocument* document, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->lineStyle : int(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const int& v) {
                         d->_setLineStyle(s, eLineStyle(v));
                     },
                     parent)
{
}

CommandSetLineStyle::CommandSetLineStyle(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : CommandSetLineStyle(canvas->document(), shape, value, parent)
{
}
