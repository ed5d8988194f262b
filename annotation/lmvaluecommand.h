#ifndef LMVALUECOMMAND_H
#define LMVALUECOMMAND_H

#include "annotation/lmundocommand.h"

#include <utility>

// A command that swaps one value of its target through a document setter: redo hands the
// setter the new value, undo the value the target had when the command was made. It
// owns no shape.
template <typename T>
class LmValueCommand : public LmUndoCommand
{
public:
    using Setter = void (*)(LmAnnotationDocument* document, LmShape* shape, const T& value);

    ~LmValueCommand() override = default;

    void undo() override { apply(document, shape, oldValue); }
    void redo() override { apply(document, shape, newValue); }

protected:
    LmValueCommand(LmAnnotationDocument* document, LmShape* shape, T oldValue, T newValue,
                   Setter apply, QUndoCommand* parent)
        : LmUndoCommand(document, shape, parent),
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
