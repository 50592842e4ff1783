#include "frame/notices.h"

#include <QFileInfo>

QString describeNotice(const FileNotice &notice)
{
    const QString name = QFileInfo(notice.fileName).fileName();
    const QString subject = notice.subject.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notice.subject);
    switch (notice.kind) {
    case FileNotice::Kind::Unreadable:
        return QStringLiteral("The file \"%1\"%2 could not be read and was skipped.\r%3")
            .arg(name, subject, notice.reason);
    case FileNotice::Kind::MissingStructure:
        return QStringLiteral("The country structure \"%1\"%2 could not be opened.\r%3")
            .arg(name, subject, notice.reason);
    case FileNotice::Kind::NotWritten:
        return QStringLiteral("The file \"%1\"%2 could not be written.\r%3").arg(name, subject, notice.reason);
    }
    return notice.reason;
}
