/*
 * Keeps settings in an IniFile copy of one file and writes every change with a read-modify-write
 * cycle. Numbers and texts are stored as marked strings ("int:", "text:") and raw values as 8-byte
 * little-endian byte arrays. The as* helpers decode these and reject a value of another kind, so
 * callers get their default. write() queues each change in m_held and commits at once unless
 * holdWrites() is on. commit() reads the file again, applies the queued changes in order and hands
 * the new bytes to the FileWriter only when they differ.
 */
#include "platform/registry.h"

#include "platform/file_io.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <optional>

namespace {

// How a value's kind shows in the file: "int:5" and "text:Coins" (QSettings keeps both as
// plain text), raw data as QSettings' own byte arrays. Files of earlier versions hold numbers
// and texts without a mark; such a plain value reads as a number when it is one, and as a text.
const QLatin1String kIntegerMark("int:");
const QLatin1String kTextMark("text:");

bool isMarked(const QString &stored)
{
    return stored.startsWith(kIntegerMark) || stored.startsWith(kTextMark);
}

std::optional<int> asInteger(const QVariant &value)
{
    // Byte arrays (raw values) never read as integers.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString stored = value.toString();
    QStringView digits = stored;
    // "int:5" gives 5, an unmarked "5" from an older file gives 5, and "text:5" or "int:x" give
    // nothing.
    if (stored.startsWith(kIntegerMark))
        digits = digits.sliced(kIntegerMark.size());
    else if (isMarked(stored))
        return std::nullopt;
    bool ok = false;
    // Base 10 only, so "0x10" fails.
    const int number = digits.toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<QString> asText(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString stored = value.toString();
    // "text:Coins" gives "Coins", an unmarked "Coins" is taken as it stands, and "int:5" gives
    // nothing.
    if (stored.startsWith(kTextMark))
        return stored.sliced(kTextMark.size());
    if (isMarked(stored))
        return std::nullopt;
    return stored;
}

std::optional<quint64> asRaw8(const QVariant &value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != 8)
        return std::nullopt;
    // Little-endian whatever the host, so the file reads the same on any machine.
    return qFromLittleEndian<quint64>(bytes.constData());
}

QByteArray raw8(quint64 bits)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

} // namespace

namespace {

// The file as it stands (empty when there is none); false when it is there but cannot be read.
bool settingsBytes(const QString &path, QByteArray &bytes, QString *error)
{
    bytes.clear();
    // A missing file reads as empty bytes and counts as success.
    return !QFileInfo::exists(path) || readWholeFile(path, bytes, error);
}

IniFile readSettings(const QString &path)
{
    QByteArray bytes;
    QString error;
    // An unreadable file starts the registry empty; commit() later refuses to write over it.
    return settingsBytes(path, bytes, &error) ? IniFile::parse(bytes) : IniFile();
}

} // namespace

Registry::Registry()
    : Registry(Folders::settingsFile())
{
}

Registry::Registry(const QString &file, FileWriter writer)
    : m_path(file)
    , m_writer(writer ? std::move(writer) : FileWriter([](const QString &path, const QByteArray &bytes, QString *error) {
          QString whole;
          return writeFileSafely(path, bytes, &whole, error);
      }))
    , m_ini(readSettings(file))
{
}

QVariant Registry::value(QAnyStringView name) const
{
    return m_ini.value(name.toString());
}

bool Registry::hasValue(QAnyStringView name) const
{
    return m_ini.contains(name.toString());
}

int Registry::readInteger(QAnyStringView name, int defaultValue) const
{
    return asInteger(value(name)).value_or(defaultValue);
}

bool Registry::readBool(QAnyStringView name, bool defaultValue) const
{
    const std::optional<int> number = asInteger(value(name));
    // "int:2" is true and "int:0" false; a text reads as the default.
    return number ? *number != 0 : defaultValue;
}

QString Registry::readString(QAnyStringView name, const QString &defaultValue) const
{
    return asText(value(name)).value_or(defaultValue);
}

qint64 Registry::readRawInt64(QAnyStringView name, qint64 defaultValue) const
{
    const std::optional<quint64> bits = asRaw8(value(name));
    return bits ? static_cast<qint64>(*bits) : defaultValue;
}

double Registry::readRawDouble(QAnyStringView name, double defaultValue) const
{
    const std::optional<quint64> bits = asRaw8(value(name));
    // bit_cast restores the stored double bit for bit.
    return bits ? std::bit_cast<double>(*bits) : defaultValue;
}

bool Registry::writeInteger(QAnyStringView name, int value)
{
    return write(name, QVariant(QString(kIntegerMark) + QString::number(value)));
}

bool Registry::writeBool(QAnyStringView name, bool value)
{
    // Stored as 1 or 0, so readInteger sees the same value.
    return writeInteger(name, value ? 1 : 0);
}

bool Registry::writeString(QAnyStringView name, const QString &value)
{
    return write(name, QVariant(QString(kTextMark) + value));
}

bool Registry::writeRawInt64(QAnyStringView name, qint64 value)
{
    return write(name, QVariant(raw8(static_cast<quint64>(value))));
}

bool Registry::writeRawDouble(QAnyStringView name, double value)
{
    return write(name, QVariant(raw8(std::bit_cast<quint64>(value))));
}

bool Registry::deleteValue(QAnyStringView name)
{
    // An empty optional in the queue means the name is removed.
    return write(name, std::nullopt);
}

void Registry::holdWrites()
{
    m_holding = true;
}

bool Registry::writeHeld()
{
    // Holding ends before the commit, so later writes go straight out even when this commit fails.
    m_holding = false;
    return commit();
}

bool Registry::write(QAnyStringView name, std::optional<QVariant> value)
{
    m_held.emplace_back(name.toString(), std::move(value));
    // While holding, the change is only queued, and true means nothing more.
    return m_holding || commit();
}

bool Registry::commit()
{
    std::vector<std::pair<QString, std::optional<QVariant>>> changes;
    // Swapping empties the queue before any exit, so a failed commit drops its changes rather than
    // retrying them.
    changes.swap(m_held);
    if (changes.empty())
        return true;
    // Read again first: another part of the program may have written the file meanwhile, and
    // its values stay.
    QByteArray before;
    QString error;
    if (!settingsBytes(m_path, before, &error)) {
        // Written blind, the values that could not be read would be lost.
        m_error = QStringLiteral("the settings file \"%1\" cannot be read: %2").arg(m_path, error);
        return false;
    }
    IniFile ini = IniFile::parse(before);
    // Changes apply in the order they were made, so a later write of the same name wins.
    for (const auto &[name, value] : changes) {
        if (value)
            ini.setValue(name, *value);
        else
            ini.remove(name);
    }
    const QByteArray after = ini.bytes();
    // Unchanged bytes, such as writing the value already stored, skip the writer; m_ini still
    // takes what the file now holds.
    if (after == before) {
        m_ini = std::move(ini);
        return true;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("the settings folder \"%1\" cannot be made").arg(folder);
        // After a failure, m_ini goes back to the file as it was read.
        m_ini = IniFile::parse(before);
        return false;
    }
    if (!m_writer(m_path, after, &error)) {
        m_error = error;
        m_ini = IniFile::parse(before);
        return false;
    }
    // The error is cleared only by a write that reached the file.
    m_error.clear();
    m_ini = std::move(ini);
    return true;
}
