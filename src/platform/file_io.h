// Reading a whole file and writing one without ever leaving it half written.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QSaveFile;

// The largest file of each kind the program reads; no real file comes near. A larger one is
// refused before anything is read, so a huge or hostile file costs no memory.
constexpr qint64 kMaxFileSize = qint64(1) << 30;            // 1 GiB: any file read whole
constexpr qint64 kMaxCollectionFileSize = kMaxFileSize;     // millions of coins
constexpr qint64 kMaxPriceFileSize = qint64(256) << 20;     // 256 MiB: a list far beyond any country's
constexpr qint64 kMaxStructureFileSize = qint64(64) << 20;  // 64 MiB: a country structure

// False with the system's reason when the file cannot be opened or read to its end, or with
// a plain message when it is larger than `maxSize` bytes.
bool readWholeFile(const QString &path, QByteArray &bytes, QString *error, qint64 maxSize = kMaxFileSize);
// The same from a file already open for reading.
bool readWholeFile(QFile &file, QByteArray &bytes, QString *error, qint64 maxSize);

// Writes `bytes` to `path` through a temporary file renamed over it; false with a reason that
// names the file and says whether the old one is unchanged, and in `cause` the bare cause
// ("the disk is full") for a message that says the rest in its own words.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error, QString *cause = nullptr);
// The same through a save file not yet opened; a test hands one whose writes fail.
bool writeFileSafely(QSaveFile &file, const QByteArray &bytes, QString *error, QString *cause = nullptr);
