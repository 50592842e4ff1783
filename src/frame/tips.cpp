#include "frame/tips.h"

#include "frame/language.h"
#include "platform/folders.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcTips, "orrindel.frame.tips")
}

QString tipsSectionName(int languageCode)
{
    QString name = languageFileName(languageCode);
    if (name.isEmpty())
        return QStringLiteral("English");
    name.chop(4); // ".INI"
    return name;
}

QStringList readTips(const QByteArray &bytes, const QString &section)
{
    QStringList tips = languageFileSectionLines(bytes, section);
    for (QString &line : tips) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0)
            line = trimmedOfBlanks(QStringView(line).sliced(equals + 1));
    }
    return tips;
}

QStringList loadTips(int languageCode)
{
    QFile file(Folders::programFile(QStringLiteral("Tips.ini")));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTips) << "cannot read" << file.fileName() << file.errorString();
        return {};
    }
    return readTips(file.readAll(), tipsSectionName(languageCode));
}

int nextTipIndex(int TipIndex, int count)
{
    if (TipIndex < 0 || TipIndex >= count - 1)
        return 0;
    return TipIndex + 1;
}

int previousTipIndex(int TipIndex, int count)
{
    if (TipIndex <= 0 || TipIndex > count)
        return std::max(count - 1, 0);
    return TipIndex - 1;
}
