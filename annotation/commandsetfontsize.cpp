/*
 * Undo step for a text's font size held in an int; its setter goes through _setFontSize, which
 * also emits fontSizeChanged for a text editor over the shape.
 */
#include "annotation/commandsetfontsize.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives zero as the old size.
CommandSetFontSize::CommandSetFontSize(LmAnnotationDocument* document, LmShape* shape, int value,
                                       QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->fontSize : int(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const int& v) {
                         d->_setFontSize(s, v);
                     },
                     parent)
{
}

CommandSetFontSize::CommandSetFontSize(LmMeasureWidget* canvas, LmShape* shape, int value,
                                       QUndoCommand* parent)
    : CommandSetFontSize(canvas->document(), shape, value, parent)
{
}
