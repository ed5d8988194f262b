#ifndef LMVALUECOMMAND_H
#define LMVALUECOMMAND_H

#include "annotation/lmundocommand.h"

#include <utility>

// A command that swaps one value of its target through a canvas setter: redo hands the
// setter the new value, undo the value the target had when the command was made.
template <typename T>
class LmValueCommand : public LmUndoCommand
{
public:
    using Setter = void (*)(LmMeasureWidget* canvas, LmShape* shape, const T& value);

    ~LmValueCommand() override = default;

    void undo() override { apply(canvas, shape, oldValue); }
    void redo() override { apply(canvas, shape, newValue); }

protected:
    LmValueCommand(LmMeasureWidget* canvas, LmShape* shape, T oldValue, T newValue,
                   Setter apply, QUndoCommand* parent)
        : LmUndoCommand(canvas, shape, parent),
          oldValue(std::move(oldValue)),
          newValue(std::move(newValue)),
          apply(apply)
    {
    }

private:
    T oldValue;
    T newValue;
    Setter apply;
};

#endif
