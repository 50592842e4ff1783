// The user's settings key, kept in an INI file of the user's configuration folder
// (Folders::settingsFile()). Each value keeps its kind in the file: 32-bit integers (Booleans
// are integers, 1 or 0), texts, and 8-byte raw data for money and date-time values.
#pragma once

#include <QAnyStringView>
#include <QSettings>
#include <QString>

class Registry
{
public:
    Registry();
    explicit Registry(const QString &file);
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    bool hasValue(QAnyStringView name) const;

    // A value that is missing, or not of the kind asked for, reads as the default.
    int readInteger(QAnyStringView name, int defaultValue) const;
    bool readBool(QAnyStringView name, bool defaultValue) const; // any number but 0 is true
    QString readString(QAnyStringView name, const QString &defaultValue = QString()) const;
    qint64 readRawInt64(QAnyStringView name, qint64 defaultValue) const;
    double readRawDouble(QAnyStringView name, double defaultValue) const;

    // Each write reaches the file before it returns; false when the file could not be written.
    bool writeInteger(QAnyStringView name, int value);
    bool writeBool(QAnyStringView name, bool value);
    bool writeString(QAnyStringView name, const QString &value);
    bool writeRawInt64(QAnyStringView name, qint64 value);
    bool writeRawDouble(QAnyStringView name, double value);
    bool deleteValue(QAnyStringView name);

private:
    bool write(QAnyStringView name, const QVariant &value);

    mutable QSettings m_settings;
};
