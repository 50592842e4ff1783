#include "frame/path_label.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
} // namespace

QString shortenPathToFit(const QString &path, const std::function<bool(const QString &)> &fits)
{
    const QString blank = QStringLiteral(" ");
    if (fits(blank + path))
        return blank + path;

    // Paths of other systems keep their own separator and their drive.
    const qsizetype backslash = path.indexOf(QLatin1Char('\\'));
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QChar separator = backslash >= 0 && (slash < 0 || backslash < slash) ? QLatin1Char('\\') : QLatin1Char('/');

    QString root; // "" for a "/" path, "C:" for a drive path, nothing to keep for a relative one
    QString rest = path;
    bool absolute = true;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (drive.match(path).hasMatch()) {
        root = path.left(2);
        rest = path.mid(3);
    } else if (path.startsWith(separator)) {
        rest = path.mid(1);
    } else {
        absolute = false;
    }
    QStringList names = rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (names.size() < 2)
        return blank + path; // a file name alone has nothing to leave out

    const QString fileName = names.takeLast();
    const QString marker = (absolute ? root + separator : QString()) + kEllipsis + separator;
    while (!names.isEmpty()) {
        names.removeFirst();
        QStringList shown = names;
        shown.append(fileName);
        const QString candidate = marker + shown.join(separator);
        if (fits(blank + candidate))
            return blank + candidate;
    }
    return blank + kEllipsis + separator + fileName;
}
