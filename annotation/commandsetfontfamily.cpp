/*
 * Undo step for a text's font family; the value is kept as a plain int and cast back to eFontType
 * only when the setter runs, which goes through _setFontFamily so fontFamilyChanged is emitted.
 */
#include "annotation/commandsetfontfamily.h"

#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

// A null shape gives int(), zero, as the old value.
CommandSetFontFamily::CommandSetFontFamily(LmAnnotationDocument* document, LmShape* shape,
                                           int value,
                                           QUndoCommand* parent)
    : LmValueCommand(document, shape, shape ? shape->fontFamily : int(), value,
                     [](LmAnnotationDocument* d, LmShape* s, const int& v) {
                         d->_setFontFamily(s, eFontType(v));
                     },
                     parent)
{
}

CommandSetFontFamily::CommandSetFontFamily(LmMeasureWidget* canvas, LmShape* shape, int value,
                                           QUndoCommand* parent)
    : CommandSetFontFamily(canvas->document(), shape, value, parent)
{
}
