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
    // A large branch is gathered and written in turns; stopped, the clipboard keeps what it held.
    const QString copying = Translate(QStringLiteral("Quote"), QStringLiteral("Copying"), QStringLiteral("Copying"));
    SubtreeCollector collector(m_data, node);
    if (!runInTurns([&collector](const QDeadlineTimer &deadline) { return collector.collectUntil(deadline); },
                    [&collector] { return collector.percentDone() / 4; }, copying))
        return;
    const qsizetype folders = collector.folders().size();
    const qsizetype coins = collector.coins().size();
    ClipBlockWriter writer(std::move(collector.folders()), std::move(collector.coins()));
    if (!runInTurns([&writer](const QDeadlineTimer &deadline) { return writer.writeUntil(deadline); },
                    [&writer] { return 25 + writer.percentDone() * 3 / 4; }, copying))
        return;
    putOnClipboard(writer.takeBytes());
    ShowEpicMessage(copyMessage(folders, coins, clipboardWords(*this)),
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

std::optional<TMainForm::ClipCounts> TMainForm::PasteClipBoard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(QVClipBoardFormat);
    const QByteArray bytes = mime && mime->hasFormat(type) ? mime->data(type) : QByteArray();
    const QString pasting = Translate(QStringLiteral("Quote"), QStringLiteral("Pasting"), QStringLiteral("Pasting"));
    // Read and planned whole, in turns, before anything changes: a damaged block or Escape
    // leaves the collection as it was. Applying the plan is one step.
    ClipBlock block;
    if (!bytes.isEmpty()) {
        ClipBlockReader reader(bytes);
        if (!runInTurns([&reader](const QDeadlineTimer &deadline) { return reader.readUntil(deadline); },
                        [&reader] { return reader.percentDone() / 2; }, pasting))
            return std::nullopt;
        if (!reader.ok()) {
            ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("Clipboard unreadable"),
                                      QStringLiteral("The clipboard data could not be read. Nothing was pasted.")),
                            Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                            QString(), false, false, 0);
            return std::nullopt;
        }
        block = std::move(reader.block());
    }
    PastePlanner planner(m_data, std::move(block), selectedSeries(), m_settings.ReuseItems);
    if (!runInTurns([&planner](const QDeadlineTimer &deadline) { return planner.planUntil(deadline); },
                    [&planner] { return 50 + planner.percentDone() / 2; }, pasting))
        return std::nullopt;
    const PasteResult result = applyPaste(m_data, planner.takePlan(), [this](SeriesNode *parent, const QString &text) {
        return m_seriesModel ? m_seriesModel->addSeries(parent, text) : m_data.Tree.addNode(parent, text);
    });
    if (m_seriesModel)
        m_seriesModel->picturesChanged();
    if (!result.addedFolders.isEmpty())
        SetupFavorites();
    return ClipCounts{result.folderCount, result.coinCount};
}

void TMainForm::PasteNodeExecute()
{
    SeriesNode *selected = selectedSeries();
    const std::optional<ClipCounts> counts = PasteClipBoard();
    if (!counts)
        return;
    const FileNotices notices = LoadPricesFromFile(m_data);
    seriesPricesChanged();
    SortCoins();
    if (selected && TreeView1 && m_seriesModel)
        TreeView1->expand(m_seriesModel->indexOf(selected));
    SetMainCaption();
    ShowEpicMessage(pasteMessage(counts->folders, counts->coins, clipboardWords(*this)),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(), QString(),
                    false, false, 0);
    showNotices(notices);
}
