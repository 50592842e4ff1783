// The tool windows opened from the Tools menu: each exists at most once and comes to the front
// when its command is used again.
#include "frame/main_form.h"

#include "platform/widgets/tool_window.h"
#include "tools/ui/bank_form.h"
#include "tools/ui/bullion_form.h"
#include "tools/ui/converter_arabic_form.h"
#include "tools/ui/converter_keypad_form.h"
#include "tools/ui/hebrew_form.h"
#include "tools/ui/roman_form.h"
#include "tools/ui/japanese_form.h"
#include "tools/ui/converter_minguo_form.h"

#include <QScreen>

#include <algorithm>
#include <numeric>

namespace {

// A tool window is made at the screen factor; one that then would not fit on the screen its
// owner stands on is made again at a smaller factor, so it opens whole. `make(Scale1, Scale2)`
// makes the window at that factor.
template <typename Make>
auto makeFitting(const QWidget &owner, int Scale1, int Scale2, Make &&make)
{
    auto *window = make(Scale1, Scale2);
    const QScreen *screen = owner.screen();
    if (!screen)
        return window;
    // A window not shown yet has no frame: it will get one like its owner's.
    const QSize frame = owner.frameGeometry().size() - owner.geometry().size();
    const QSize room = screen->availableGeometry().size() - frame;
    // Fonts and margins do not scale exactly: a few tries, each smaller by what is still over.
    qint64 scale1 = Scale1;
    qint64 scale2 = std::max(1, Scale2);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QSize size = window->size();
        if (size.width() <= room.width() && size.height() <= room.height())
            break;
        const double fit = std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
        scale1 = std::max<qint64>(1, qint64(scale1 * 1000 * fit));
        scale2 *= 1000;
        const qint64 common = std::gcd(scale1, scale2);
        scale1 /= common;
        scale2 /= common;
        delete window;
        window = make(int(scale1), int(scale2));
    }
    return window;
}

} // namespace

TBullionForm *TMainForm::bullionForm() const
{
    return m_bullionForm.data();
}

void TMainForm::MA_BullionExecute()
{
    openToolWindow(BullionInUse, m_bullionForm, *this, [this] {
        BullionHost host{m_data, BullionInUse, Scale1, Scale2, {}, {}};
        host.translate = [this](const char *section, const char *key, const char *english) {
            return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(english));
        };
        host.message = [this](const QString &text, const QString &button1, const QString &button2,
                              const QString &button3, bool showCancel) {
            return ShowEpicMessage(text, button1, button2, button3, showCancel, false, 0);
        };
        return new TBullionForm(host, this);
    });
}

TBurmeseForm *TMainForm::burmeseForm() const
{
    return m_burmeseForm.data();
}

TThailandForm *TMainForm::thailandForm() const
{
    return m_thailandForm.data();
}

TBengaliForm *TMainForm::bengaliForm() const
{
    return m_bengaliForm.data();
}

TNepalForm *TMainForm::nepalForm() const
{
    return m_nepalForm.data();
}

ConverterHost TMainForm::converterHost(bool &inUse, int scale1, int scale2)
{
    ConverterHost host{m_data, inUse, NepalScript, scale1, scale2, {}};
    host.translate = [this](const char *section, const char *key, const char *english) {
        return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    return host;
}

void TMainForm::MA_BurmaExecute()
{
    openToolWindow(BurmeseInUse, m_burmeseForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TBurmeseForm(converterHost(BurmeseInUse, scale1, scale2), this);
        });
    });
}

void TMainForm::MA_ThaiExecute()
{
    openToolWindow(ThailandInUse, m_thailandForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TThailandForm(converterHost(ThailandInUse, scale1, scale2), this);
        });
    });
}

void TMainForm::MA_BengaliExecute()
{
    openToolWindow(BengaliInUse, m_bengaliForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TBengaliForm(converterHost(BengaliInUse, scale1, scale2), this);
        });
    });
}

void TMainForm::MA_NepalExecute()
{
    openToolWindow(NepalInUse, m_nepalForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TNepalForm(converterHost(NepalInUse, scale1, scale2), this);
        });
    });
}

// The bank-note title tool: fixed English and its designed size, so only the flag and the
// message box are handed over.
TNBNForm *TMainForm::nbnForm() const
{
    return m_nbnForm.data();
}

void TMainForm::MA_NBNExecute()
{
    openToolWindow(NBNInUse, m_nbnForm, *this, [this] {
        const BankNotice notice = [this](const QString &text) {
            ShowEpicMessage(text, QStringLiteral("OK"), QString(), QString(), false, false, 0);
        };
        return new TNBNForm(converterHost(NBNInUse, Scale1, Scale2), notice, this);
    });
}

THebrewForm *TMainForm::hebrewForm() const
{
    return m_hebrewForm.data();
}

TRomanForm *TMainForm::romanForm() const
{
    return m_romanForm.data();
}

void TMainForm::MA_HebrewExecute()
{
    openToolWindow(HebrewInUse, m_hebrewForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new THebrewForm(converterHost(HebrewInUse, scale1, scale2), this);
        });
    });
}

void TMainForm::MA_RomanExecute()
{
    openToolWindow(RomanInUse, m_romanForm, *this, [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TRomanForm(converterHost(RomanInUse, scale1, scale2), this);
        });
    });
}

TJapaneseForm *TMainForm::japaneseForm() const
{
    return m_japaneseForm.data();
}

void TMainForm::MA_JapanExecute()
{
    openToolWindow(JapaneseInUse, m_japaneseForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TJapaneseForm(converterHost(JapaneseInUse, scale1, scale2), this);
        });
    });
}

TArabicForm *TMainForm::arabicForm() const
{
    return m_arabicForm.data();
}

void TMainForm::MA_ArabExecute()
{
    openToolWindow(ArabicInUse, m_arabicForm, *this, [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TArabicForm(converterHost(ArabicInUse, scale1, scale2), ArabicState{ArabEra, ArabScript}, this);
        });
    });
}

TTaiwanForm *TMainForm::taiwanForm() const
{
    return m_taiwanForm.data();
}

void TMainForm::MA_TaiwanExecute()
{
    openToolWindow(TaiwanInUse, m_taiwanForm, *this,
                   [this] {
        return makeFitting(*this, Scale1, Scale2, [this](int scale1, int scale2) {
            return new TTaiwanForm(converterHost(TaiwanInUse, scale1, scale2), this);
        });
    });
}
