#ifndef LMRANGEVALIDATOR_H
#define LMRANGEVALIDATOR_H

#include <QIntValidator>

#include <functional>

// A whole-number validator that refuses a keystroke or a paste making a number that can
// no longer come back into the range: above the top, or a negative one below the
// bottom. The toolkit's own validator lets such a number stand while it has no more
// digits than the bounds, so a field would show a value that Return does not apply.
// With a fallback, a field left with unfinished text (empty, a lone sign, a number
// still below a positive bottom) shows the fallback's value instead.
class LmRangeValidator : public QIntValidator
{
public:
    LmRangeValidator(int min, int max, QObject* parent);

    // The value a field falls back to when it is left unfinished.
    std::function<int()> fallback;

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

#endif
