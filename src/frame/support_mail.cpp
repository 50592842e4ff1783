#include "frame/support_mail.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QString statusText(quint8 status)
{
    switch (status) {
    case 0:
        return QStringLiteral("   Matching eBook file found");
    case 1:
        return QStringLiteral("   Matching eBook file NOT found");
    default:
        return QStringLiteral("   Error encountered reading eBook file");
    }
}

// The files whose extension is `extension` in any letter case, by name without regard to case.
void appendFileList(QStringList &lines, const QList<FolderFile> &files, const QString &extension)
{
    QList<FolderFile> matching;
    for (const FolderFile &file : files) {
        if (file.name.endsWith(extension, Qt::CaseInsensitive) && file.name.size() > extension.size())
            matching.append(file);
    }
    std::sort(matching.begin(), matching.end(), [](const FolderFile &a, const FolderFile &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    for (const FolderFile &file : std::as_const(matching))
        lines.append(file.name + QStringLiteral("  (") + QString::number(file.size) + QLatin1Char(')'));
}

QByteArray encoded(const QString &text)
{
    // Only the unreserved characters stay as they are; a blank becomes %20, never "+".
    return text.toUtf8().toPercentEncoding();
}

} // namespace

QList<FolderFile> listFolderFiles(const QString &folder)
{
    QList<FolderFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries)
        files.append({entry.fileName(), entry.size()});
    return files;
}

QStringList supportMailBody(const QString &versionText, const QString &programFolder,
                            const std::vector<std::unique_ptr<tEbook>> &library, const QList<FolderFile> &folderFiles)
{
    QStringList lines;
    lines << QStringLiteral("Please describe in this space how we can assist you with Orrindel...");
    for (int i = 0; i < 6; ++i)
        lines << QString();
    lines << QStringLiteral("Any or all of the information below can be deleted if you don't want to share this "
                            "information with the support staff.  However, this data was designed to be helpful in "
                            "resolving most common support issues.")
          << QString() << versionText << QStringLiteral("Directory ") + programFolder << QString()
          << QStringLiteral("eBook Library list:") << QStringLiteral("-------------------");
    for (const std::unique_ptr<tEbook> &book : library) {
        lines << book->PdfFileName << statusText(book->Status)
              << QStringLiteral("   ") + QString::number(book->SeriesNumbers.size()) + QStringLiteral(" pages indexed");
    }
    lines << QString() << QStringLiteral("PDF File List") << QStringLiteral("-------------");
    appendFileList(lines, folderFiles, QStringLiteral(".PDF"));
    lines << QString() << QStringLiteral("eBook File List") << QStringLiteral("---------------");
    appendFileList(lines, folderFiles, QStringLiteral(".eBook"));
    lines << QString();
    return lines;
}

QUrl supportMailUrl(const QString &recipient, const QString &subject, const QStringList &body)
{
    QByteArray url = "mailto:";
    url += encoded(recipient).replace("%40", "@");
    url += "?subject=" + encoded(subject);
    url += "&body=" + encoded(body.join(QStringLiteral("\r\n")));
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}
