// Series and coins through the clipboard: the tree's "Copy to clipboard" and "Paste from
// clipboard", and the coin grid's "Copy selection". The block is the program's own clipboard
// type; the work is done in collection/clipboard_transfer.
#include "frame/main_form.h"

#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/clipboard_transfer.h"
#include "collection/price_lists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

ClipboardWords clipboardWords(const TMainForm &form)
{
    const auto quote = [&form](const char *key, const char *english) {
        return form.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    ClipboardWords words;
    words.folder = quote("Folder", "folder");
    words.coin = quote("Coin", "coin");
    words.andWord = quote("And", "and");
    words.copied = quote("Where copied", "were copied to the clipboard.");
    words.pasted = quote("Pasted from", "pasted from clipboard.");
    return words;
}

void putOnClipboard(const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(QVClipBoardFormat), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

void TMainForm::createCoinGridMenu()
{
    CoinGridMenu = new QMenu(this);
    CoinGridMenu->setObjectName(QStringLiteral("CoinGridMenu"));
    MA_CopyCoinGrid = new QAction(CoinGridMenu);
    MA_CopyCoinGrid->setObjectName(QStringLiteral("MA_CopyCoinGrid"));
    CoinGridMenu->addAction(MA_CopyCoinGrid);
    connect(MA_CopyCoinGrid, &QAction::triggered, this, &TMainForm::MA_CopyCoinGridExecute);
    connect(CopyNode, &QAction::triggered, this, &TMainForm::CopyNodeExecute);
    connect(PasteNode, &QAction::triggered, this, &TMainForm::PasteNodeExecute);
}

void TMainForm::applyClipboardTexts()
{
    if (MA_CopyCoinGrid)
        MA_CopyCoinGrid->setText(
            Translate(QStringLiteral("Action"), QStringLiteral("Copy selection"), QStringLiteral("Copy selection")));
}

void TMainForm::openCoinGridMenu(const QPoint &globalPos)
{
    if (CoinGridMenu)
        CoinGridMenu->popup(globalPos);
}

void TMainForm::CopyNodeExecute()
{
    SeriesNode *node = DragNode ? DragNode : selectedSeries();
    if (!node)
        return;
    QList<SeriesNode *> folders;
    QList<const tCoinInfo *> coins;
    CollectSubtree(m_data, node, folders, coins);
    putOnClipboard(CopyListstoClipBoard(folders, coins));
    ShowEpicMessage(copyMessage(folders.size(), coins.size(), clipboardWords(*this)),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                    QString(), false, false, 0);
}

void TMainForm::MA_CopyCoinGridExecute()
{
    if (m_data.CurrCoinList.isEmpty())
        return;
    const int row = CoinGrid ? CoinGrid->currentIndex().row() : -1;
    const tCoinInfo *current = row >= 0 && row < m_data.CurrCoinList.size() ? m_data.CurrCoinList[row] : nullptr;
    const QList<const tCoinInfo *> coins = gridCopySelection(m_data.CurrCoinList, current);
    if (coins.isEmpty())
        return;
    putOnClipboard(CopyListstoClipBoard({}, coins));
}

void TMainForm::PasteNodeExecute()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(QVClipBoardFormat);
    const QString ok = Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK"));
    ClipBlock block;
    if (mime && mime->hasFormat(type)) {
        // Read and checked whole before anything changes: a damaged block changes nothing.
        if (!readClipBlock(mime->data(type), block)) {
            ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("Clipboard unreadable"),
                                      QStringLiteral("The clipboard data could not be read. Nothing was pasted.")),
                            ok, QString(), QString(), false, false, 0);
            return;
        }
    }
    SeriesNode *selected = selectedSeries();
    PastePlan plan = planPaste(m_data, std::move(block), selected, m_settings.ReuseItems);
    const PasteResult result = applyPaste(m_data, std::move(plan), [this](SeriesNode *parent, const QString &text) {
        return m_seriesModel ? m_seriesModel->addSeries(parent, text) : m_data.Tree.addNode(parent, text);
    });
    if (m_seriesModel)
        m_seriesModel->picturesChanged();
    const FileNotices notices = LoadPricesFromFile(m_data);
    seriesPricesChanged();
    SortCoins();
    if (selected && TreeView1 && m_seriesModel)
        TreeView1->expand(m_seriesModel->indexOf(selected));
    SetMainCaption();
    if (!result.addedFolders.isEmpty())
        SetupFavorites();
    ShowEpicMessage(pasteMessage(result.folderCount, result.coinCount, clipboardWords(*this)), ok, QString(),
                    QString(), false, false, 0);
    showNotices(notices);
}
