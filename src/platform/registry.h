// The user's settings key, kept in an INI file of the user's configuration folder
// (Folders::settingsFile()) in the form QSettings reads. Each value keeps its kind in the file:
// 32-bit integers (Booleans are integers, 1 or 0), texts, and 8-byte raw data for money and
// date-time values. Every write replaces the whole file through the safe file writer, so a
// write that fails (a full disk) leaves the file as it was and says so.
#pragma once

#include "platform/ini_file.h"

#include <QAnyStringView>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Registry
{
public:
    // Writes the file's new bytes, false with the bare cause ("the disk is full"); the
    // program's writer is writeFileSafely. A test hands one that fails as a full disk does.
    using FileWriter = std::function<bool(const QString &path, const QByteArray &bytes, QString *error)>;

    Registry();
    explicit Registry(const QString &file, FileWriter writer = {});
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    bool hasValue(QAnyStringView name) const;

    // A value that is missing, or not of the kind asked for, reads as the default.
    int readInteger(QAnyStringView name, int defaultValue) const;
    bool readBool(QAnyStringView name, bool defaultValue) const; // any number but 0 is true
    QString readString(QAnyStringView name, const QString &defaultValue = QString()) const;
    qint64 readRawInt64(QAnyStringView name, qint64 defaultValue) const;
    double readRawDouble(QAnyStringView name, double defaultValue) const;

    // Each write reaches the file before it returns; false when the file could not be written,
    // which then is as it was (errorString() gives the cause, for a message of the caller's).
    bool writeInteger(QAnyStringView name, int value);
    bool writeBool(QAnyStringView name, bool value);
    bool writeString(QAnyStringView name, const QString &value);
    bool writeRawInt64(QAnyStringView name, qint64 value);
    bool writeRawDouble(QAnyStringView name, double value);
    bool deleteValue(QAnyStringView name);

    // Writes made after holdWrites() are kept back and reach the file together in
    // writeHeld(), in one write: the settings written at close, say.
    void holdWrites();
    bool writeHeld();

    QString errorString() const { return m_error; }

private:
    bool write(QAnyStringView name, std::optional<QVariant> value);
    bool commit();
    QVariant value(QAnyStringView name) const;

    QString m_path;
    FileWriter m_writer;
    IniFile m_ini; // the file as last read or written
    bool m_holding = false;
    std::vector<std::pair<QString, std::optional<QVariant>>> m_held; // none: the value goes
    QString m_error;
};
