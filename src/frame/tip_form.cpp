#include "frame/tip_form.h"

#include "frame/settings.h"
#include "frame/tips.h"
#include "platform/registry.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The tip's area as designed for an 800 by 600 screen; a tip is wrapped to fit it.
constexpr int kTipWidth = 380;
constexpr int kTipHeight = 110;
constexpr int kButtonWidth = 90;
} // namespace

TTipForm::TTipForm(const TipHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("TipForm"));
    const auto translate = [this](const char *section, const char *key, const char *english) {
        return m_host.translate ? m_host.translate(section, key, english) : QString::fromUtf8(english);
    };
    setWindowTitle(translate("Tips", "Caption", "Orrindel \"Tip of the day\""));

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    TipText = new QLabel(frame);
    TipText->setObjectName(QStringLiteral("TipText"));
    TipText->setWordWrap(true);
    TipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TipText->setTextFormat(Qt::PlainText);
    TipText->setFixedSize(scaled(kTipWidth), scaled(kTipHeight));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    frameLayout->addWidget(TipText);

    ShowTipsBox = new QCheckBox(translate("Tips", "Show tips", "Show this dialog box next time"), this);
    ShowTipsBox->setObjectName(QStringLiteral("ShowTipsBox"));
    ShowTipsBox->setChecked(m_host.UseTips);
    connect(ShowTipsBox, &QCheckBox::toggled, this, &TTipForm::ShowTipsBoxClick);

    const auto button = [this](QPushButton *&target, const char *name, const QString &caption) {
        target = new QPushButton(caption, this);
        target->setObjectName(QString::fromLatin1(name));
        target->setAutoDefault(false);
        target->setMinimumWidth(scaled(kButtonWidth));
    };
    button(PrevBtn, "PrevBtn", translate("Tips", "Previous tip", "Previous tip"));
    button(NextBtn, "NextBtn", translate("Tips", "Next tip", "Next tip"));
    button(CloseBtn, "CloseBtn", translate("Tips", "Close", "Close"));
    CloseBtn->setDefault(true);
    connect(PrevBtn, &QPushButton::clicked, this, &TTipForm::PrevBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TTipForm::NextBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ShowTipsBox);
    buttons->addStretch();
    buttons->addWidget(PrevBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(12), scaled(12), scaled(12), scaled(12));
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The tip takes the whole width the buttons' row gives the window, so no strip stays empty.
    const int frameSpare = frameLayout->contentsMargins().left() + frameLayout->contentsMargins().right() +
                           2 * frame->frameWidth();
    TipText->setFixedWidth(std::max(scaled(kTipWidth), buttons->sizeHint().width() - frameSpare));

    m_tips = loadTips(m_host.Currentlanguage);
    NextBtnClick();
}

int TTipForm::scaled(int designed) const
{
    return int(qint64(designed) * m_host.Scale1 / m_host.Scale2);
}

void TTipForm::showTip()
{
    const int index = m_host.TipIndex;
    TipText->setText(index >= 0 && index < m_tips.size() ? m_tips.at(index) : QString());
}

void TTipForm::NextBtnClick()
{
    m_host.TipIndex = nextTipIndex(m_host.TipIndex, int(m_tips.size()));
    showTip();
}

void TTipForm::PrevBtnClick()
{
    m_host.TipIndex = previousTipIndex(m_host.TipIndex, int(m_tips.size()));
    showTip();
}

void TTipForm::ShowTipsBoxClick(bool checked)
{
    m_host.UseTips = checked;
}

void TTipForm::done(int result)
{
    if (!m_stored) {
        m_stored = true;
        Registry registry;
        registry.holdWrites();
        registry.writeInteger(QString::fromLatin1(SettingName::TipIndex), m_host.TipIndex);
        registry.writeBool(QString::fromLatin1(SettingName::ShowTips), m_host.UseTips);
        if (!registry.writeHeld() && m_host.settingsNotStored)
            m_host.settingsNotStored(registry.errorString());
    }
    QDialog::done(result);
}
