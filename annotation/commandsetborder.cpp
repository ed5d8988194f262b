#include "annotation/commandsetborder.h"

#include "annotation/lmborder.h"
#include "annotation/lmmeasurewidget.h"

namespace {

int patternOf(LmShape* shape)
{
    const LmBorder* band = dynamic_cast<LmBorder*>(shape);
    return band ? band->borderStyle : int(eBorderNone);
}

} // namespace

// The setter always works on the canvas's own band, whatever shape the command names.
CommandSetBorder::CommandSetBorder(LmMeasureWidget* canvas, LmShape* shape, int value,
                                   QUndoCommand* parent)
    : LmValueCommand(canvas, shape, patternOf(shape), value,
                     [](LmMeasureWidget* c, LmShape*, const int& v) { c->_setBorder(v); },
                     parent)
{
}
