// The report bin on the main window: the symbol on the coin editor that takes coins dropped from
// the grid or clicked in, the bin tab of the reports page, and the one display update that every
// change of the bin ends with.
#include "frame/main_form.h"

#include "catalogue/report_bin.h"
#include "catalogue/ui/bin_symbol.h"
#include "catalogue/ui/coin_editor_panel.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/report_bin_tab.h"
#include "frame/frame_pictures.h"
#include "output/ui/reports_page.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBinScrollInterval = 250;

} // namespace

// --- Making the bin's controls

void TMainForm::createReportBin()
{
    auto *page = qobject_cast<ReportsPage *>(m_reportChoice);
    if (!page || m_reportBinTab)
        return;
    ReportBinTabHost host;
    host.data = &m_data;
    host.translate = [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    };
    host.binChanged = [this] { updateBinDisplay(); };
    host.goToCoin = [this](tCoinInfo *coin) { BitBtn9Click(coin); };
    host.aimTimer1 = [this] { aimTimer1AtBinScroll(); };
    host.stopTimer1 = [this] { stopBinScroll(); };
    auto *layout = new QVBoxLayout(page->TabSheet12);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reportBinTab = new ReportBinTab(std::move(host), page->TabSheet12);
    m_reportBinTab->setScreenFactor(Scale1, Scale2);
    layout->addWidget(m_reportBinTab);
    language().addClient(m_reportBinTab, [this] { m_reportBinTab->applyTexts(); });
    updateBinDisplay();
}

BinSymbolPanel *TMainForm::binSymbol() const
{
    return m_coinEditor ? m_coinEditor->binSymbol : nullptr;
}

void TMainForm::createBinSymbol()
{
    BinSymbolPanel *symbol = binSymbol();
    if (!symbol)
        return;
    symbol->setScreenFactor(Scale1, Scale2);
    symbol->setHandlers({[this](QObject *source) { return Image4DragOver(source); }, [this] { CoinGridEndDrag(); },
                         [this] { Image4DblClick(); }});
    language().addClient(symbol, [this] { applyBinSymbolTexts(); });
    applyBinSymbolTexts();
    updateBinDisplay();
}

void TMainForm::applyBinSymbolTexts()
{
    BinSymbolPanel *symbol = binSymbol();
    symbol->Label38->setText(Translate(QStringLiteral("Form"), QStringLiteral("Bin line 1"), QStringLiteral("Report"))
                             + QLatin1Char('\n')
                             + Translate(QStringLiteral("Form"), QStringLiteral("Bin line 2"), QStringLiteral("Bin")));
    const QString hint = Translate(QStringLiteral("Hints"), QStringLiteral("Bin"), QStringLiteral("Select this coin for reports"));
    for (QLabel *label : {symbol->Image4, symbol->BinLabel, symbol->Label38}) {
        label->setToolTip(hint);
        label->setStatusTip(hint);
    }
}

void TMainForm::showReportBin()
{
    if (!m_reportBinTab)
        return;
    // The tab is made with the window, before the screen factor is known.
    m_reportBinTab->setScreenFactor(Scale1, Scale2);
    if (!m_data.BinList.isEmpty())
        m_reportBinTab->showBin();
}

// --- The display update

void TMainForm::updateBinDisplay()
{
    const BinDisplay shown = binDisplay(m_data, [this](const QString &section, const QString &key, const QString &english) {
        return Translate(section, key, english);
    });
    if (BinSymbolPanel *symbol = binSymbol()) {
        const int side = symbol->pictureSize();
        symbol->Image4->setPixmap(mainPicture(shown.picture).pixmap(QSize(side, side), symbol->devicePixelRatioF()));
        symbol->Image4->setProperty("picture", shown.picture);
        symbol->BinLabel->setText(shown.BinLabel);
    }
    if (m_reportBinTab) {
        m_reportBinTab->BinCountLabel->setText(shown.BinCountLabel);
        auto *page = qobject_cast<ReportsPage *>(m_reportChoice);
        QTabWidget *tabs = page->PageControl3;
        bool previewCameBack = false;
        {
            // The program's own tab changes run no page change of their own.
            const QSignalBlocker quiet(tabs);
            const int binTab = tabs->indexOf(page->TabSheet12);
            if (!shown.binTabShown && tabs->currentWidget() == page->TabSheet12) {
                tabs->setCurrentWidget(page->TabSheet10);
                previewCameBack = true;
            }
            tabs->setTabVisible(binTab, shown.binTabShown);
        }
        // Emptied in view, the bin's report gives way to the one the preview now stands for.
        if (previewCameBack && PageControl1->currentWidget() == ReportsSheet)
            page->PageControl3Change();
    }
    if (CoinGrid)
        CoinGrid->viewport()->update();
}

// --- The symbol on the coins page

bool TMainForm::Image4DragOver(QObject *source) const
{
    return CoinGrid && source == CoinGrid && currentCoin() != nullptr;
}

void TMainForm::CoinGridEndDrag()
{
    tCoinInfo *coin = currentCoin();
    if (!coin)
        return;
    ToggleBinCoin(m_data, coin);
    updateBinDisplay();
}

void TMainForm::Image4DblClick()
{
    tCoinInfo *coin = currentCoin();
    if (m_data.CurrCoinList.isEmpty() || !coin)
        return;
    BinSymbolClick(m_data, m_data.CurrCoinList, coin);
    updateBinDisplay();
}

// --- The bin tab's commands that reach beyond it

void TMainForm::BitBtn7Click()
{
    if (m_reportBinTab) {
        m_reportBinTab->BitBtn7Click(); // ends with the display update
        return;
    }
    EmptyBin(m_data);
    updateBinDisplay();
}

void TMainForm::BitBtn9Click(tCoinInfo *coin)
{
    showCoinOnCoinsPage(coin);
}

// --- Reordering's scroll

void TMainForm::aimTimer1AtBinScroll()
{
    // Timer1 serves whichever drag started last.
    disconnect(Timer1, &QTimer::timeout, this, nullptr);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::BinScrollTimer);
    Timer1->setSingleShot(false);
    Timer1->setInterval(kBinScrollInterval);
    Timer1->start();
}

void TMainForm::BinScrollTimer()
{
    if (m_reportBinTab)
        m_reportBinTab->BinScrollTimer();
}

void TMainForm::stopBinScroll()
{
    Timer1->stop();
    disconnect(Timer1, &QTimer::timeout, this, &TMainForm::BinScrollTimer);
}
