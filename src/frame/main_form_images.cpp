// The Images page in the main window: made with the pages, told when it is shown, its texts
// following the language.
#include "frame/main_form.h"

#include "catalogue/coin_list.h"
#include "output/ui/images_page.h"
#include "platform/image/scanner.h"

#include <QInputDialog>
#include <QVBoxLayout>

void TMainForm::createImagesPage()
{
    ImagesPageHost host;
    host.translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    host.message = [this](const QString &text, const QString &button1, const QString &button2) {
        return ShowEpicMessage(text, button1, button2, QString(), false, false, 0);
    };
    host.currentCoin = [this] { return currentCoin(); };
    host.setMainCaption = [this] { SetMainCaption(); };
    host.shortenPath = [this](const QString &path, const QLabel *label) {
        return ShortenPathForLabel(path, label, true);
    };
    host.setWindowEnabled = [this](bool enabled) { setEnabled(enabled); };
    host.chooseScanner = [this](const QStringList &scanners, const QString &current) {
        bool ok = false;
        const QString title = Translate(QStringLiteral("Form"), QStringLiteral("Select scanner"),
                                        QStringLiteral("Select scanner"));
        const QString chosen = QInputDialog::getItem(this, title, title, scanners,
                                                     std::max(0, int(scanners.indexOf(current))), false, &ok);
        return ok ? chosen : QString();
    };
    auto *layout = new QVBoxLayout(TabSheet7);
    layout->setContentsMargins(0, 0, 0, 0);
    imagesPage = new ImagesPage(m_data, std::move(host), std::make_unique<TScanner>(makeSaneDevice()), TabSheet7);
    layout->addWidget(imagesPage);
    language().addClient(imagesPage, [this] { imagesPage->applyTexts(); });
}

void TMainForm::showImagesPage(QWidget *page)
{
    if (page == TabSheet7) {
        imagesPage->pageShown();
        if (tCoinInfo *coin = currentCoin())
            FitSelectedLabel(CompoundVariety(coin->Year, coin->Mint, coin->Variety));
    } else if (m_selectedSeries) {
        FitSelectedLabel(m_selectedSeries->text);
    }
}
