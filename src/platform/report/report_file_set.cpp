#include "platform/report/report_file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ReportExport {

FileSet::FileSet(const QString &firstTarget)
    : m_firstTarget(firstTarget)
{
}

bool FileSet::add(const QString &target, const QByteArray &bytes, QString &error)
{
    if (!m_scratch) {
        const QString folder = QFileInfo(m_firstTarget).absolutePath();
        m_scratch = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.report-XXXXXX"));
        if (!m_scratch->isValid()) {
            error = QStringLiteral("%1 cannot be written: %2").arg(m_firstTarget, m_scratch->errorString());
            m_scratch.reset();
            return false;
        }
    }
    QFile file(m_scratch->filePath(QString::number(m_targets.size())));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        error = QStringLiteral("%1 cannot be written: %2").arg(target, file.errorString());
        return false;
    }
    file.close();
    m_targets.push_back(target);
    return true;
}

bool FileSet::commit(QString &error, const std::function<void()> &between)
{
    QString made;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (between && i % 64 == 63)
            between();
        const QString &target = m_targets[i];
        const QString folder = QFileInfo(target).absolutePath();
        if (folder != made && !QDir().mkpath(folder)) {
            error = QStringLiteral("%1 cannot be made").arg(folder);
            return false;
        }
        made = folder;
        // rename() replaces an existing target in one step, as a save file does.
        const QByteArray from = QFile::encodeName(m_scratch->filePath(QString::number(i)));
        if (std::rename(from.constData(), QFile::encodeName(target).constData()) != 0) {
            error = QStringLiteral("%1 cannot be written: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    m_targets.clear();
    m_scratch.reset();
    return true;
}

void FileSet::abort()
{
    m_targets.clear();
    m_scratch.reset(); // removes the folder with what it holds
}

} // namespace ReportExport
