#include "widgets/lmrangevalidator.h"

LmRangeValidator::LmRangeValidator(int min, int max, QObject* parent)
    : QIntValidator(min, max, parent)
{
}

QValidator::State LmRangeValidator::validate(QString& input, int& pos) const
{
    bool ok = false;
    const int n = locale().toInt(input, &ok);
    // More digits move a number away from zero, so these never come back.
    if (ok && ((n > top() && n > 0) || (n < bottom() && n < 0)))
        return Invalid;
    return QIntValidator::validate(input, pos);
}

void LmRangeValidator::fixup(QString& input) const
{
    QIntValidator::fixup(input);
    int pos = 0;
    if (fallback && validate(input, pos) != Acceptable)
        input = locale().toString(fallback());
}
