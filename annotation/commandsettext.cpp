/*
 * Undo step for a text's string, applied through _setText, which stores it and emits changed only;
 * both constructors end in the one taking the document.
 */
#include "annotation/commandsettext.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives an empty QString as the old text.
CommandSetText::CommandSetText(LmAnnotationDocument* document, LmShape* shape, const QString& value,
                               QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->text : QString(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const QString& v) {
                         d->_setText(s, v);
                     },
                     parent)
{
}

CommandSetText::CommandSetText(LmMeasureWidget* canvas, LmShape* shape, const QString& value,
                               QUndoCommand* parent)
    : CommandSetText(canvas->document(), shape, value, parent)
{
}
