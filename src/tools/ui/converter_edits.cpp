#include "tools/ui/converter_edits.h"

DigitsValidator::DigitsValidator(int length, QObject *parent)
    : QValidator(parent)
    , m_length(length)
{
}

QValidator::State DigitsValidator::validate(QString &input, int &) const
{
    if (input.size() > m_length)
        return Invalid;
    for (QChar c : input) {
        if (!c.isDigit() || c.unicode() > 0x7F)
            return Invalid;
    }
    return Acceptable;
}
