// Favourite series and their menu, and the jumps to the special series.
#include "frame/main_form.h"

#include "catalogue/favorites.h"
#include "catalogue/special_series.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

// --- Favourites

void TMainForm::createFavoriteBox()
{
    // The box is a child of TabSheet1 and sits in no layout, so it keeps no position of its own;
    // placeFavoriteBox sets its geometry on every layout of the page.
    FavoriteBox = new QCheckBox(TabSheet1);
    FavoriteBox->setObjectName(QStringLiteral("FavoriteBox"));
    connect(FavoriteBox, &QCheckBox::clicked, this, &TMainForm::FavoriteBoxClick);
}

void TMainForm::applyFavoriteBoxTexts()
{
    FavoriteBox->setText(Translate(QStringLiteral("Form"), QStringLiteral("Favorite"), QStringLiteral("Favorite series")));
    FavoriteBox->setToolTip(Translate(QStringLiteral("Hints"), QStringLiteral("Favorites box"),
                                      QStringLiteral("Add the selected series to the Favorites menu")));
}

// At the left of the series page's bottom row, level with the size button.
void TMainForm::placeFavoriteBox()
{
    // Returns quietly when the box has not been created yet, so a page layout that runs first does
    // nothing here.
    if (!FavoriteBox)
        return;
    const QSize size = FavoriteBox->sizeHint();
    // The box shares the tree panel's left edge and is centred on the size button's height; for
    // example, a 30-pixel button and a 20-pixel box put the box 5 pixels below the button's top.
    FavoriteBox->setGeometry(TreePanel->x(), ViewSizeBtn->y() + (ViewSizeBtn->height() - size.height()) / 2,
                             size.width(), size.height());
    FavoriteBox->raise();
}

void TMainForm::showFavoriteBox(SeriesNode *node)
{
    // Signals stay blocked while the box shows the selected series, so showing a series is never
    // taken as the user's change.
    const QSignalBlocker quiet(FavoriteBox);
    FavoriteBox->setChecked(node && node->info.Favorite);
    // With no series selected, the box is unchecked and disabled.
    FavoriteBox->setEnabled(node != nullptr);
}

void TMainForm::FavoriteBoxClick()
{
    SeriesNode *node = selectedSeries();
    if (!node)
        return;
    // The flag goes into the series itself; the data is marked modified and the menu is rebuilt so
    // it lists the change at once.
    node->info.Favorite = FavoriteBox->isChecked();
    m_data.DataModified = true;
    SetMainCaption();
    SetupFavorites();
}

void TMainForm::SetupFavorites()
{
    // The list and the menu are emptied together and refilled in the same loop, so a menu item's
    // index is always its series' position in FavoriteList.
    m_data.FavoriteList.clear();
    mFavoritesMenu->clear();
    const QList<SeriesNode *> favorites = favoriteSeries(m_data.Tree);
    for (SeriesNode *node : favorites) {
        // The index is read before the append, so the third favourite gets index 2; each action's
        // lambda keeps its own copy.
        const int index = int(m_data.FavoriteList.size());
        QAction *item = mFavoritesMenu->addAction(favoriteCaption(*node));
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, index] { FavoriteMenuClick(index); });
        m_data.FavoriteList.append(node);
    }
}

void TMainForm::FavoriteMenuClick(int index)
{
    // Indexes out of range are ignored, so an index that no longer fits the list changes nothing.
    if (index < 0 || index >= m_data.FavoriteList.size())
        return;
    showSeriesAtTop(m_data.FavoriteList.at(index));
    PageControl1Change();
}

// --- Special series

void TMainForm::FindQuarterNode()
{
    ::FindQuarterNode(m_data);
}

void TMainForm::showSeriesAtTop(SeriesNode *node)
{
    if (!node || !TreeView1) {
        selectTreeNode(node);
        return;
    }
    // Painting is held off through the selection and the scroll, so the view repaints only at the
    // final position.
    TreeView1->setUpdatesEnabled(false);
    selectTreeNode(node);
    TreeView1->scrollTo(seriesTreeModel()->indexOf(node), QAbstractItemView::PositionAtTop);
    TreeView1->setUpdatesEnabled(true);
}

void TMainForm::jumpToSpecialSeries(SeriesNode *target)
{
    // A null target leaves the selection alone, but the series page and its pictures tab are still
    // shown.
    if (target)
        showSeriesAtTop(target);
    // The series' pictures are what the picture menus lead to.
    PageControl2->setCurrentWidget(TabSheet5);
    setActivePage(TabSheet1);
    PageControl1Change();
}

void TMainForm::GotoQuarterNode()
{
    if (!m_data.QuarterNode)
        return;
    jumpToSpecialSeries(quarterJumpTarget(m_data, selectedSeries()));
}

void TMainForm::GotoATBNode()
{
    // Either of the two nodes is enough for this jump.
    if (!m_data.ATBNode && !m_data.ATBFiveOzNode)
        return;
    jumpToSpecialSeries(beautifulJumpTarget(m_data, selectedSeries()));
}

void TMainForm::GotoDollarNode()
{
    if (!m_data.DollarNode)
        return;
    jumpToSpecialSeries(dollarJumpTarget(m_data));
}
