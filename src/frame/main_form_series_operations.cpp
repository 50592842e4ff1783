// The series operations of the tree's context menu: the series-properties dialog for adding and
// editing a series, deleting or emptying a series, and sorting its sub-series. Each handler asks
// its questions first; from the first change to the end it asks nothing and runs no events, so
// an auto-save never sees half an operation.
#include "frame/main_form.h"

#include "catalogue/series_properties.h"
#include "catalogue/series_removal.h"
#include "catalogue/series_sort.h"
#include "catalogue/ui/coin_list_model.h"
#include "catalogue/ui/pricing_page.h"
#include "catalogue/ui/series_properties_form.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/price_lists.h"
#include "frame/epic_message_seam.h"

#include <QCollator>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

QString quoteText(const TMainForm &form, const char *key, const char *english)
{
    return form.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromUtf8(english));
}

} // namespace

void TMainForm::createNewFolderForm()
{
    m_newFolderForm = new TNewFolder_Form(double(Scale1) / Scale2, this);
    const auto texts = [this] {
        m_newFolderForm->applyTexts([this](const char *section, const char *key, const char *english) {
            return Translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromLatin1(english));
        });
    };
    language().addClient(m_newFolderForm, texts);
    texts();
}

void TMainForm::connectSeriesOperations()
{
    connect(ActionProperties, &QAction::triggered, this, [this] { ActionPropertiesExecute(ActionProperties); });
    connect(AddSubNode, &QAction::triggered, this, [this] { ActionPropertiesExecute(AddSubNode); });
    connect(DeleteNode, &QAction::triggered, this, [this] { DeleteNodeExecute(DeleteNode); });
    connect(EmptyNode, &QAction::triggered, this, [this] { DeleteNodeExecute(EmptyNode); });
    connect(MASort, &QAction::triggered, this, [this] { MASortExecute(MASort); });
    connect(MASortByDate, &QAction::triggered, this, [this] { MASortExecute(MASortByDate); });
}

// --- Adding a series, editing its properties

void TMainForm::ActionPropertiesExecute(QObject *Sender)
{
    SeriesNode *node = DragNode;
    if (!node || !m_newFolderForm || !m_seriesModel)
        return;
    const bool adding = Sender == AddSubNode;
    TNewFolder_Form &form = *m_newFolderForm;
    if (adding)
        form.prepareAdd(!node->parent());
    else
        form.prepareEdit(propertiesOf(*node));
    form.raise();
    if (form.exec() != QDialog::Accepted)
        return;
    // The dialog may have been open a while: the node must still be the one clicked.
    if (DragNode != node)
        return;

    const SeriesProperties properties = form.properties();
    SeriesNode *changed = node;
    if (adding) {
        changed = addNewSeries(m_data, *node, form.insideChosen(), properties,
                               [this](SeriesNode *parent, const QString &text) {
                                   return m_seriesModel->addSeries(parent, text);
                               });
    } else {
        applySeriesProperties(m_data, *node, properties);
    }
    m_seriesModel->nodeChanged(changed);
    if (changed->parent())
        m_seriesModel->nodeChanged(changed->parent());
    updateViewSizeButton();
    TreeView1->expand(m_seriesModel->indexOf(node));
    selectTreeNode(changed);
    SetMainCaption();
    FitSelectedLabel(changed->text);
    const FileNotices notices = LoadPricesFromFile(m_data);
    seriesPricesChanged();
    showNotices(notices);
}

// --- Deleting or emptying a series

void TMainForm::DeleteNodeExecute(QObject *Sender)
{
    SeriesNode *node = DragNode;
    if (!node || !m_seriesModel)
        return;
    const BranchRemoval mode = Sender == EmptyNode ? BranchRemoval::Empty : BranchRemoval::Delete;
    // The root holds the collection: it is emptied, never deleted.
    if (mode == BranchRemoval::Delete && !node->parent())
        return;

    const SeriesBranch branch = examineBranch(m_data, *node, mode);
    const QString question = removalQuestion(branch, mode, [this](const QString &section, const QString &key,
                                                                   const QString &english) {
        return Translate(section, key, english);
    });
    const QString yes = quoteText(*this, "Yes", "Yes");
    const QString no = quoteText(*this, "No", "No");
    bool dropEntries = false;
    if (branch.hasPriceEntries) {
        const int answer = ShowEpicMessage(question, yes, no, quoteText(*this, "Cancel", "Cancel"), false, false, 0);
        if (answer != EpicButton1 && answer != EpicButton2)
            return;
        dropEntries = answer == EpicButton1;
    } else if (ShowEpicMessage(question, yes, no, QString(), false, false, 0) != EpicButton1) {
        return;
    }
    if (DragNode != node)
        return;

    const QScopedValueRollback<bool> detached(m_coinRowMoving, true);
    leaveEnlargedNotes();
    SeriesNode *parent = node->parent();
    if (mode == BranchRemoval::Delete) {
        // No step of the selection may see a node about to be freed.
        selectTreeNode(parent);
        DragNode = nullptr;
    }
    m_shownCoin = nullptr;
    if (m_coinModel)
        m_coinModel->beginListChange();
    const BranchRemovalResult result =
        RemoveSeriesBranch(m_data, branch, mode, dropEntries, [this](SeriesNode *gone) {
            m_seriesModel->removeSeries(gone);
        });
    if (m_coinModel)
        m_coinModel->endListChange();

    for (SeriesNode *p = mode == BranchRemoval::Delete ? parent : node; p; p = p->parent())
        m_seriesModel->nodeChanged(p);
    if (result.oldParent && !result.oldParent->hasChildren())
        TreeView1->collapse(m_seriesModel->indexOf(result.oldParent));
    updateBinDisplay();
    updateCoinUndoButton();
    if (pricingPage)
        pricingPage->UndoPriceBtn->setEnabled(!m_data.UndoPriceList.empty());
    if (dropEntries) {
        // The second lines, and the price grids of the selected series, which may share a
        // number with a freed series (a pasted copy).
        seriesPricesChanged();
        updateSaveMenuPictures();
    } else {
        // The coins page follows the visible list, which lost the freed coins.
        SortCoins();
        statisticsDataChanged();
    }
    SetMainCaption();
    SetupFavorites();
    TreeView1->viewport()->update();
}

// --- Sorting sub-series

void TMainForm::MASortExecute(QObject *Sender)
{
    SeriesNode *node = selectedSeries();
    if (!node || node->childCount() < 2 || !m_seriesModel)
        return;
    const QString question = quoteText(*this, "Confirm sort",
                                       "You've selected to sort the subfolders within this folder.  Do you wish to "
                                       "continue?");
    if (ShowEpicMessage(question, quoteText(*this, "Yes", "Yes"), quoteText(*this, "No", "No"), QString(), false,
                        false, 0) != EpicButton1)
        return;
    std::vector<int> order;
    if (Sender == MASortByDate) {
        order = sortOrderByDate(*node, m_data.PriceList);
    } else {
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        order = sortOrderByName(*node, collator);
    }
    if (!changesOrder(order))
        return;
    m_seriesModel->reorderChildren(node, order);
    // The tree's order is saved with the collection.
    m_data.DataModified = true;
    SetMainCaption();
}
