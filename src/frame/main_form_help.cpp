// The help menu's small commands: the About box, the support mail and the project's web page.
#include "frame/main_form.h"

#include "frame/about_form.h"
#include "frame/epic_message_seam.h"
#include "frame/program_info.h"
#include "frame/support_mail.h"
#include "platform/folders.h"
#include "platform/widgets/launcher_seam.h"
#include "platform/widgets/tool_window.h"

#include <QFileInfo>

namespace {

QString quote(const TMainForm &form, const char *key, const char *english)
{
    return form.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
}

} // namespace

void TMainForm::MA_AboutExecute()
{
    AboutHost host;
    host.coins = int(m_data.CoinList.size());
    host.prices = int(m_data.PriceList.size());
    host.series = m_data.Tree.nodeCount();
    host.Scale1 = Scale1;
    host.Scale2 = Scale2;
    host.translate = [this](const char *section, const char *key, const char *english) {
        return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    auto *form = new TAboutForm(host, this);
    showToolWindow(*form, *this);
}

void TMainForm::MA_EmailHollowfenExecute()
{
    const QString fileName = m_data.LastFileName.trimmed();
    bool attach = false;
    if (!fileName.isEmpty()) {
        const int answer =
            ShowEpicMessage(kSupportMailQuestion, quote(*this, "Yes", "Yes"), quote(*this, "No", "No"),
                            quote(*this, "Cancel", "Cancel"), false, false, 0);
        if (answer != EpicButton1 && answer != EpicButton2)
            return;
        attach = answer == EpicButton1;
    }

    const QString folder = Folders::programFolder();
    const QStringList body = supportMailBody(ProgramVersionText(), folder, m_data.eLibrary, listFolderFiles(folder));
    if (!openWithDesktop(supportMailUrl(supportMailAddress(), kSupportMailSubject, body))) {
        showNotice(quote(*this, "No mail program", "Orrindel could not start your email program. Please write to") +
                   QLatin1Char(' ') + supportMailAddress() + QLatin1Char('.'));
        return;
    }
    // A mailto address carries no file: the user attaches it in the mail program.
    if (attach)
        showNotice(quote(*this, "Attach collection", "Please attach your collection file to the email:") +
                   QLatin1Char('\r') + QFileInfo(fileName).absoluteFilePath());
}

void TMainForm::MA_webpageExecute()
{
    if (!openWithDesktop(QUrl(homePageAddress())))
        showNotice(quote(*this, "No web browser", "Orrindel could not open the web page") + QLatin1Char('\r') +
                   homePageAddress());
}
