// The support mail: its body of diagnostic details about the installation, and the mailto
// address that hands it to the desktop's mail program. No widgets: tested headless.
#pragma once

#include "collection/records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

inline const QString kSupportMailSubject = QStringLiteral("Orrindel assistance");
// Asked before the mail when a collection file is open.
inline const QString kSupportMailQuestion =
    QStringLiteral("This option will send an email to Hollowfen Software's support staff.  "
                   "Would you like to attach this collection file to the email?");

struct FolderFile {
    QString name;
    qint64 size = 0; // bytes
};

// The files directly in `folder`, with their sizes, in no particular order.
QList<FolderFile> listFolderFiles(const QString &folder);

// The body, line by line: the request for a description, the version, the program folder, the
// state of each eBook index, then the folder's PDF and eBook files (matched and sorted without
// regard to case) with their sizes.
QStringList supportMailBody(const QString &versionText, const QString &programFolder,
                            const std::vector<std::unique_ptr<tEbook>> &library, const QList<FolderFile> &folderFiles);

// A mailto address for one recipient with subject and body; the body's lines end in CR LF and
// every character outside the unreserved set is percent-encoded.
QUrl supportMailUrl(const QString &recipient, const QString &subject, const QStringList &body);
