// The label menu bar, its menus and their commands, the option switches and the pictures that
// show each option's state and whether something is unsaved.
#include "frame/main_form.h"
#include "catalogue/special_series.h"

#include "collection/ebook_library.h"
#include "frame/frame_pictures.h"
#include "frame/live_spell.h"
#include "frame/menu_label.h"
#include "frame/shortcut_keys.h"
#include "platform/registry.h"

#include <QHBoxLayout>
#include <QMenu>

namespace {

const char *const kImageIndex = "ImageIndex";

// A command's caption and hint: section and key of each, with the English texts.
struct ActionText {
    QAction *TMainForm::*action;
    const char *section;
    const char *key;
    const char *caption;
    const char *hintKey; // nullptr: no hint
    const char *hint;
};

const ActionText kActionTexts[] = {
    {&TMainForm::MA_Open, "Action", "Open", "Open", "Menu Open", "Open a collection file"},
    {&TMainForm::MA_New, "Action", "New", "New", "Menu New", "Start a new collection"},
    {&TMainForm::MA_SaveCoins, "Action", "Save coins", "Save coin data", "Save Coins", "Save the collection"},
    {&TMainForm::MA_SavePrice, "Action", "Save pricess", "Save price data", "Save Prices",
     "Save the price lists you have changed"},
    {&TMainForm::MA_SaveEbooks, "Action", "Save ebooks", "Save eBook data", "Save eBooks",
     "Save the eBook indexes you have changed"},
    {&TMainForm::MA_SaveAll, "Action", "Save all", "Save all", "Save All",
     "Save the collection, the price lists and the eBook indexes"},
    {&TMainForm::MA_UDF, "Action", "User fields", "User fields", "User fields",
     "Design the extra fields of your coins"},
    {&TMainForm::MA_UserGrades, "Action", "User grades", "User defined grade scales", "User grades",
     "Define grade scales of your own"},
    {&TMainForm::MA_Autobin, "Action", "Auto bin", "Automatic report bin", "Auto bin",
     "Put every new coin in the report bin"},
    {&TMainForm::MA_Reuse, "Action", "Reuse items", "Reuse deleted item numbers", "Reuse items",
     "Give new coins the item numbers of deleted ones"},
    {&TMainForm::MA_AltSet, "Action", "Alternate images", "Alternate series images", "Alternate images",
     "Show the series with the second set of pictures"},
    {&TMainForm::MA_AutoSave, "Action", "Auto Save", "Auto Save", "Auto Save",
     "Save the collection by itself every few minutes"},
    {&TMainForm::MA_LiveSpell, "Action", "Live spell", "Live Spell Checking", "Live spell",
     "Underline misspelt words as you type"},
    {&TMainForm::MA_AutoAddTypes, "Action", "Auto add types", "Auto add new coin types", "Auto add types",
     "Offer new coin types of the country lists when a collection is opened"},
    {&TMainForm::EditVarieties1, "Action", "Edit varieties", "Edit \"Varieties\"", "Edit varieties",
     "Add, rename and remove variety pictures"},
    {&TMainForm::MA_NoResize, "Action", "Scale screen", "Scale screen", "Scale screen",
     "Size the windows to the screen"},
    {&TMainForm::MA_MenuShortcuts, "Action", "Menu shortcuts", "Menu shortcuts", "Menu shortcuts",
     "Choose the shortcut keys of the commands"},
    {&TMainForm::MA_LEnglish, "Action", "English", "English", nullptr, nullptr},
    {&TMainForm::MA_Lspanish, "Action", "Spanish", "Spanish", nullptr, nullptr},
    {&TMainForm::MA_Lfrench, "Action", "French", "French", nullptr, nullptr},
    {&TMainForm::MA_Lgerman, "Action", "German", "German", nullptr, nullptr},
    {&TMainForm::MA_Litalian, "Action", "Italian", "Italian", nullptr, nullptr},
    {&TMainForm::MA_Lportuguese, "Action", "Portuguese", "Portuguese", nullptr, nullptr},
    {&TMainForm::MA_Lnorwegian, "Action", "Norwegian", "Norwegian", nullptr, nullptr},
    {&TMainForm::MA_Ldutch, "Action", "Dutch", "Dutch", nullptr, nullptr},
    {&TMainForm::MA_Exit, "Action", "Exit", "Exit", "Exit", "Close Orrindel"},

    {&TMainForm::MA_ExpandAll, "Action", "Expand all", "Expand all", "Expand all",
     "Open the selected series and every series in it"},
    {&TMainForm::MA_CollapseAll, "Action", "Collapse all", "Collapse all", "Collapse all",
     "Close the selected series and every series in it"},
    {&TMainForm::MA_AutoExpand, "Action", "Auto expand", "Auto expand", "Auto expand",
     "Open a series when it is selected"},
    {&TMainForm::MA_ShowBoxes, "Action", "Show boxes", "Show boxes", "Show boxes",
     "Show the open and close boxes of the series tree"},

    {&TMainForm::MA_FindCoin, "Action", "Find coin", "Find coin by item", "Find coin",
     "Go to the coin with an item number"},
    {&TMainForm::MA_FindText, "Action", "Find text", "Find text...", "Find text",
     "Look for a text in the series and coins"},
    {&TMainForm::SearchText, "Action", "Repeat", "Repeat last search", "Repeat", "Find the next match"},
    {&TMainForm::MA_FilterSearch, "Action", "Filter", "Search && Track", "SearchHint",
     "Find coins by their values and mark them as tracked"},
    {&TMainForm::MA_FindTracked, "Action", "Find tracked", "Find next tracked coin", "FindHint",
     "Go to the next tracked coin"},
    {&TMainForm::MA_TrackAll, "Tracking", "Action 3", "Track all coins in selected series", nullptr, nullptr},
    {&TMainForm::MA_UntrackAll, "Tracking", "Action 4", "Untrack all coins in selected series", nullptr, nullptr},
    {&TMainForm::MA_TrackToBin, "Tracking", "Action 1", "Place tracked coins in report bin", nullptr, nullptr},
    {&TMainForm::MA_TrackToClip, "Tracking", "Action 2", "List tracked coins on clipboard", nullptr, nullptr},
    {&TMainForm::MA_Bullion, "Action", "Bullion values", "Bullion values", "Bullion values",
     "Value bullion at the current metal prices"},
    {&TMainForm::MA_Hebrew, "Action", "Hebrew", "Hebrew date converter", "Hebrew",
     "Convert Hebrew dates and numerals"},
    {&TMainForm::MA_Roman, "Action", "Roman", "Roman number converter", "Roman", "Convert Roman numerals"},
    {&TMainForm::MA_Arab, "Action", "Arab", "Arab date converter", "Arab",
     "Convert Arabic and Persian dates and numerals"},
    {&TMainForm::MA_Burma, "Dates", "BurmaHeader", "Burmese date converter", "Burma", "Convert Burmese dates"},
    {&TMainForm::MA_Thai, "Dates", "ThaiHeader", "Thailand date converter", "Thai", "Convert Thai dates"},
    {&TMainForm::MA_Bengali, "Dates", "BengaliHeader", "Bengali date converter", "Bengali",
     "Convert Bengali dates"},
    {&TMainForm::MA_Nepal, "Dates", "NepalHeader", "Napalese date converter", "Nepal", "Convert Nepalese dates"},
    {&TMainForm::MA_Japan, "Dates", "JapanHeader", "Japanese Date Converter", "Japan",
     "Convert Japanese era dates"},
    {&TMainForm::MA_Taiwan, "Dates", "TaiwanHeader", "Taiwan Date Converter", "Taiwan",
     "Convert Minguo dates"},
    {&TMainForm::MA_NBN, "Action", "National Bank list", "National Bank list", "National Bank list",
     "Titles of the national banks"},
    {&TMainForm::MA_Tips, "Action", "Tips", "Tips", "Tips", "Show the tip of the day"},
    {&TMainForm::MA_Contents, "Action", "Contents", "Contents", "Contents", "Open the help"},
    {&TMainForm::MA_webpage, "Action", "Web page", "Visit Hollowfen Software", "Web page",
     "View the Orrindel web site"},
    {&TMainForm::MA_EmailHollowfen, "Action", "Email support", "Email Hollowfen Software", "Email support",
     "Ask Hollowfen Software for help by email"},
    {&TMainForm::MA_About, "Action", "About", "About Orrindel", "About", "Information about Orrindel"},
};

struct MenuText {
    QMenu *TMainForm::*menu;
    const char *key;
    const char *caption;
    const char *hintKey;
    const char *hint;
};

const MenuText kMenuTexts[] = {
    {&TMainForm::Save1, "Save", "Save", "Menu Save", "Save your changes"},
    {&TMainForm::AddCountries1, "Add countries", "Add countries", "Countries",
     "Add the series of a country to the collection"},
    {&TMainForm::Options1, "Options", "Options", "Options", "Settings of the program"},
    {&TMainForm::Programlanguage1, "Language", "Program language", "Language", "The language of the program"},
    {&TMainForm::StateQuarterImage1, "Quarter Image", "State Quarter Image", nullptr, nullptr},
    {&TMainForm::ATBquarterImage1, "ATB Image", "America the Beautiful Quarter Image", nullptr, nullptr},
    {&TMainForm::PresidentialDollarImage1, "Dollar Image", "Presidential Dollar Image", nullptr, nullptr},
    {&TMainForm::Find1, "Find", "Find...", "Find", "Find coins and texts"},
    {&TMainForm::CoinTracking1, "Coin tracking", "Coin tracking", nullptr, nullptr},
};

struct LabelText {
    MenuLabel *TMainForm::*label;
    const char *key;
    const char *caption;
    const char *hintKey;
    const char *hint;
};

const LabelText kLabelTexts[] = {
    {&TMainForm::MenuFileLabel, "File", "&File", "Menu File", "Load or save data"},
    {&TMainForm::MenuDisplayLabel, "Display", "&Display", "Menu Display", "How the series tree is shown"},
    {&TMainForm::MenuFavoritesLabel, "Favorites", "Favorites", "Menu Favorites", "Go to a favorite series"},
    {&TMainForm::MenuToolsLabel, "Tools", "&Tools", "Menu Help", "Tools, converters and help"},
};

QString text(const char *latin) { return QString::fromUtf8(latin); }

} // namespace

QAction *TMainForm::makeAction(QObject *owner, const char *name, int picture)
{
    auto *action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(name));
    if (picture >= 0)
        setPicture(action, picture);
    addAction(action); // shortcuts work while no menu is open
    return action;
}

void TMainForm::setPicture(QAction *action, int picture)
{
    action->setIcon(mainPicture(picture));
    action->setProperty(kImageIndex, picture);
}

void TMainForm::createMenuBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("MenuBarPanel"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(2);
    const std::pair<MenuLabel *TMainForm::*, const char *> labels[] = {
        {&TMainForm::MenuFileLabel, "MenuFileLabel"},
        {&TMainForm::MenuDisplayLabel, "MenuDisplayLabel"},
        {&TMainForm::MenuFavoritesLabel, "MenuFavoritesLabel"},
        {&TMainForm::MenuToolsLabel, "MenuToolsLabel"}};
    for (const auto &[member, name] : labels) {
        auto *label = new MenuLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        this->*member = label;
        row->addWidget(label);
        connect(label, &MenuLabel::clicked, this, &TMainForm::MenuFileLabelClick);
    }
    row->addStretch(1);
    qobject_cast<QBoxLayout *>(parent->layout())->addWidget(bar);

    mFileMenu = new QMenu(this);
    mDisplayMenu = new QMenu(this);
    mToolsMenu = new QMenu(this);
    mFavoritesMenu = new QMenu(this);
    mFileMenu->setObjectName(QStringLiteral("mFileMenu"));
    mDisplayMenu->setObjectName(QStringLiteral("mDisplayMenu"));
    mToolsMenu->setObjectName(QStringLiteral("mToolsMenu"));
    mFavoritesMenu->setObjectName(QStringLiteral("mFavoritesMenu"));
    connect(mFileMenu, &QMenu::aboutToShow, this, &TMainForm::mFileMenuPopup);
    connect(mDisplayMenu, &QMenu::aboutToShow, this, &TMainForm::mDisplayMenuPopup);
}

void TMainForm::createFileMenu()
{
    QMenu *menu = mFileMenu;
    MA_Open = makeAction(menu, "MA_Open", Picture::OpenFile);
    MA_New = makeAction(menu, "MA_New", Picture::NewFile);
    menu->addActions({MA_Open, MA_New});
    Save1 = menu->addMenu(QString());
    Save1->setObjectName(QStringLiteral("Save1"));
    MA_SaveCoins = makeAction(Save1, "MA_SaveCoins", Picture::Saved);
    MA_SavePrice = makeAction(Save1, "MA_SavePrice", Picture::Saved);
    MA_SaveEbooks = makeAction(Save1, "MA_SaveEbooks", Picture::Saved);
    MA_SaveAll = makeAction(Save1, "MA_SaveAll", Picture::SaveAll);
    Save1->addActions({MA_SaveCoins, MA_SavePrice, MA_SaveEbooks});
    Save1->addSeparator();
    Save1->addAction(MA_SaveAll);
    menu->addSeparator();

    AddCountries1 = menu->addMenu(mainPicture(Picture::Countries), QString());
    AddCountries1->setObjectName(QStringLiteral("AddCountries1"));
    MA_UDF = makeAction(menu, "MA_UDF", Picture::UserFields);
    MA_UserGrades = makeAction(menu, "MA_UserGrades", Picture::GradeScales);
    menu->addActions({MA_UDF, MA_UserGrades});
    menu->addSeparator();

    Options1 = menu->addMenu(mainPicture(Picture::Options), QString());
    Options1->setObjectName(QStringLiteral("Options1"));
    MA_Autobin = makeAction(Options1, "MA_Autobin", Picture::CheckOff);
    MA_Reuse = makeAction(Options1, "MA_Reuse", Picture::CheckOff);
    MA_AltSet = makeAction(Options1, "MA_AltSet", Picture::CheckOff);
    MA_AutoSave = makeAction(Options1, "MA_AutoSave", Picture::CheckOff);
    MA_LiveSpell = makeAction(Options1, "MA_LiveSpell", Picture::CheckOff);
    MA_AutoAddTypes = makeAction(Options1, "MA_AutoAddTypes", Picture::CheckOff);
    EditVarieties1 = makeAction(Options1, "EditVarieties1", Picture::CheckOff);
    MA_NoResize = makeAction(Options1, "MA_NoResize", Picture::CheckOff);
    Options1->addActions({MA_Autobin, MA_Reuse, MA_AltSet, MA_AutoSave, MA_LiveSpell, MA_AutoAddTypes,
                          EditVarieties1, MA_NoResize});
    Options1->addSeparator();
    MA_MenuShortcuts = makeAction(Options1, "MA_MenuShortcuts", Picture::Shortcuts);
    Options1->addAction(MA_MenuShortcuts);
    connect(MA_MenuShortcuts, &QAction::triggered, this, &TMainForm::MA_MenuShortcutsExecute);
    Programlanguage1 = Options1->addMenu(mainPicture(Picture::Language), QString());
    Programlanguage1->setObjectName(QStringLiteral("Programlanguage1"));
    QAction *TMainForm::*languages[] = {&TMainForm::MA_LEnglish, &TMainForm::MA_Lspanish, &TMainForm::MA_Lfrench,
                                        &TMainForm::MA_Lgerman,  &TMainForm::MA_Litalian, &TMainForm::MA_Lportuguese,
                                        &TMainForm::MA_Lnorwegian, &TMainForm::MA_Ldutch};
    const char *languageNames[] = {"MA_LEnglish", "MA_Lspanish", "MA_Lfrench", "MA_Lgerman",
                                   "MA_Litalian", "MA_Lportuguese", "MA_Lnorwegian", "MA_Ldutch"};
    void (TMainForm::*languageSlots[])() = {
        &TMainForm::MA_LEnglishExecute,    &TMainForm::MA_LspanishExecute, &TMainForm::MA_LfrenchExecute,
        &TMainForm::MA_LgermanExecute,     &TMainForm::MA_LitalianExecute, &TMainForm::MA_LportugueseExecute,
        &TMainForm::MA_LnorwegianExecute,  &TMainForm::MA_LdutchExecute};
    for (int i = 0; i < kLanguagePictureCount; ++i) {
        QAction *action = makeAction(Programlanguage1, languageNames[i], -1);
        action->setIcon(languagePicture(i));
        action->setData(i + 1); // the language code
        this->*languages[i] = action;
        Programlanguage1->addAction(action);
        connect(action, &QAction::triggered, this, languageSlots[i]);
    }
    menu->addSeparator();
    MA_Exit = makeAction(menu, "MA_Exit", Picture::Exit);
    menu->addAction(MA_Exit);

    connect(MA_New, &QAction::triggered, this, &TMainForm::MA_NewExecute);
    connect(MA_Open, &QAction::triggered, this, &TMainForm::MA_OpenExecute);
    connect(MA_SaveAll, &QAction::triggered, this, &TMainForm::MA_SaveAllExecute);
    connect(MA_SaveCoins, &QAction::triggered, this, &TMainForm::MA_SaveCoinsExecute);
    connect(MA_SavePrice, &QAction::triggered, this, &TMainForm::MA_SavePriceExecute);
    connect(MA_SaveEbooks, &QAction::triggered, this, &TMainForm::MA_SaveEbooksExecute);
    connect(MA_Exit, &QAction::triggered, this, &TMainForm::MA_ExitExecute);
    connect(MA_UDF, &QAction::triggered, this, [this] { MA_UDFExecute(MA_UDF); });
    connect(MA_UserGrades, &QAction::triggered, this, &TMainForm::MA_UserGradesExecute);
    connect(MA_Autobin, &QAction::triggered, this, &TMainForm::MA_AutobinExecute);
    connect(MA_Reuse, &QAction::triggered, this, &TMainForm::MA_ReuseExecute);
    connect(MA_AltSet, &QAction::triggered, this, &TMainForm::MA_AltSetExecute);
    connect(MA_AutoSave, &QAction::triggered, this, &TMainForm::MA_AutoSaveExecute);
    connect(MA_LiveSpell, &QAction::triggered, this, &TMainForm::MA_LiveSpellExecute);
    connect(MA_AutoAddTypes, &QAction::triggered, this, &TMainForm::MA_AutoAddTypesExecute);
    connect(EditVarieties1, &QAction::triggered, this, &TMainForm::EditVarieties1Click);
    connect(MA_NoResize, &QAction::triggered, this, &TMainForm::MA_NoResizeExecute);
}

void TMainForm::createDisplayMenu()
{
    QMenu *menu = mDisplayMenu;
    MA_ExpandAll = makeAction(menu, "MA_ExpandAll", Picture::ExpandAll);
    MA_CollapseAll = makeAction(menu, "MA_CollapseAll", Picture::CollapseAll);
    MA_AutoExpand = makeAction(menu, "MA_AutoExpand", Picture::CheckOff);
    MA_ShowBoxes = makeAction(menu, "MA_ShowBoxes", Picture::CheckOff);
    menu->addActions({MA_ExpandAll, MA_CollapseAll});
    menu->addSeparator();
    menu->addActions({MA_AutoExpand, MA_ShowBoxes});
    menu->addSeparator();
    StateQuarterImage1 = menu->addMenu(mainPicture(Picture::QuarterImage), QString());
    StateQuarterImage1->setObjectName(QStringLiteral("StateQuarterImage1"));
    ATBquarterImage1 = menu->addMenu(mainPicture(Picture::QuarterImage), QString());
    ATBquarterImage1->setObjectName(QStringLiteral("ATBquarterImage1"));
    PresidentialDollarImage1 = menu->addMenu(mainPicture(Picture::DollarImage), QString());
    PresidentialDollarImage1->setObjectName(QStringLiteral("PresidentialDollarImage1"));
    connect(MA_AutoExpand, &QAction::triggered, this, &TMainForm::MA_AutoExpandExecute);
    connect(MA_ShowBoxes, &QAction::triggered, this, &TMainForm::MA_ShowBoxesExecute);
}

void TMainForm::createToolsMenu()
{
    QMenu *menu = mToolsMenu;
    Find1 = menu->addMenu(mainPicture(Picture::Find), QString());
    Find1->setObjectName(QStringLiteral("Find1"));
    MA_FindCoin = makeAction(Find1, "MA_FindCoin", Picture::FindCoin);
    MA_FindText = makeAction(Find1, "MA_FindText", Picture::Find);
    SearchText = makeAction(Find1, "SearchText", Picture::RepeatSearch);
    Find1->addActions({MA_FindCoin, MA_FindText, SearchText});
    connect(MA_FindCoin, &QAction::triggered, this, &TMainForm::MA_FindCoinExecute);
    connect(MA_FindText, &QAction::triggered, this, &TMainForm::MA_FindTextExecute);
    connect(SearchText, &QAction::triggered, this, &TMainForm::SearchTextExecute);
    CoinTracking1 = menu->addMenu(mainPicture(Picture::Track), QString());
    CoinTracking1->setObjectName(QStringLiteral("CoinTracking1"));
    MA_FilterSearch = makeAction(CoinTracking1, "MA_FilterSearch", Picture::Filter);
    MA_FindTracked = makeAction(CoinTracking1, "MA_FindTracked", Picture::Track);
    MA_TrackAll = makeAction(CoinTracking1, "MA_TrackAll", Picture::Track);
    MA_UntrackAll = makeAction(CoinTracking1, "MA_UntrackAll", Picture::Untrack);
    MA_TrackToBin = makeAction(CoinTracking1, "MA_TrackToBin", Picture::TrackToBin);
    MA_TrackToClip = makeAction(CoinTracking1, "MA_TrackToClip", Picture::Clipboard);
    CoinTracking1->addActions({MA_FilterSearch, MA_FindTracked});
    connect(MA_FilterSearch, &QAction::triggered, this, &TMainForm::MA_FilterSearchExecute);
    CoinTracking1->addSeparator();
    CoinTracking1->addActions({MA_TrackAll, MA_UntrackAll, MA_TrackToBin, MA_TrackToClip});
    setUpTrackingCommands();
    menu->addSeparator();

    MA_Bullion = makeAction(menu, "MA_Bullion", Picture::Bullion);
    menu->addAction(MA_Bullion);
    connect(MA_Bullion, &QAction::triggered, this, &TMainForm::MA_BullionExecute);
    menu->addSeparator();
    MA_Hebrew = makeAction(menu, "MA_Hebrew", Picture::DateConverter);
    MA_Roman = makeAction(menu, "MA_Roman", Picture::RomanNumerals);
    MA_Arab = makeAction(menu, "MA_Arab", Picture::DateConverter);
    connect(MA_Arab, &QAction::triggered, this, &TMainForm::MA_ArabExecute);
    MA_Burma = makeAction(menu, "MA_Burma", Picture::DateConverter);
    MA_Thai = makeAction(menu, "MA_Thai", Picture::DateConverter);
    MA_Bengali = makeAction(menu, "MA_Bengali", Picture::DateConverter);
    MA_Nepal = makeAction(menu, "MA_Nepal", Picture::DateConverter);
    connect(MA_Burma, &QAction::triggered, this, &TMainForm::MA_BurmaExecute);
    connect(MA_Thai, &QAction::triggered, this, &TMainForm::MA_ThaiExecute);
    connect(MA_Bengali, &QAction::triggered, this, &TMainForm::MA_BengaliExecute);
    connect(MA_Nepal, &QAction::triggered, this, &TMainForm::MA_NepalExecute);
    connect(MA_Hebrew, &QAction::triggered, this, &TMainForm::MA_HebrewExecute);
    connect(MA_Roman, &QAction::triggered, this, &TMainForm::MA_RomanExecute);
    MA_Japan = makeAction(menu, "MA_Japan", Picture::DateConverter);
    connect(MA_Japan, &QAction::triggered, this, &TMainForm::MA_JapanExecute);
    MA_Taiwan = makeAction(menu, "MA_Taiwan", Picture::DateConverter);
    connect(MA_Taiwan, &QAction::triggered, this, &TMainForm::MA_TaiwanExecute);
    MA_NBN = makeAction(menu, "MA_NBN", Picture::NationalBank);
    connect(MA_NBN, &QAction::triggered, this, &TMainForm::MA_NBNExecute);
    menu->addActions({MA_Hebrew, MA_Roman, MA_Arab, MA_Burma, MA_Thai, MA_Bengali, MA_Nepal, MA_Japan, MA_Taiwan,
                      MA_NBN});
    menu->addSeparator();
    MA_Tips = makeAction(menu, "MA_Tips", Picture::Tips);
    MA_Contents = makeAction(menu, "MA_Contents", Picture::Contents);
    MA_Contents->setVisible(false);
    MA_webpage = makeAction(menu, "MA_webpage", Picture::WebPage);
    MA_EmailHollowfen = makeAction(menu, "MA_EmailHollowfen", Picture::Mail);
    MA_About = makeAction(menu, "MA_About", Picture::About);
    menu->addActions({MA_Tips, MA_Contents, MA_webpage, MA_EmailHollowfen, MA_About});
    connect(MA_Tips, &QAction::triggered, this, &TMainForm::MA_TipsExecute);
    connect(MA_webpage, &QAction::triggered, this, &TMainForm::MA_webpageExecute);
    connect(MA_EmailHollowfen, &QAction::triggered, this, &TMainForm::MA_EmailHollowfenExecute);
    connect(MA_About, &QAction::triggered, this, &TMainForm::MA_AboutExecute);
}

void TMainForm::applyMenuTexts()
{
    const auto translate = [this](const char *section, const char *key, const char *english) {
        return Translate(text(section), text(key), text(english));
    };
    const auto hint = [this](const char *key, const char *english) {
        return key ? Translate(QStringLiteral("Hints"), text(key), text(english)) : QString();
    };
    for (const LabelText &entry : kLabelTexts) {
        MenuLabel *label = this->*entry.label;
        label->setCaption(translate("Action", entry.key, entry.caption));
        label->setToolTip(hint(entry.hintKey, entry.hint));
        label->setStatusTip(label->toolTip());
    }
    for (const ActionText &entry : kActionTexts) {
        QAction *action = this->*entry.action;
        action->setText(translate(entry.section, entry.key, entry.caption));
        action->setStatusTip(hint(entry.hintKey, entry.hint));
    }
    for (const MenuText &entry : kMenuTexts) {
        QMenu *menu = this->*entry.menu;
        menu->setTitle(translate("Action", entry.key, entry.caption));
        menu->menuAction()->setStatusTip(hint(entry.hintKey, entry.hint));
    }
}

void TMainForm::MenuFileLabelClick()
{
    auto *label = qobject_cast<MenuLabel *>(sender());
    QMenu *menu = nullptr;
    if (label == MenuFileLabel)
        menu = mFileMenu;
    else if (label == MenuDisplayLabel)
        menu = mDisplayMenu;
    else if (label == MenuToolsLabel)
        menu = mToolsMenu;
    else if (label == MenuFavoritesLabel) {
        if (m_data.FavoriteList.isEmpty()) {
            ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("No favorite 1"),
                                      QStringLiteral("There are no series currently designated as a \"Favorite series\".")) +
                                QLatin1Char('\r') +
                                Translate(QStringLiteral("Quote"), QStringLiteral("No favorite 2"),
                                          QStringLiteral("To add a series to this list, select the series on the series "
                                                         "page and click the box labeled \"Favorite series\".")),
                            Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(),
                            QString(), false, false, 0);
            return;
        }
        menu = mFavoritesMenu;
    }
    if (menu)
        menu->popup(label->mapToGlobal(label->rect().bottomLeft()));
}

void TMainForm::showOptionMarks()
{
    const auto mark = [this](QAction *action, bool on) { setPicture(action, on ? Picture::CheckOn : Picture::CheckOff); };
    mark(MA_Autobin, m_settings.Autobin);
    mark(MA_Reuse, m_settings.ReuseItems);
    mark(MA_AltSet, m_settings.Alternate);
    mark(MA_AutoSave, m_settings.AutoSave);
    mark(MA_LiveSpell, m_settings.liveSpell);
    mark(MA_AutoAddTypes, m_settings.AutoAdd);
    mark(EditVarieties1, m_settings.EditVarieties);
    mark(MA_NoResize, !m_settings.NoResize);
    mark(MA_AutoExpand, m_settings.autoExpand);
    mark(MA_ShowBoxes, m_settings.showBoxes);
}

void TMainForm::mFileMenuPopup()
{
    showOptionMarks();
}

void TMainForm::mDisplayMenuPopup()
{
    showOptionMarks();
    const SpecialMenus menus = specialMenusEnabled(m_data);
    StateQuarterImage1->setEnabled(menus.stateQuarters);
    ATBquarterImage1->setEnabled(menus.beautifulQuarters);
    PresidentialDollarImage1->setEnabled(menus.presidentialDollars);
}

void TMainForm::applyShortcuts()
{
    const std::vector<QKeySequence> sequences = shortcutsToApply(m_settings.shortcuts);
    for (int i = 0; i < kShortcutCount; ++i) {
        const ShortcutSetting &setting = ShortcutSettings()[i];
        QAction *action = findChild<QAction *>(QLatin1String(setting.action));
        Q_ASSERT(action);
        if (action)
            action->setShortcut(sequences[std::size_t(i)]);
    }
}

void TMainForm::updateSaveMenuPictures()
{
    if (!Save1)
        return;
    const bool coins = m_data.DataModified;
    const bool prices = m_data.PricesModified;
    // An unsaved eBook index is unsaved data too, or the mark would vanish at the next caption.
    const bool ebooks = ebookLibraryModified(m_data);
    setPicture(Save1->menuAction(), coins || prices || ebooks ? Picture::Unsaved : Picture::Saved);
    setPicture(MA_SaveCoins, coins ? Picture::Unsaved : Picture::Saved);
    setPicture(MA_SavePrice, prices ? Picture::Unsaved : Picture::Saved);
    setPicture(MA_SaveEbooks, ebooks ? Picture::Unsaved : Picture::Saved);
}

void TMainForm::switchOption(bool &option, const char *settingName)
{
    option = !option;
    Registry registry;
    if (!registry.writeBool(QString::fromLatin1(settingName), option))
        tellSettingsNotStored(registry.errorString());
}

void TMainForm::tellSettingsNotStored(const QString &cause)
{
    ShowEpicMessage(Translate(QStringLiteral("Quote"), QStringLiteral("Settings fail"),
                              QStringLiteral("The settings could not be saved (%1); the settings file is unchanged."))
                        .arg(cause),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(), QString(),
                    false, false, 0);
}

void TMainForm::MA_AutobinExecute() { switchOption(m_settings.Autobin, SettingName::Autobin); }
void TMainForm::MA_ReuseExecute() { switchOption(m_settings.ReuseItems, SettingName::ReuseItems); }
void TMainForm::MA_AutoSaveExecute() { switchOption(m_settings.AutoSave, SettingName::AutoSave); }
void TMainForm::MA_AutoAddTypesExecute() { switchOption(m_settings.AutoAdd, SettingName::AutoAdd); }
void TMainForm::MA_AutoExpandExecute() { switchOption(m_settings.autoExpand, SettingName::AutoExpand); }
void TMainForm::MA_ShowBoxesExecute() { switchOption(m_settings.showBoxes, SettingName::ShowBoxes); }

void TMainForm::MA_AltSetExecute()
{
    switchOption(m_settings.Alternate, SettingName::AltSet);
    m_data.Alternate = m_settings.Alternate;
}

void TMainForm::MA_LiveSpellExecute()
{
    switchOption(m_settings.liveSpell, SettingName::LiveSpell);
    m_liveSpell->setActive(m_settings.liveSpell);
}

// EditVarieties1Click: main_form_varieties.cpp

void TMainForm::MA_NoResizeExecute()
{
    switchOption(m_settings.NoResize, SettingName::NoResize);
    ShowEpicMessage(QStringLiteral("This change will take effect the next time you restart Orrindel"),
                    Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(), QString(),
                    false, false, 0);
}
