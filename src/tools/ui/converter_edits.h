// The converters' number edits: digits only and a length limit as the user types or pastes; what
// the program writes (an offset such as -543, a sum past the limit) is shown whole.
#pragma once

#include <QValidator>

class DigitsValidator : public QValidator
{
public:
    DigitsValidator(int length, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    int m_length;
};
