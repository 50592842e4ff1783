#include "platform/registry.h"

#include "platform/folders.h"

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
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString stored = value.toString();
    QStringView digits = stored;
    if (stored.startsWith(kIntegerMark))
        digits = digits.sliced(kIntegerMark.size());
    else if (isMarked(stored))
        return std::nullopt;
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<QString> asText(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString stored = value.toString();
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
    return asText(m_settings.value(name)).value_or(defaultValue);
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
    return write(name, QString(kIntegerMark) + QString::number(value));
}

bool Registry::writeBool(QAnyStringView name, bool value)
{
    return writeInteger(name, value ? 1 : 0);
}

bool Registry::writeString(QAnyStringView name, const QString &value)
{
    return write(name, QString(kTextMark) + value);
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
