/*
 * Reads a whole file into memory, and writes one through QSaveFile, which writes a temporary file
 * and replaces the target only on commit. Each function returns false on failure and puts the
 * reason in *error.
 */
#include "collection/file_io.h"

#include <QFile>
#include <QSaveFile>

bool readWholeFile(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // readAll can stop partway through a file; only the device's error state tells a short read
    // from a complete one.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        // cancelWriting makes the commit-less QSaveFile discard its temporary file, so the
        // existing target is left as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
