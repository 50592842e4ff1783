// The 8-bit code page of the program's older files and texts: Windows-1252, both ways.
#pragma once

#include <QByteArray>
#include <QString>

// The byte of a character in the code page, or -1 when it has none.
int ansiByte(char16_t c);
// Characters that the code page cannot hold become "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);
QString fromAnsi(const char *data, qsizetype size);
