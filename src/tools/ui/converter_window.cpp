#include "tools/ui/converter_window.h"

#include "platform/widgets/tool_window.h"

#include <QCloseEvent>
#include <QTabWidget>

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

void TConverterWindow::createConverterPages(QTabWidget *&pages, QWidget *&converterPage, QWidget *&datesPage)
{
    pages = new QTabWidget(this);
    pages->setTabPosition(QTabWidget::South);
    converterPage = new QWidget;
    datesPage = new QWidget;
    pages->addTab(converterPage, QStringLiteral("Converter"));
    pages->addTab(datesPage, QStringLiteral("Dates in this series"));
}

void TConverterWindow::disconnectParts()
{
    for (QObject *part : findChildren<QObject *>()) {
        disconnect(part, nullptr, this, nullptr);
        part->removeEventFilter(this);
    }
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
