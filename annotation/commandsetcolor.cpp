/*
 * Undo step for a shape's colour, its setter routed through _setColor so a text editor hears
 * colorChanged as well as changed.
 */
#include "annotation/commandsetcolor.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives an invalid QColor as the old value instead of being dereferenced.
CommandSetColor::CommandSetColor(LmAnnotationDocument* document, LmShape* shape, QColor value,
                                 QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->color : QColor(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const QColor& v) {
                         d->_setColor(s, v);
                     },
                     parent)
{
}

CommandSetColor::CommandSetColor(LmMeasureWidget* canvas, LmShape* shape, QColor value,
                                 QUndoCommand* parent)
    : CommandSetColor(canvas->document(), shape, value, parent)
{
}
