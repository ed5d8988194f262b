#include "annotation/commandsettext.h"

#include "annotation/lmmeasurewidget.h"
#include "annotation/lmshape.h"

CommandSetText::CommandSetText(LmMeasureWidget* canvas, LmShape* shape, const QString& value,
                               QUndoCommand* parent)
    : LmValueCommand(canvas, shape, shape ? shape->text : QString(), value,
                     [](LmMeasureWidget* c, LmShape* s, const QString& v) {
                         c->_setText(s, v);
                     },
                     parent)
{
}
