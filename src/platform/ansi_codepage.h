// The 8-bit code page of the program's older files and texts: Windows-1252, both ways.
#pragma once

#include <QByteArray>
#include <QString>

// Characters that the code page cannot hold become "?".
QByteArray toAnsi(const QString &text);
QString fromAnsi(const QByteArray &bytes);
QString fromAnsi(const char *data, qsizetype size);
