/*
 * Undo step for the frame band's pattern, built on the value command with an old pattern read from
 * the named shape and a setter that calls _setBorder on the document.
 */
#include "annotation/commandsetborder.h"

#include "annotation/lmborder.h"
#include "annotation/lmannotationdocument.h"
#include "annotation/lmmeasurewidget.h"

namespace {

// Null, or a shape that is not an LmBorder, gives eBorderNone as the old value.
int patternOf(LmShape* shape)
{
    const LmBorder* band = dynamic_cast<LmBorder*>(shape);
    return band ? band->borderStyle : int(eBorderNone);
}

} // namespace

// The setter always works on the canvas's own band, whatever shape the command names.
CommandSetBorder::CommandSetBorder(LmAnnotationDocument* document, LmShape* shape, int value,
                                   QUndoCommand* parent)
    : LmValueCommand(document, shape, patternOf(shape), value,
                     [](LmAnnotationDocument* d, LmShape*, const int& v) { d->_setBorder(v); },
                     parent)
{
}

CommandSetBorder::CommandSetBorder(LmMeasureWidget* canvas, LmShape* shape, int value,
                                   QUndoCommand* parent)
    : CommandSetBorder(canvas->document(), shape, value, parent)
{
}
