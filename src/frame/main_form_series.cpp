// The series tree on the series page: selecting a series for every page, the tree's context
// menu, opening and closing branches, and moving a series by dragging it.
#include "frame/main_form.h"

#include "catalogue/series_selection.h"
#include "catalogue/series_tree_logic.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/clipboard_transfer.h"
#include "collection/series_pictures.h"
#include "frame/event_hook.h"
#include "frame/frame_pictures.h"
#include "frame/menu_label.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QScreen>
#include <QTimer>
#include <QBoxLayout>

namespace {

constexpr int kTreeScrollInterval = 250;

// Above 800 pixels the title starts its search at 18 points; on narrower screens it starts at 12.
constexpr int kWideTitlePoints = 18; // the selection title on screens wider than 800 pixels
constexpr int kNarrowTitlePoints = 12;
// The floor of the search in FitSelectedLabel, however long the title is.
constexpr int kSmallestTitlePoints = 8;

SeriesNode *nodeOf(const QModelIndex &index)
{
    return SeriesTreeModel::nodeAt(index);
}

} // namespace

// Each row is one step of making a series current, in the order they must run. Pages built
// later put their step in its place below; the comments mark where each one goes.
const std::vector<TMainForm::SeriesChangeStep> &TMainForm::seriesChangeSteps()
{
    // Built once on first use and shared by every call; the order of the rows is the order
    // TreeView1Change runs them in.
    static const std::vector<SeriesChangeStep> steps = {
        {"asking price", &TMainForm::resetAskingPrice, EveryChange},
        {"selection title", &TMainForm::showSelectionTitle, FullChange | NeedsNode},
        {"grade list", &TMainForm::fillGradeList, FullChange | NeedsNode},
        {"price grid rows", &TMainForm::setPriceGridRowCount, FullChange | NeedsNode},
        {"view size button", &TMainForm::updateViewSizeButton, FullChange},
        {"series pictures", &TMainForm::showSeriesPictures, FullChange},
        {"image captions", &TMainForm::showSeriesImageCaptions, FullChange},
        {"favourite box", &TMainForm::showFavoriteBox, FullChange},
        {"series text", &TMainForm::showSeriesText, FullChange},
        {"statistics", &TMainForm::refreshStatistics, FullChange},
        {"price list", &TMainForm::fillSeriesPrices, FullChange},
        {"varieties written", &TMainForm::saveVarietiesForSeriesChange, FullChange},
        {"pages", &TMainForm::showSeriesPages, FullChange},
        {"varieties page", &TMainForm::loadVarietiesForSeriesChange, FullChange},
        {"theme checks", &TMainForm::refreshThemeChecks, FullChange},
        // the coin editor's comment label (coin editor)
        {"status bar", &TMainForm::placeSeriesStatusBar, EveryChange},
        {"pricing page", &TMainForm::showSeriesPricing, EveryChange},
        {"price disclaimer", &TMainForm::hidePriceDisclaimer, EveryChange},
        {"coin list", &TMainForm::showSeriesCoins, FullChange},
        {"ebook list", &TMainForm::SetUpBookList, FullChange},
        {"series page layout", &TMainForm::layOutSeriesPage, FullChange},
        {"coin thumbnails", &TMainForm::showCoinThumbnails, FullChange},
    };
    return steps;
}

void TMainForm::TreeView1Change(SeriesNode *Node, bool fullSteps)
{
    // With fullSteps false only the EveryChange rows run: a call with a null node and fullSteps
    // false runs the asking price, status bar, pricing page and price disclaimer steps and nothing
    // else.
    for (const SeriesChangeStep &step : seriesChangeSteps()) {
        if ((step.flags & FullChange) && !fullSteps)
            continue;
        // NeedsNode steps dereference the node, so they are skipped when no series is selected.
        if ((step.flags & NeedsNode) && !Node)
            continue;
        (this->*step.run)(Node);
    }
}

void TMainForm::resetAskingPrice(SeriesNode *)
{
    AskingPrice = true;
}

void TMainForm::showSelectionTitle(SeriesNode *node)
{
    FitSelectedLabel(node->text);
}

void TMainForm::fillGradeList(SeriesNode *node)
{
    fillCurrGradeList(m_data, node->info);
}

void TMainForm::fillSeriesPrices(SeriesNode *node)
{
    // The price grid's column is reset on every full change, with or without a node.
    LastColumn = 0;
    // This step lacks NeedsNode, so a null node must be handled here: the price list is emptied
    // instead of filled.
    if (node)
        fillCurrPriceList(m_data, node->info.CoinType);
    else
        m_data.CurrPriceList.clear();
}

void TMainForm::showSeriesPages(SeriesNode *node)
{
    selectSeries(node);
}

void TMainForm::placeSeriesStatusBar(SeriesNode *)
{
    SetHelpPos();
}

void TMainForm::FitSelectedLabel(const QString &text)
{
    // The tree's language client can call this before createSeriesTree has made the label.
    if (!SelectedLabel)
        return;
    // A window not yet on a screen measures against the primary screen; with neither, the narrow
    // start size is used.
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int start = shown && shown->size().width() > 800 ? kWideTitlePoints : kNarrowTitlePoints;
    const QSize room = SelectedLabel->contentsRect().size();
    QFont font = SelectedLabel->font();
    // Each candidate size is tried by setting it on a copy of the label's font and checking the
    // text's width and the line height against the label's contents rect.
    const int points = largestFittingSize(start, kSmallestTitlePoints, [&](int size) {
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    });
    font.setPointSize(points);
    SelectedLabel->setFont(font);
    SelectedLabel->setText(text);
}

// --- Creating the tree

void TMainForm::createSeriesTree()
{
    auto *place = new QVBoxLayout(TreePanel);
    place->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new SeriesTreeView(TreePanel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setPictures([](int index) { return mainPicture(index); });
    TreeView1->setScreenFactor(Scale1, Scale2);
    TreeView1->setShowButtons(m_settings.showBoxes);
    // The model reads the form's data directly, so the tree shows whatever m_data.Tree holds.
    m_seriesModel = new SeriesTreeModel(m_data, TreeView1);
    TreeView1->setModel(m_seriesModel);
    place->addWidget(TreeView1);

    // Selection moves, by click, keyboard or selectTreeNode, all arrive at treeCurrentChanged,
    // which drives TreeView1Change.
    connect(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainForm::treeCurrentChanged);
    connect(TreeView1, &QTreeView::expanded, this, &TMainForm::TreeView1Expanded);
    connect(TreeView1, &QTreeView::collapsed, this, &TMainForm::TreeView1Collapsed);
    connect(TreeView1, &QTreeView::doubleClicked, this, &TMainForm::TreeView1DblClick);
    connect(TreeView1, &SeriesTreeView::seriesDragEnded, this, &TMainForm::TreeView1EndDrag);
    // Presses go to TreeView1MouseDown first; a true return means the press was used for the menu
    // or a drag.
    TreeView1->setPressHandler(
        [this](QMouseEvent *event, const QModelIndex &index) { return TreeView1MouseDown(event, nodeOf(index)); });

    // The option commands flip the settings; the tree follows right after them.
    connect(MA_ShowBoxes, &QAction::triggered, this, &TMainForm::seriesButtonsSwitched);
    // MA_AltSet switches the picture set, after which every series picture is chosen again.
    connect(MA_AltSet, &QAction::triggered, this, &TMainForm::seriesPicturesSwitched);
    connect(MA_ExpandAll, &QAction::triggered, this, &TMainForm::MA_ExpandAllExecute);
    connect(MA_CollapseAll, &QAction::triggered, this, &TMainForm::MA_CollapseAllExecute);

    // The selection title shares the row of the menu labels.
    SelectedLabel = new QLabel(MenuFileLabel->parentWidget());
    SelectedLabel->setObjectName(QStringLiteral("SelectedLabel"));
    SelectedLabel->setAlignment(Qt::AlignCenter);
    // An ignored horizontal policy lets the title shrink with the row instead of widening the
    // window to fit long names.
    SelectedLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    SelectedLabel->setFixedHeight(scaled(24));
    SelectedLabel->setContentsMargins(scaled(8), 0, scaled(8), 0);
    // Inserted before the row's last item, so the title sits between the menu labels and whatever
    // closes the row; without a box layout the label stays unplaced.
    if (auto *row = qobject_cast<QBoxLayout *>(MenuFileLabel->parentWidget()->layout()))
        row->insertWidget(row->count() - 1, SelectedLabel, 1);
    // The first collection is shown before the window is laid out, when the title has no room
    // yet; it is fitted again whenever its room changes.
    onResize(SelectedLabel, [this] { FitSelectedLabel(SelectedLabel->text()); });

    createSeriesTreeMenu();
    language().addClient(TreeView1, [this] {
        applySeriesTreeTexts();
        if (SeriesNode *node = selectedSeries())
            FitSelectedLabel(node->text);
    });
    // Called once here as well, because the language client only runs on later language changes.
    applySeriesTreeTexts();
}

void TMainForm::createSeriesTreeMenu()
{
    // DragNode is set by the right press before this menu pops up, so every command here acts on
    // the pressed series.
    mRightMenu = new QMenu(this);
    mRightMenu->setObjectName(QStringLiteral("mRightMenu"));
    const auto item = [this](QMenu *menu, const char *name) {
        auto *action = new QAction(menu);
        action->setObjectName(QString::fromLatin1(name));
        menu->addAction(action);
        return action;
    };
    // Each command acts on DragNode; their handlers belong to the series operations.
    ActionProperties = item(mRightMenu, "ActionProperties");
    AddSubNode = item(mRightMenu, "AddSubNode");
    // The sort commands live in a submenu so the whole group can be disabled at once.
    SortSubseries1 = mRightMenu->addMenu(QString());
    SortSubseries1->setObjectName(QStringLiteral("SortSubseries1"));
    MASort = item(SortSubseries1, "MASort");
    MASortByDate = item(SortSubseries1, "MASortByDate");
    MA_SetupEbook = item(mRightMenu, "MA_SetupEbook");
    DeleteNode = item(mRightMenu, "DeleteNode");
    EmptyNode = item(mRightMenu, "EmptyNode");
    CopyNode = item(mRightMenu, "CopyNode");
    PasteNode = item(mRightMenu, "PasteNode");
    SelectObverseImage = item(mRightMenu, "SelectObverseImage");
    SelectReverseImage = item(mRightMenu, "SelectReverseImage");
    connect(MA_SetupEbook, &QAction::triggered, this, &TMainForm::MA_SetupEbookExecute);
    connectSeriesOperations();
    // Both image commands share one handler, which tells the sides apart by the action passed in.
    connect(SelectObverseImage, &QAction::triggered, this, [this] { SelectObverseImage1Click(SelectObverseImage); });
    connect(SelectReverseImage, &QAction::triggered, this, [this] { SelectObverseImage1Click(SelectReverseImage); });
    // The coin grid's menu is made right after the tree's one.
    createCoinGridMenu();
    // aboutToShow fires after TreeView1MouseDown has set its enabled states, so mRightMenuPopup
    // has the last word on the sort submenu.
    connect(mRightMenu, &QMenu::aboutToShow, this, &TMainForm::mRightMenuPopup);
}

void TMainForm::applySeriesTreeTexts()
{
    const auto action = [this](const char *key, const char *english) {
        return Translate(QStringLiteral("Action"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    ActionProperties->setText(action("Properties", "Properties"));
    AddSubNode->setText(action("Add series", "Add a new series"));
    SortSubseries1->setTitle(action("Sort subseries", "Sort subseries"));
    MASort->setText(action("Sort alpha", "Sort subseries alphabetically"));
    MASortByDate->setText(action("Sort date", "Sort subseries by date"));
    MA_SetupEbook->setText(action("Edit eBook", "Edit eBook"));
    DeleteNode->setText(action("Delete series", "Delete this series"));
    EmptyNode->setText(action("Empty series", "Empty this series"));
    CopyNode->setText(action("Copy series", "Copy to clipboard"));
    PasteNode->setText(action("Paste series", "Paste from clipboard"));
    SelectObverseImage->setText(action("Select obverse", "Select obverse image"));
    SelectReverseImage->setText(action("Select reverse", "Select reverse image"));
    // The clipboard commands' texts are applied along with the tree's own.
    applyClipboardTexts();
}

// --- The collection replaced, prices reloaded

void TMainForm::collectionAboutToBeReplaced()
{
    // The flag stays set until collectionReplaced, which must follow each call of this.
    m_replacingCollection = true;
    ++m_recordsLeaving;
    // Nothing of the old tree or its coins may be touched again: the drag, DragNode, the
    // selection and every index, the shown coin. The views paint nothing until the new
    // collection is in (a status text shown meanwhile repaints the window).
    if (TreeView1) {
        // A drag still running would drop onto nodes about to be freed, so it is ended with an
        // invalid target, which finds no node and only stops the scroll timer.
        if (TreeView1->isDraggingSeries())
            TreeView1EndDrag(QModelIndex());
        TreeView1->setUpdatesEnabled(false);
        {
            // Clearing the selection quietly keeps treeCurrentChanged from running the series
            // steps on the old tree.
            const QSignalBlocker quiet(TreeView1->selectionModel());
            TreeView1->selectionModel()->clear();
        }
    }
    DragNode = nullptr;
    m_selectedSeries = nullptr;
    m_shownCoin = nullptr;
    if (m_coinModel) {
        CoinGrid->setUpdatesEnabled(false);
        {
            const QSignalBlocker quiet(CoinGrid->selectionModel());
            CoinGrid->selectionModel()->clear();
        }
        // beginListChange is paired with endListChange in collectionReplaced; the list is emptied
        // between them so the grid never reads freed coins.
        m_coinModel->beginListChange();
        m_data.CurrCoinList.clear();
    }
}

void TMainForm::collectionReplaced()
{
    if (m_coinModel) {
        // Closes the list change opened in collectionAboutToBeReplaced before painting is allowed
        // again.
        m_coinModel->endListChange();
        CoinGrid->setUpdatesEnabled(true);
    }
    if (TreeView1)
        TreeView1->setUpdatesEnabled(true);
    m_replacingCollection = false;
    // The coin undo list went with the collection it referred to.
    updateCoinUndoButton();
}

void TMainForm::resetSeriesTree()
{
    // The tree is created lazily the first time a collection is shown.
    if (!TreeView1)
        createSeriesTree();
    // The first node is marked open before restoring, so the top level always shows.
    if (SeriesNode *first = m_data.Tree.firstNode())
        first->expanded = true;
    restoreExpandedSeries();
    // Selecting the first node runs the series steps for the new collection.
    selectTreeNode(m_data.Tree.firstNode());
}

void TMainForm::restoreExpandedSeries()
{
    // Pre-order visits parents before children, so a parent is opened before its open children
    // are.
    m_data.Tree.forEachPreOrder([this](SeriesNode *node) {
        if (node->expanded && node->hasChildren())
            TreeView1->expand(m_seriesModel->indexOf(node));
    });
    // Opened rows need a repaint once all expansions are done.
    TreeView1->viewport()->update();
}

void TMainForm::seriesPricesChanged()
{
    if (!m_seriesModel)
        return;
    // The model is told first so the tree's rows show the new prices before the series steps run
    // again for the same series.
    m_seriesModel->pricesChanged();
    TreeView1Change(selectedSeries());
}

void TMainForm::selectTreeNode(SeriesNode *node)
{
    // Without a tree the steps run directly for the node.
    if (!TreeView1) {
        TreeView1Change(node);
        return;
    }
    const QModelIndex index = m_seriesModel->indexOf(node);
    // setCurrentIndex would raise no currentChanged for an index already current or invalid, so
    // the steps are run here instead.
    if (!index.isValid() || index == TreeView1->currentIndex()) {
        TreeView1Change(node);
        return;
    }
    // Otherwise setting the index fires treeCurrentChanged, which runs the steps once.
    TreeView1->setCurrentIndex(index);
    TreeView1->scrollTo(index);
}

void TMainForm::treeCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    SeriesNode *node = nodeOf(current);
    // Auto expand: the new series opens, the one left closes unless it holds the new one.
    if (m_settings.autoExpand && node) {
        SeriesNode *left = nodeOf(previous);
        // The root is never closed, and a series left for one of its own descendants stays open.
        if (left && left->parent() && !left->isAncestorOf(node))
            TreeView1->collapse(previous);
        if (node->hasChildren())
            TreeView1->expand(current);
    }
    TreeView1Change(node);
}

// --- Branches and options

// The tree repaints the rows it opens or closes, so the new picture needs no notice of its
// own; a whole branch opening would otherwise lay the tree out once per folder.
void TMainForm::TreeView1Expanded(const QModelIndex &index)
{
    // A row with no node behind it is ignored.
    SeriesNode *node = nodeOf(index);
    if (!node)
        return;
    // The flag is what restoreExpandedSeries reads to reopen the branch later.
    node->expanded = true;
    // Only non-root nodes get their picture chosen again here.
    if (node->parent())
        setSeriesPicture(*node, m_data.Alternate);
}

void TMainForm::TreeView1Collapsed(const QModelIndex &index)
{
    SeriesNode *node = nodeOf(index);
    if (!node)
        return;
    node->expanded = false;
    if (node->parent())
        setSeriesPicture(*node, m_data.Alternate);
}

void TMainForm::MA_ExpandAllExecute()
{
    // Acts on the selected series, not on the one last right-clicked.
    SeriesNode *node = selectedSeries();
    if (!TreeView1 || !node)
        return;
    // The big image panel stands in the tree's place, so it is closed before the tree is worked
    // on.
    BigImageDown();
    // Painting of the whole form is held during the recursive expansion and switched back on
    // afterwards.
    setUpdatesEnabled(false);
    const QModelIndex index = m_seriesModel->indexOf(node);
    TreeView1->expandRecursively(index);
    TreeView1->scrollTo(index);
    setUpdatesEnabled(true);
}

void TMainForm::MA_CollapseAllExecute()
{
    SeriesNode *node = selectedSeries();
    if (!TreeView1 || !node)
        return;
    BigImageDown();
    setUpdatesEnabled(false);
    const QModelIndex index = m_seriesModel->indexOf(node);
    // collapseBranch closes the series and everything below it.
    TreeView1->collapseBranch(index);
    // The root always shows its first level.
    if (!node->parent())
        TreeView1->expand(index);
    TreeView1->scrollTo(index);
    setUpdatesEnabled(true);
}

void TMainForm::seriesButtonsSwitched()
{
    // The setting has already been flipped by the action; the tree only follows it.
    TreeView1->setShowButtons(m_settings.showBoxes);
}

void TMainForm::seriesPicturesSwitched()
{
    // Every series picture is chosen again for the current alternate set, then the model repaints
    // them.
    setAllSeriesPictures(m_data.Tree, m_data.Alternate);
    m_seriesModel->picturesChanged();
}

void TMainForm::TreeView1DblClick()
{
    SeriesNode *node = selectedSeries();
    // Only a leaf series opens the coins page, and only when that page is shown at all.
    if (!node || node->hasChildren() || !isPageVisible(CoinsSheet))
        return;
    setActivePage(CoinsSheet);
    // The page change handler runs by hand so the coins page fills as if the tab had been clicked.
    PageControl1Change();
}

// --- Context menu and dragging

bool TMainForm::TreeView1MouseDown(QMouseEvent *event, SeriesNode *node)
{
    // A right press is always consumed; on empty space it shows no menu.
    if (event->button() == Qt::RightButton) {
        if (!node)
            return true;
        DragNode = node;
        selectTreeNode(node);
        // The root cannot be deleted.
        DeleteNode->setEnabled(node->parent() != nullptr);
        const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
        // Paste is offered only when the clipboard holds data in the program's own format.
        PasteNode->setEnabled(clipboard && clipboard->hasFormat(QString::fromLatin1(QVClipBoardFormat)));
        // Provisional: mRightMenuPopup, run as the menu shows, tightens this to two or more
        // subseries.
        SortSubseries1->setEnabled(node->hasChildren());
        // The menu opens at the bottom left of the row's text, not at the mouse.
        const QRect text = TreeView1->textRect(m_seriesModel->indexOf(node));
        mRightMenu->popup(TreeView1->viewport()->mapToGlobal(text.bottomLeft()));
        return true;
    }
    // Any one of Shift, Alt or Ctrl with a left press starts a move.
    const Qt::KeyboardModifiers moving = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    // Only the already selected series can be dragged; a modified press on any other row goes on
    // to the tree's normal handling.
    if (event->button() == Qt::LeftButton && (event->modifiers() & moving) && node && node == selectedSeries()) {
        DragNode = node;
        TreeView1->beginSeriesDrag(m_seriesModel->indexOf(node),
                                   [this](const QModelIndex &target) { return TreeView1DragOver(nodeOf(target)); });
        // The scroll timer runs for the length of the drag and is stopped in TreeView1EndDrag.
        aimTimer1AtTreeScroll();
        return true;
    }
    return false;
}

void TMainForm::mRightMenuPopup()
{
    const SeriesNode *node = selectedSeries();
    // Sorting needs at least two subseries.
    SortSubseries1->setEnabled(node && node->childCount() > 1);
}

bool TMainForm::TreeView1DragOver(const SeriesNode *target) const
{
    // Both the hover feedback and the final drop use this same test against DragNode.
    return canDropSeries(DragNode, target);
}

void TMainForm::aimTimer1AtTreeScroll()
{
    // Timer1 serves whichever drag started last; the start-up tick is long past.
    disconnect(Timer1, &QTimer::timeout, this, nullptr);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::TreeScrollTimer);
    // Repeats every 250 ms so holding the pointer near the edge keeps scrolling the tree.
    Timer1->setSingleShot(false);
    Timer1->setInterval(kTreeScrollInterval);
    Timer1->start();
}

void TMainForm::TreeScrollTimer()
{
    TreeView1->scrollDuringDrag();
}

void TMainForm::TreeView1EndDrag(const QModelIndex &target)
{
    // The timer is stopped before any early return, so a cancelled or refused drop also ends the
    // scrolling.
    Timer1->stop();
    disconnect(Timer1, &QTimer::timeout, this, &TMainForm::TreeScrollTimer);

    SeriesNode *to = nodeOf(target);
    SeriesNode *dragged = DragNode;
    // A drop onto a series of the same coin type as the dragged one, or onto a target the drag
    // test refuses, does nothing.
    if (!to || !dragged || !TreeView1DragOver(to) || to->info.CoinType == dragged->info.CoinType)
        return;

    // Under is the default when the target needs no question.
    DropPlace place = DropPlace::Under;
    if (dropNeedsQuestion(*to)) {
        const auto quote = [this](const char *key, const char *english) {
            return Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
        };
        const QString question = quote("Add node query 1", "Do you want") + QStringLiteral(" \"") + dragged->text +
                                 QStringLiteral("\" ") +
                                 quote("Add node query 2", "to appear BEFORE, AFTER, or as a sub-type UNDER") +
                                 QStringLiteral(" \"") + to->text + QLatin1Char('"') + quote("Add node query 3", "?");
        // The three answers are mapped below: 129 drops Before, 130 After, 131 keeps Under, and
        // any other answer cancels the move.
        const int answer = ShowEpicMessage(question, quote("Add node pick 1", "Before"), quote("Add node pick 2", "After"),
                                           quote("Add node pick 3", "Under"), true, false, 0);
        if (answer == 129)
            place = DropPlace::Before;
        else if (answer == 130)
            place = DropPlace::After;
        else if (answer != 131)
            return;
    }

    // The old parent is read before the move, as the move gives dragged a new parent.
    SeriesNode *oldParent = dragged->parent();
    TreeView1->setUpdatesEnabled(false);
    const bool moved = m_seriesModel->moveSeries(dragged, to, place);
    // A parent left with no children is closed so no empty branch shows open.
    if (moved && oldParent && !oldParent->hasChildren())
        TreeView1->collapse(m_seriesModel->indexOf(oldParent));
    TreeView1->setUpdatesEnabled(true);
    // A refused move leaves the collection unmarked.
    if (!moved)
        return;
    m_data.DataModified = true;
    SetMainCaption();
    // The tree scrolls to where the series now sits.
    TreeView1->scrollTo(m_seriesModel->indexOf(dragged));
}
