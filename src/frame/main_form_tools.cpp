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

ConverterHost TMainForm::converterHost(bool &inUse)
{
    ConverterHost host{m_data, inUse, NepalScript, Scale1, Scale2, {}};
    host.translate = [this](const char *section, const char *key, const char *english) {
        return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    return host;
}

void TMainForm::MA_BurmaExecute()
{
    openToolWindow(BurmeseInUse, m_burmeseForm, *this,
                   [this] { return new TBurmeseForm(converterHost(BurmeseInUse), this); });
}

void TMainForm::MA_ThaiExecute()
{
    openToolWindow(ThailandInUse, m_thailandForm, *this,
                   [this] { return new TThailandForm(converterHost(ThailandInUse), this); });
}

void TMainForm::MA_BengaliExecute()
{
    openToolWindow(BengaliInUse, m_bengaliForm, *this,
                   [this] { return new TBengaliForm(converterHost(BengaliInUse), this); });
}

void TMainForm::MA_NepalExecute()
{
    openToolWindow(NepalInUse, m_nepalForm, *this,
                   [this] { return new TNepalForm(converterHost(NepalInUse), this); });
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
        return new TNBNForm(converterHost(NBNInUse), notice, this);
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
                   [this] { return new THebrewForm(converterHost(HebrewInUse), this); });
}

void TMainForm::MA_RomanExecute()
{
    openToolWindow(RomanInUse, m_romanForm, *this, [this] { return new TRomanForm(converterHost(RomanInUse), this); });
}

TJapaneseForm *TMainForm::japaneseForm() const
{
    return m_japaneseForm.data();
}

void TMainForm::MA_JapanExecute()
{
    openToolWindow(JapaneseInUse, m_japaneseForm, *this,
                   [this] { return new TJapaneseForm(converterHost(JapaneseInUse), this); });
}

TArabicForm *TMainForm::arabicForm() const
{
    return m_arabicForm.data();
}

void TMainForm::MA_ArabExecute()
{
    openToolWindow(ArabicInUse, m_arabicForm, *this, [this] {
        return new TArabicForm(converterHost(ArabicInUse), ArabicState{ArabEra, ArabScript}, this);
    });
}

TTaiwanForm *TMainForm::taiwanForm() const
{
    return m_taiwanForm.data();
}

void TMainForm::MA_TaiwanExecute()
{
    openToolWindow(TaiwanInUse, m_taiwanForm, *this,
                   [this] { return new TTaiwanForm(converterHost(TaiwanInUse), this); });
}
