#include "platform/folders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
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

// Debug lines (the program folder in use) only when asked for, e.g. by QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcFolders, "orrindel.platform.folders", QtWarningMsg)

bool copyWithTime(const QString &source, const QString &target)
{
    QDir().mkpath(QFileInfo(target).path());
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    // The installed file may be read-only; the user's copy is the user's to write.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The copy keeps the installed file's time: "newer" then means a newer install.
    QFile copied(target);
    const QDateTime modified = QFileInfo(source).lastModified();
    return copied.open(QIODevice::ReadWrite) && copied.setFileTime(modified, QFileDevice::FileModificationTime);
}

QString defaultProgramFolder()
{
    const QString appDir = withSlash(QCoreApplication::applicationDirPath());
    QString folder = appDir;
    if (!QFileInfo(appDir).isWritable()) {
        folder = withSlash(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)) +
                 QStringLiteral("program/");
        QDir().mkpath(folder);
        const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        Folders::updateProgramCopy(appDir, folder, {executable});
    }
    qCDebug(lcFolders) << "program folder" << folder;
    return folder;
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

ProgramCopyRule programCopyRule(const QString &relative)
{
    const QString path = QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto is = [&path](const char *pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)),
                                  QRegularExpression::CaseInsensitiveOption)
            .match(path)
            .hasMatch();
    };
    // Files the program only reads: language files and Tips.ini, the bank list, the country
    // structures and the report templates.
    if (is(R"([^/]+\.ini)") || is("Socket\\.32") || is(R"(Countries/.+\.QVC)") || is(R"(Reports/.+\.RTM)"))
        return ProgramCopyRule::ReplaceWhenNewer;
    // Everything else may have been written by the program or the user: price lists,
    // varieties, the bullion list, eBook indexes, pictures.
    return ProgramCopyRule::CopyWhenMissing;
}

int updateProgramCopy(const QString &installed, const QString &copy, const QStringList &skipped)
{
    const QString from = withSlash(installed);
    const QString to = withSlash(copy);
    int written = 0;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        if (skipped.contains(relative))
            continue;
        const QString target = to + relative;
        const QFileInfo present(target);
        bool wanted = !present.exists();
        if (!wanted && programCopyRule(relative) == ProgramCopyRule::ReplaceWhenNewer)
            wanted = QFileInfo(source).lastModified() > present.lastModified();
        if (!wanted)
            continue;
        if (copyWithTime(source, target))
            ++written;
        else
            qCWarning(lcFolders) << "could not copy" << source << "to" << target;
    }
    return written;
}

} // namespace Folders
