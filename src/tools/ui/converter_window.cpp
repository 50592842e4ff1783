#include "tools/ui/converter_window.h"

#include "platform/widgets/tool_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPushButton>
#include <QTabBar>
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

QPushButton *TConverterWindow::createOkButton()
{
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TConverterWindow::BitBtn1Click);
    return ok;
}

void TConverterWindow::layoutConverterPages(QTabWidget &pages, QWidget &datesGrid, QPushButton &ok, int pageWidth,
                                            int pageHeight)
{
    const int tabHeight = pages.tabBar()->sizeHint().height();
    const int pagesHeight = scaled(pageHeight) + tabHeight;
    pages.setGeometry(0, 0, scaled(pageWidth), pagesHeight);
    datesGrid.setGeometry(scaled(4), scaled(4), scaled(pageWidth - 14), scaled(pageHeight - 12));
    ok.setGeometry(scaled(pageWidth - 90), pagesHeight + scaled(6), scaled(82), scaled(26));
    setFixedSize(scaled(pageWidth), pagesHeight + scaled(38));
}

void TConverterWindow::BitBtn1Click()
{
    close();
}

void TConverterWindow::FormActivate()
{
}

void TConverterWindow::disconnectParts()
{
    for (QObject *part : findChildren<QObject *>()) {
        disconnect(part, nullptr, this, nullptr);
        part->removeEventFilter(this);
    }
}

void TConverterWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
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
