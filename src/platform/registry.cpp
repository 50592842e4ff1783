#include "platform/registry.h"

#include "platform/folders.h"

#include <QtEndian>

#include <bit>
#include <optional>

namespace {

// Numbers are kept as decimal text and raw data as byte arrays, so a value reads back with the
// same kind whether it comes from this run's cache or from the file.
std::optional<int> asInteger(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<quint64> asRaw8(const QVariant &value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() != 8)
        return std::nullopt;
    return qFromLittleEndian<quint64>(bytes.constData());
}

QByteArray raw8(quint64 bits)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

} // namespace

Registry::Registry()
    : Registry(Folders::settingsFile())
{
}

Registry::Registry(const QString &file)
    : m_settings(file, QSettings::IniFormat)
{
}

bool Registry::hasValue(QAnyStringView name) const
{
    return m_settings.contains(name);
}

int Registry::readInteger(QAnyStringView name, int defaultValue) const
{
    return asInteger(m_settings.value(name)).value_or(defaultValue);
}

bool Registry::readBool(QAnyStringView name, bool defaultValue) const
{
    const std::optional<int> number = asInteger(m_settings.value(name));
    return number ? *number != 0 : defaultValue;
}

QString Registry::readString(QAnyStringView name, const QString &defaultValue) const
{
    const QVariant value = m_settings.value(name);
    return value.typeId() == QMetaType::QString ? value.toString() : defaultValue;
}

qint64 Registry::readRawInt64(QAnyStringView name, qint64 defaultValue) const
{
    const std::optional<quint64> bits = asRaw8(m_settings.value(name));
    return bits ? static_cast<qint64>(*bits) : defaultValue;
}

double Registry::readRawDouble(QAnyStringView name, double defaultValue) const
{
    const std::optional<quint64> bits = asRaw8(m_settings.value(name));
    return bits ? std::bit_cast<double>(*bits) : defaultValue;
}

bool Registry::writeInteger(QAnyStringView name, int value)
{
    return write(name, QString::number(value));
}

bool Registry::writeBool(QAnyStringView name, bool value)
{
    return writeInteger(name, value ? 1 : 0);
}

bool Registry::writeString(QAnyStringView name, const QString &value)
{
    return write(name, value);
}

bool Registry::writeRawInt64(QAnyStringView name, qint64 value)
{
    return write(name, raw8(static_cast<quint64>(value)));
}

bool Registry::writeRawDouble(QAnyStringView name, double value)
{
    return write(name, raw8(std::bit_cast<quint64>(value)));
}

bool Registry::deleteValue(QAnyStringView name)
{
    m_settings.remove(name);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

bool Registry::write(QAnyStringView name, const QVariant &value)
{
    m_settings.setValue(name, value);
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
