// Reading a whole file and writing one without ever leaving it half written.
#pragma once

#include <QByteArray>
#include <QString>

// False with the system's reason when the file cannot be opened or read to its end.
bool readWholeFile(const QString &path, QByteArray &bytes, QString *error);

// Writes `bytes` to `path` through a temporary file renamed over it; false with a reason.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);
