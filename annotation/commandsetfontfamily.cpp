#include "annotation/commandsetfontfamily.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetFontFamily::CommandSetFontFamily(LmMeasureWidget* canvas, LmShape* shape, int value,
                                           QUndoCommand* parent)
    : LmUndoCommand(canvas, shape, parent),
      oldValue(shape ? shape->fontFamily : int()),
      newValue(value)
{
}

CommandSetFontFamily::~CommandSetFontFamily() = default;

void CommandSetFontFamily::undo()
{
    canvas->_setFontFamily(shape, eFontType(oldValue));
}

void CommandSetFontFamily::redo()
{
    canvas->_setFontFamily(shape, eFontType(newValue));
}
