// The tip of the day and the menu-shortcuts dialog of the main window.
#include "frame/main_form.h"

#include "frame/shortcut_form.h"
#include "frame/tip_form.h"
#include "platform/registry.h"

TTipForm *TMainForm::makeTipForm()
{
    TipHost host{m_settings.TipIndex, m_settings.UseTips, Currentlanguage(), Scale1, Scale2, {}, {}};
    host.translate = [this](const char *section, const char *key, const char *english) {
        return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    host.settingsNotStored = [this](const QString &cause) { tellSettingsNotStored(cause); };
    auto *form = new TTipForm(host, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

void TMainForm::MA_TipsExecute()
{
    TTipForm *form = makeTipForm();
    form->raise();
    form->exec();
}

void TMainForm::showStartupTip()
{
    if (!m_settings.UseTips)
        return;
    TTipForm *form = makeTipForm();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->raise();
    form->activateWindow();
}

void TMainForm::MA_MenuShortcutsExecute()
{
    std::vector<QAction *> actions;
    for (const ShortcutSetting &setting : ShortcutSettings())
        actions.push_back(findChild<QAction *>(QLatin1String(setting.action)));
    TShortcutForm form(actions, Scale1, Scale2, this);
    form.raise();
    if (form.exec() != QDialog::Accepted)
        return;

    m_settings.shortcuts = form.shortcutCodes();
    applyShortcuts();
    Registry registry;
    registry.holdWrites();
    for (int i = 0; i < kShortcutCount; ++i)
        registry.writeInteger(QLatin1String(ShortcutSettings()[i].name), m_settings.shortcuts[i]);
    if (!registry.writeHeld())
        tellSettingsNotStored(registry.errorString());
}
