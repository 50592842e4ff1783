#include "tools/ui/converter_window.h"

#include "platform/widgets/tool_window.h"

#include <QCloseEvent>

TConverterWindow::TConverterWindow(const ConverterHost &host, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

int TConverterWindow::scaled(int designed) const
{
    return m_host.Scale2 > 0 ? int(qint64(designed) * m_host.Scale1 / m_host.Scale2) : designed;
}

QString TConverterWindow::translate(const char *section, const char *key, const char *english) const
{
    if (m_host.translate)
        return m_host.translate(section, key, english);
    return QString::fromLatin1(english);
}

void TConverterWindow::openFrame()
{
    m_host.InUse = true;
}

void TConverterWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    keepToolWindowOnScreen(*this);
}

void TConverterWindow::closeEvent(QCloseEvent *event)
{
    m_host.InUse = false;
    event->accept();
}
