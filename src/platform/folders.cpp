#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct Overrides {
    QString program;
    QString documents;
    QString settings;
    QString sideFolder;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString withoutSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// Copies the data files of an installed program folder into a writable per-user folder once.
void seedCopy(const QString &from, const QString &to)
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString rel = QDir(from).relativeFilePath(source);
        if (rel == executable)
            continue;
        const QString target = to + rel;
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

QString defaultProgramFolder()
{
    const QString appDir = withSlash(QCoreApplication::applicationDirPath());
    if (QFileInfo(appDir).isWritable())
        return appDir;
    const QString copy =
        withSlash(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)) +
        QStringLiteral("program/");
    if (!QFileInfo::exists(copy)) {
        QDir().mkpath(copy);
        seedCopy(appDir, copy);
    }
    return copy;
}

} // namespace

namespace Folders {

QString programFolder()
{
    if (overrides().program.isEmpty())
        overrides().program = defaultProgramFolder();
    return overrides().program;
}

void setProgramFolder(const QString &folder)
{
    overrides().program = withSlash(folder);
}

QString documentsFolder()
{
    if (!overrides().documents.isEmpty())
        return overrides().documents;
    return withoutSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

void setDocumentsFolder(const QString &folder)
{
    overrides().documents = withoutSlash(folder);
}

QString settingsFile()
{
    if (!overrides().settings.isEmpty())
        return overrides().settings;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
           QStringLiteral("Orrindel/Coins.ini");
}

void setSettingsFile(const QString &file)
{
    overrides().settings = file;
}

QString systemSideFolder()
{
    if (!overrides().sideFolder.isEmpty())
        return overrides().sideFolder;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("Orrindel/");
}

void setSystemSideFolder(const QString &folder)
{
    overrides().sideFolder = withSlash(folder);
}

QString findIgnoringCase(const QString &base, const QString &relative)
{
    QString current = withSlash(base);
    const QStringList parts =
        QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString found;
        if (QFileInfo::exists(current + part)) {
            found = part;
        } else {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        if (found.isEmpty())
            return current + parts.mid(i).join(QLatin1Char('/'));
        current += found;
        if (i + 1 < parts.size())
            current += QLatin1Char('/');
    }
    return current;
}

QString programFile(const QString &relative)
{
    return findIgnoringCase(programFolder(), relative);
}

} // namespace Folders
