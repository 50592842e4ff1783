// The tips of the day: the lines of the user's language in "Tips.ini", and stepping through
// them. No widgets; the tip dialog shows what this reads.
#pragma once

#include <QString>
#include <QStringList>

// The section of "Tips.ini" for a language code: the language's name, "English" for 1 and for
// any code that names no language file.
QString tipsSectionName(int languageCode);

// Every line of the section is a tip: what follows its first "=", or the whole line without
// one. A key used twice is two tips.
QStringList readTips(const QByteArray &bytes, const QString &section);
// "Tips.ini" of the program folder; no file gives no tips.
QStringList loadTips(int languageCode);

// The next and previous tip's index. Past either end the count wraps round; with no tips both
// are 0. An index that is out of range already (a tips file shortened since it was stored)
// starts again from the first tip going forward and from the last going back.
int nextTipIndex(int TipIndex, int count);
int previousTipIndex(int TipIndex, int count);
