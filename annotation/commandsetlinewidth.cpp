/*
 * Undo step for a shape's line width in an int, applied through _setLineWidth, which stores the
 * width as given and emits changed.
 */
#include "annotation/commandsetlinewidth.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives zero as the old width rather than being dereferenced.
CommandSetLineWidth::CommandSetLineWidth(LmAnnotationDocument* document, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->lineWidth : int(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const int& v) {
                         d->_setLineWidth(s, v);
                     },
                     parent)
{
}

CommandSetLineWidth::CommandSetLineWidth(LmMeasureWidget* canvas, LmShape* shape, int value,
                                         QUndoCommand* parent)
    : CommandSetLineWidth(canvas->document(), shape, value, parent)
{
}
