#include "catalogue/series_text.h"

#include "foundation/ansi_codepage.h"
#include "platform/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kArabicBlock = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\i\\f0\\fs24 The Arabic text on this coin translates as "
    "follows:\\cf1\\i0  \\cf0\\f1\\fs20}");
const QString kImagesBlock = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\i\\f0\\fs24 The images associated with this series "
    "are courtesy of:\\cf1\\i0  \\cf0\\f1\\fs20}");

void replaceFirst(QString &text, QLatin1String tag, const QString &block)
{
    const qsizetype at = text.indexOf(tag);
    if (at >= 0)
        text.replace(at, tag.size(), block);
}

} // namespace

QString ExpandBioTags(const QString &text, const FactFileReader &readFactFile)
{
    QString out = text;
    replaceFirst(out, QLatin1String("<arabic>"), kArabicBlock);
    replaceFirst(out, QLatin1String("<PCO>"), kImagesBlock);

    const QLatin1String open("<file>");
    const QLatin1String close("</file>");
    const qsizetype start = out.indexOf(open);
    const qsizetype end = out.indexOf(close);
    if (start < 0 || end < start + open.size())
        return out;
    const QString name = out.mid(start + open.size(), end - start - open.size());
    if (!name.contains(QLatin1String(".rtf")) || !readFactFile)
        return out;
    const std::optional<QString> facts = readFactFile(name);
    if (facts)
        out.replace(start, end + close.size() - start, *facts);
    return out;
}

bool isPlainFactFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")) || name.contains(QLatin1Char(':')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return false;
    }
    return true;
}

std::optional<QString> readCountryFactFile(const QString &name)
{
    if (!isPlainFactFileName(name))
        return std::nullopt;
    const QString path = Folders::programFile(QStringLiteral("Country Facts/") + name);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFactFileSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxFactFileSize + 1);
    if (bytes.size() > kMaxFactFileSize)
        return std::nullopt;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = fromAnsi(bytes).split(lineBreak);
    // A last line break ends the last line; it makes no line of its own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QStringLiteral("\r\n"));
}
