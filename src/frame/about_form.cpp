#include "frame/about_form.h"

#include "frame/program_icon.h"
#include "frame/program_info.h"
#include "platform/widgets/tool_window.h"
#include "platform/widgets/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 64;
constexpr int kButtonWidth = 90;
} // namespace

QRect keepInsideMainWindow(const QRect &box, const QRect &mainWindow)
{
    return keepOnScreen(box, mainWindow);
}

TAboutForm::TAboutForm(const AboutHost &host, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("AboutForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto translate = [this](const char *section, const char *key, const char *english) {
        return m_host.translate ? m_host.translate(section, key, english) : QString::fromUtf8(english);
    };
    setWindowTitle(QStringLiteral("About"));

    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(programIconImage(scaled(kIconSize))));
    icon->setAlignment(Qt::AlignTop);

    auto *name = new QLabel(QStringLiteral("Orrindel"), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    name->setFont(nameFont);
    auto *subtitle = new QLabel(QStringLiteral("The catalogue of your coins and bank notes"), this);

    const auto line = [this](const char *objectName, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(objectName));
        return label;
    };
    const QString separator = QStringLiteral(": ");
    CoinsLabel = line("CoinsLabel", translate("About", "Coins", "Coins on file") + separator +
                                        QString::number(m_host.coins));
    PricesLabel = line("PricesLabel", translate("About", "Prices", "Prices on file") + separator +
                                          QString::number(m_host.prices));
    SeriesLabel = line("SeriesLabel", translate("About", "Series", "Series defined") + separator +
                                          QString::number(m_host.series));
    VersionLabel = line("VersionLabel", ProgramVersionText());

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    OKBtn = new QPushButton(translate("Form", "OK", "OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setMinimumWidth(scaled(kButtonWidth));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::close);

    auto *text = new QVBoxLayout;
    text->setSpacing(scaled(4));
    text->addWidget(name);
    text->addWidget(subtitle);
    text->addSpacing(scaled(8));
    text->addWidget(rule);
    text->addSpacing(scaled(8));
    text->addWidget(CoinsLabel);
    text->addWidget(PricesLabel);
    text->addWidget(SeriesLabel);
    text->addSpacing(scaled(8));
    text->addWidget(VersionLabel);

    auto *top = new QHBoxLayout;
    top->setSpacing(scaled(16));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(16), scaled(16), scaled(16), scaled(12));
    layout->setSpacing(scaled(12));
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Its size is known before it is shown, so it can be centred.
    adjustSize();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TAboutForm::focusWindowChanged);
}

int TAboutForm::scaled(int designed) const
{
    return int(qint64(designed) * m_host.Scale1 / m_host.Scale2);
}

void TAboutForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (!isVisible() || !m_mainWindow || !windowPositionsKnown())
        return;
    // Frame to frame, as the user sees both windows.
    const QRect frame = frameGeometry();
    const QRect kept = keepInsideMainWindow(frame, m_mainWindow->frameGeometry());
    if (kept != frame)
        move(kept.topLeft());
}

void TAboutForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_wasActive = true;
}

void TAboutForm::focusWindowChanged(QWindow *focused)
{
    // Only another window of the program takes the box away. While the window manager moves
    // the box, or another program is in front, no window of ours has the focus: it stays.
    if (m_wasActive && focused && focused != windowHandle())
        QTimer::singleShot(0, this, &QWidget::close);
}
