// The settings file's text in the INI form QSettings reads and writes: "[General]" for the
// values outside any group, keys and values with QSettings' escapes, byte arrays as
// "@ByteArray(...)". The settings store reads and writes it itself, so that each write goes
// through the program's safe file writer and a write that fails leaves the old file whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

class IniFile
{
public:
    // Reads a file's bytes as QSettings does; a line it would skip is skipped.
    static IniFile parse(const QByteArray &bytes);

    // A value outside any group: a QString, a QByteArray, a QStringList (a value written as a
    // list with commas), or an invalid variant for any other kind and for a missing value.
    QVariant value(const QString &name) const;
    bool contains(const QString &name) const;
    // `value` is a QString or a QByteArray. Values in groups are kept as they were read.
    void setValue(const QString &name, const QVariant &value);
    void remove(const QString &name);

    QByteArray bytes() const;

private:
    struct Entry {
        QString key;       // as QSettings names it, without the group
        QByteArray line;   // the key and value as they stand in the file, without the line end
        QByteArray value;  // the value's text as it stands after "="
    };
    struct Section {
        bool root = false;
        QByteArray header; // "[...]" as it stands in the file
        std::vector<Entry> entries;
    };

    Section *rootSection();
    const Section *rootSection() const;

    std::vector<Section> m_sections;
};
