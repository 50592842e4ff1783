// The "Add countries" menu: a submenu of coins and one of paper money for each continent, their
// countries in columns, and the sets of all countries; adding a set's series to the tree; and
// the offer, after a load, of the series the structure files have gained since.
#include "frame/main_form.h"

#include "catalogue/country_menus.h"
#include "catalogue/series_tree_logic.h"
#include "catalogue/ui/country_menu_grid.h"
#include "catalogue/ui/series_tree_model.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/country_structures.h"
#include "collection/price_lists.h"
#include "frame/epic_message_seam.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusTipEvent>
#include <QWidgetAction>

namespace {

// A country's menu picture with magenta (255, 0, 255) as its transparent colour.
QIcon countryGlyph(const QImage &glyph)
{
    // A null image gives an empty icon, so the item shows no picture.
    if (glyph.isNull())
        return {};
    QPixmap picture = QPixmap::fromImage(glyph);
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255), Qt::MaskInColor));
    return QIcon(picture);
}

} // namespace

void TMainForm::SetupCountryMenu()
{
    // Sorted first, so every grid and the plain actions list the countries in that order.
    sortCountryList(m_data.CountryList);
    // Built again (tests do): the old submenus go with their grids.
    qDeleteAll(AddCountries1->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    AddCountries1->clear();
    m_countryGrids.clear();

    // Indexed by continent minus one, then 0 for coins and 1 for paper money.
    std::array<std::array<QList<CountryMenuGrid::Item>, 2>, kContinentCount> byContinent;
    QList<CountryMenuGrid::Item> elsewhere;
    for (const auto &country : m_data.CountryList) {
        CountryMenuGrid::Item item;
        // Ampersands are doubled so the menu does not read them as shortcut marks; choose undoes
        // this before the caption is used.
        item.caption = EscapeAmpersands(country->Description);
        item.tag = country->CountryID;
        item.hint = (country->IsPaper
                         ? Translate(QStringLiteral("Quote"), QStringLiteral("Add notes from"),
                                     QStringLiteral("Add notes from"))
                         : Translate(QStringLiteral("Quote"), QStringLiteral("Add coins from"),
                                     QStringLiteral("Add coins from"))) +
                    QLatin1Char(' ') + country->Name;
        item.icon = countryGlyph(country->Glyph);
        // Only continents 1 to kContinentCount get submenus; any other value makes the country a
        // plain action in the top menu.
        if (country->Continent >= 1 && country->Continent <= kContinentCount)
            byContinent[std::size_t(country->Continent - 1)][country->IsPaper ? 1 : 0].append(item);
        else
            elsewhere.append(item);
    }

    const auto showHint = [this](const QString &hint) {
        // The hint is delivered to the form as a status-tip event, the same kind a hovered menu
        // action sends.
        QStatusTipEvent tip(hint);
        QCoreApplication::sendEvent(this, &tip);
    };
    const auto choose = [this](const CountryMenuGrid::Item &item) {
        QString caption = item.caption;
        // The caption is reversed from "&&" back to "&" for the messages that name the country.
        Addentireworld1Click(item.tag, caption.replace(QStringLiteral("&&"), QStringLiteral("&")));
    };
    for (int continent = 1; continent <= kContinentCount; ++continent) {
        QMenu *menu = AddCountries1->addMenu(continentName(continent));
        menu->setObjectName(QStringLiteral("Continent%1").arg(continent));
        bool shown = false;
        for (int kind = 0; kind < 2; ++kind) {
            QMenu *submenu = menu->addMenu(kind ? QStringLiteral("Paper money") : QStringLiteral("Coins"));
            submenu->setObjectName(QStringLiteral("Continent%1%2").arg(continent).arg(kind ? "Paper" : "Coins"));
            auto *grid = new CountryMenuGrid(submenu);
            grid->setObjectName(submenu->objectName() + QStringLiteral("Grid"));
            grid->showHint = showHint;
            grid->chosen = choose;
            grid->setItems(byContinent[std::size_t(continent - 1)][std::size_t(kind)]);
            QWidgetAction *gridAction = grid->makeAction(submenu);
            gridAction->setText(submenu->title()); // the grid covers it; it names the action
            submenu->addAction(gridAction);
            ArrangeCountryMenus(submenu, grid);
            m_countryGrids.append(grid);
            shown = shown || grid->itemCount() > 0;
        }
        // A continent with neither coins nor paper money is hidden.
        menu->menuAction()->setVisible(shown);
    }
    for (const CountryMenuGrid::Item &item : elsewhere) {
        QAction *action = AddCountries1->addAction(item.icon, item.caption);
        action->setStatusTip(item.hint);
        // The item is copied into the slot, so it outlives the local list.
        connect(action, &QAction::triggered, this, [choose, item] { choose(item); });
    }
    AddCountries1->addSeparator();
    const std::pair<qint32, const char *> everyCountry[] = {{kAllCoinStructures, "coins of all countries"},
                                                            {kAllPaperStructures, "paper money of all countries"}};
    for (const auto &[tag, caption] : everyCountry) {
        QAction *action = AddCountries1->addAction(QString::fromLatin1(caption));
        action->setObjectName(tag == kAllCoinStructures ? QStringLiteral("AllCoins") : QStringLiteral("AllPaper"));
        // The tag is kept on the action as its data.
        action->setData(tag);
        const QString text = QString::fromLatin1(caption);
        connect(action, &QAction::triggered, this, [this, tag, text] { Addentireworld1Click(tag, text); });
    }
}

void TMainForm::ArrangeCountryMenus(QMenu *submenu, CountryMenuGrid *grid)
{
    // The grid lays its items out in the columns countryMenuColumnStarts gives; an empty
    // submenu is not offered at all.
    submenu->menuAction()->setVisible(grid->itemCount() > 0);
}

void TMainForm::Addentireworld1Click(qint32 tag, const QString &caption)
{
    // A dry run counts the series in the set; CountryIsLoaded gives how many of them are already
    // in the tree. countryAddPrompt picks the message from both counts.
    const int T = LoadDefaultStructures(m_data, tag, true).count;
    const int H = CountryIsLoaded(m_data, tag);
    const int picture = countryMessagePicture(tag);
    const CountryAddPrompt prompt = countryAddPrompt(T, H, caption);
    if (prompt.kind == CountryAddPrompt::Notice) {
        // A notice offers only OK, and nothing is added.
        ShowEpicMessage(prompt.text, QStringLiteral("OK"), QString(), QString(), false, false, picture);
        return;
    }
    // Anything other than a question, or any answer but the first button, stops here.
    if (prompt.kind != CountryAddPrompt::Question ||
        ShowEpicMessage(prompt.text, QStringLiteral("Yes"), QStringLiteral("No"), QString(), false, false, picture) !=
            EpicButton1)
        return;

    // The UI is moved to the first page before the tree changes.
    BigImageDown();
    setActivePage(TabSheet1);
    PageControl1Change();
    const StructureMergeResult merged = addStructureSet(tag);
    // Prices are reloaded after the merge, so the new series get theirs.
    const FileNotices notices = LoadPricesFromFile(m_data);
    seriesPricesChanged();
    SetupFavorites();
    SetMainCaption();
    // The last series added is selected and scrolled into view, when the merge reports one.
    if (merged.lastNode) {
        selectTreeNode(merged.lastNode);
        TreeView1->scrollTo(m_seriesModel->indexOf(merged.lastNode));
    }
    // Notices from the merge and from the price file are shown together.
    showNotices(merged.notices + notices);
}

StructureMergeResult TMainForm::addStructureSet(qint32 set)
{
    StructureTexts texts;
    texts.rootName = Translate(QStringLiteral("Quote"), QStringLiteral("Entire collection"),
                               QStringLiteral("Entire Collection"));
    StructureMergeResult merged;
    // With a series model, the merge runs inside changeTree so the views follow the new tree;
    // before the model exists, it runs directly.
    const auto merge = [&] { merged = LoadDefaultStructures(m_data, set, false, texts); };
    if (m_seriesModel)
        m_seriesModel->changeTree(merge);
    else
        merge();
    return merged;
}

void TMainForm::OfferNewCoinTypes()
{
    // Each set is counted by the same dry run that Addentireworld1Click uses.
    const NewCoinTypes found =
        findNewCoinTypes(m_data, [this](int set) { return LoadDefaultStructures(m_data, set, true).count; });
    const QString question = newCoinTypesQuestion(found.total);
    // An empty question means there is nothing new to offer.
    if (question.isEmpty())
        return;
    if (ShowEpicMessage(question, Translate(QStringLiteral("Quote"), QStringLiteral("Yes"), QStringLiteral("Yes")),
                        Translate(QStringLiteral("Quote"), QStringLiteral("No"), QStringLiteral("No")), QString(),
                        false, false, 0) != EpicButton1)
        return;
    FileNotices notices;
    // Each set found is merged in turn, and their notices are collected and shown once at the end.
    for (int set : found.sets)
        notices += addStructureSet(set).notices;
    SetMainCaption();
    showNotices(notices);
}
