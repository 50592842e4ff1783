// The Find menu: a coin by its item number, a text among the series names or the coins'
// descriptions, and the repeat of the last text search (F3).
#include "frame/main_form.h"

#include "catalogue/find.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/find_forms.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "output/ui/images_page.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

FindDialogBase::TranslateText findTranslator(const TMainForm &form)
{
    return [&form](const char *section, const char *key, const char *english) {
        return form.Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
    };
}

} // namespace

void TMainForm::MA_FindCoinExecute()
{
    const auto find = [this](qint32 N) {
        // A changed picture on the images page is offered for saving first; kept, the command
        // ends there.
        if (PageControl1->currentWidget() == TabSheet7 && imagesPage && !imagesPage->TabControl1Changing())
            return true;
        return findCoinByNumber(N);
    };
    TFindForm form(findTranslator(*this), double(Scale1) / Scale2, find, this);
    form.exec();
}

bool TMainForm::findCoinByNumber(qint32 N)
{
    tCoinInfo *coin = findCoinByItemNumber(m_data, N);
    if (!coin || !coin->Folder) {
        ShowEpicMessage(Translate(QStringLiteral("Item"), QStringLiteral("Not found"),
                                  QStringLiteral("There is no entry with an item number of")) +
                            QLatin1Char(' ') + QString::number(N) + QLatin1Char('.'),
                        Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                        QString(), false, false, 0);
        return false;
    }
    // The tree, the pages and the grid change together: they are drawn once, at the end.
    setUpdatesEnabled(false);
    const auto drawAgain = qScopeGuard([this] { setUpdatesEnabled(true); });
    showCoinOnCoinsPage(coin);
    return true;
}

void TMainForm::showCoinOnCoinsPage(tCoinInfo *coin)
{
    if (!coin || !coin->Folder)
        return;
    setActivePage(CoinsSheet);
    selectTreeNode(coin->Folder);
    PageControl1Change();
    if (!CoinGrid)
        return;
    int row = m_coinModel->rowOf(coin);
    if (row < 0) {
        // Hidden by the view boxes: shown as an extra last row.
        m_coinModel->beginListChange();
        m_data.CurrCoinList.append(coin);
        m_coinModel->endListChange();
        row = int(m_data.CurrCoinList.size()) - 1;
        showCoinListState(true);
    }
    moveCoinGridRow(row);
    LastCoinGridRow = row;
    CoinGridClick();
}

void TMainForm::MA_FindTextExecute()
{
    TFindTextForm form(findTranslator(*this), double(Scale1) / Scale2, DefaultFindText, DefaultFindType,
                       [this](const QString &text, int type) {
                           DefaultFindText = text;
                           DefaultFindType = type;
                           DefaultFindStart = 1;
                           return FindText(false);
                       },
                       this);
    form.exec();
}

void TMainForm::SearchTextExecute()
{
    if (!SearchTextInProgress)
        FindText(true);
}

bool TMainForm::FindText(bool continueMode)
{
    const SearchInProgressGuard running(SearchTextInProgress);
    if (running.refused())
        return false;

    TextFindRequest request;
    request.text = DefaultFindText;
    request.type = DefaultFindType;
    request.fromSelection = DefaultFindStart != 0 || continueMode;
    request.selected = selectedSeries();
    request.shownCoin = m_data.CurrCoinList.isEmpty() ? nullptr : currentCoin();
    request.locale = QLocale();
    BigImageDown();
    // A large collection is searched in turns: the status bar shows how far the search has
    // come, and Escape stops it with the selection left as it was.
    TextFinder finder(m_data, request);
    const bool ended = runInTurns([&finder](const QDeadlineTimer &deadline) { return finder.searchUntil(deadline); },
                                  [&finder] { return finder.percentDone(); },
                                  Translate(QStringLiteral("Find"), QStringLiteral("Searching"), QStringLiteral("Searching")));
    if (!ended)
        return false;
    const TextFindResult &found = finder.result();

    if (!found.node) {
        const QString where = request.type == FindSeriesNames
                                  ? Translate(QStringLiteral("Find"), QStringLiteral("Folder names"),
                                              QStringLiteral("in any of the folder names."))
                                  : Translate(QStringLiteral("Find"), QStringLiteral("Descriptions"),
                                              QStringLiteral("in any coin descriptions."));
        ShowEpicMessage(Translate(QStringLiteral("Find"), QStringLiteral("Not found"),
                                  QStringLiteral("The text you entered was not found")) +
                            QLatin1Char(' ') + where,
                        Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                        QString(), false, false, 0);
        return false;
    }
    if (found.coin) {
        showFoundCoin(found.node, found.coin);
    } else {
        selectTreeNode(found.node);
        if (TreeView1)
            TreeView1->scrollTo(m_seriesModel->indexOf(found.node));
    }
    return true;
}

void TMainForm::showFoundCoin(SeriesNode *node, tCoinInfo *coin)
{
    selectTreeNode(node);
    BuildDateMintBoxList(false);
    setActivePage(CoinsSheet);
    PageControl1Change();
    if (!CoinGrid)
        return;
    // The coin is shown in its place in the sort order, whatever the view boxes say.
    sortCoinsKeepingRow(coin, false);
    showCoinListState(!m_data.CurrCoinList.isEmpty());
    const int row = m_coinModel->rowOf(coin);
    moveCoinGridRow(row);
    LastCoinGridRow = row;
    CoinGridClick();
}
