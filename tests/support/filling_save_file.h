// A save file on a disk that fills after `room` bytes: the write stops there with `reason`,
// as a nearly full disk does.
#pragma once

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <utility>

class FillingSaveFile : public QSaveFile
{
public:
    FillingSaveFile(const QString &name, qint64 room, QString reason = QStringLiteral("No space left on device"))
        : QSaveFile(name), m_room(room), m_reason(std::move(reason))
    {
    }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 fits = std::min(len, m_room);
        if (fits > 0 && QSaveFile::writeData(data, fits) != fits)
            return -1;
        m_room -= fits;
        if (fits < len) {
            setErrorString(m_reason);
            return fits > 0 ? fits : -1;
        }
        return len;
    }

private:
    qint64 m_room;
    QString m_reason;
};
