// The class library's comma text: a string list as one line of comma-separated items, items
// with blanks, commas or double quotes in double quotes. Stored files rely on its exact form.
#pragma once

#include <QString>
#include <QStringList>

QString toCommaText(const QStringList &items);
QStringList fromCommaText(const QString &text);
