// The program's main window. It owns the collection data and draws from it.
#pragma once

#include "collection/file_notice.h"
#include "catalogue/price_grids.h"
#include "collection/main_data.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "foundation/heap_pages.h"
#include "output/coin_thumbnails.h"
#include "output/report_pipelines.h"
#include "output/statistics.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class LiveSpell;
class MenuLabel;
class QDeadlineTimer;
class QFontMetrics;
class QLabel;
class QMenu;
class QModelIndex;
class QMouseEvent;
class QPainter;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;
class SeriesTreeModel;
class SeriesTreeView;
class TEpicMessage;

class TMainForm : public QMainWindow, private CollectionListener
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    MainData &data() { return m_data; }

    // Texts in the chosen language; windows register with language().addClient to have their
    // texts re-applied when it changes.
    QString Translate(const QString &section, const QString &key, const QString &defaultText) const;
    void SetLanguage(int code);
    int Currentlanguage() const { return m_language.Currentlanguage(); }
    Language &language() { return m_language; }

    // Every notice and question of the program. Returns 129 to 131 for buttons 1 to 3 and 128
    // for Cancel; afterwards epicAskChecked() tells the state of the "don't ask" box.
    int ShowEpicMessage(const QString &Messagetext, const QString &button1, const QString &button2,
                        const QString &button3, bool ShowCancel, bool ShowAsk, int CountryImageNo);
    bool epicAskChecked() const { return m_epicAskChecked; }

    // --- Main window frame (main_form.cpp and the main_form_*.cpp files of the frame)
    int Scale1 = 1; // the screen factor is Scale1 / Scale2
    int Scale2 = 1;
    int OrgFormWidth = 0; // the window's size right after scaling, its minimum size
    int OrgFormHeight = 0;
    // Tag of the page shown before the current one (3 pricing, 8 varieties).
    int PageControl1Tag = 0;
    void ScaleToScreen();
    // A designed size times the screen factor, truncated.
    int scaled(int designed) const;
    void SetHelpPos();
    void PageControl1Change();
    // The steps of PageControl1Change in their order; each gets the page now shown.
    struct PageChangeStep {
        const char *name;
        void (TMainForm::*run)(QWidget *shown);
    };
    static const std::vector<PageChangeStep> &pageChangeSteps();
    // Tests follow the steps: each step's name with the page control's tag as the step starts.
    std::function<void(const char *step, int tag)> pageChangeTrace;
    void FormResize();
    // Pictures 12 / 22 of the save menu items (part of SetMainCaption).
    void updateSaveMenuPictures();
    // A caption text for a file path that fits the label's width (height when vertical).
    QString ShortenPathForLabel(const QString &path, const QLabel *label, bool vertical) const;
    // The text of the status bar beside the page tabs.
    void setStatusText(const QString &text);
    // Long work in turns of the event loop (see WorkInTurns), the status bar showing the caption
    // and how far it has come; false when Escape stopped it.
    bool runInTurns(const std::function<bool(const QDeadlineTimer &)> &turn, const std::function<int()> &percent,
                    const QString &caption);
    // The same over the collection's records: also stopped (false) when records are about to go
    // or the collection to be replaced between two turns.
    bool runOverRecordsInTurns(const std::function<bool(const QDeadlineTimer &)> &turn,
                               const std::function<int()> &percent, const QString &caption);

    // The series whose pages are shown. The series tree calls this on every selection: the
    // coins and pricing pages follow it, the varieties page when the series has varieties or
    // they are being edited, and the coins page is titled for coins or for bank notes.
    void selectSeries(SeriesNode *node);
    SeriesNode *selectedSeries() const { return m_selectedSeries; }
    // The eBooks page is shown while the library holds a book.
    void updateEbookTab();
    // Page changes made by the program; they do not run PageControl1Change.
    void setActivePage(QWidget *page);
    void setPageVisible(QWidget *page, bool visible);
    bool isPageVisible(QWidget *page) const;
    // Gives a plain edit field or combo box of the pricing and coin pages the Cut / Copy / Paste
    // menu acting on it.
    void usePlainEditMenu(QWidget *field);
    LiveSpell &liveSpell() { return *m_liveSpell; }

    // The label menu bar.
    MenuLabel *MenuFileLabel = nullptr;
    MenuLabel *MenuDisplayLabel = nullptr;
    MenuLabel *MenuFavoritesLabel = nullptr;
    MenuLabel *MenuToolsLabel = nullptr;
    QMenu *mFileMenu = nullptr;
    QMenu *mDisplayMenu = nullptr;
    QMenu *mToolsMenu = nullptr;
    QMenu *mFavoritesMenu = nullptr; // filled with the favourite series
    QStatusBar *HelpBar = nullptr;   // beside the page tabs: hints and progress texts

    // The pages, in the order of their tabs.
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;      // series
    QWidget *TabSheet13 = nullptr;     // eBooks
    QWidget *PricingSheet = nullptr;
    QWidget *VarietiesSheet = nullptr;
    QWidget *CoinsSheet = nullptr;
    QWidget *TabSheet7 = nullptr;      // images
    class ImagesPage *imagesPage = nullptr; // the page's content (main_form_images.cpp)
    QWidget *ReportsSheet = nullptr;
    // Series page: the place of the tree, and the Image / Info / Stats tabs beside it.
    QWidget *TreePanel = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet5 = nullptr; // image
    QWidget *InfoSheet = nullptr;
    QWidget *TabSheet9 = nullptr; // stats
    QTextEdit *RichEdit1 = nullptr; // the series information text, read-only until unpinned
    // Image tab: the series pictures in their bevelled panels, captioned Obverse / Reverse, or
    // Front / Back for bank notes; the size view's button on the page (main_form_series_page.cpp).
    class QFrame *SeriesImagePanel1 = nullptr;
    class QFrame *SeriesImagePanel2 = nullptr;
    class TMouseImage *Image2 = nullptr;
    class TMouseImage *Image3 = nullptr;
    QLabel *ObverseLabel = nullptr;
    QLabel *ReverseLabel = nullptr;
    class QPushButton *ViewSizeBtn = nullptr;
    // Lays the series page out for the selected series: coins beside the tree, notes below it.
    void TabSheet1Resize();
    // Pricing page: the grids' area and the button panel centred below it.
    QWidget *PricePanel = nullptr;
    QWidget *Panel4 = nullptr;
    QTableView *PriceGrid = nullptr;  // made with the price grids
    QTableView *PriceGrid2 = nullptr;
    QWidget *ValueEdit = nullptr;     // the price value box
    class PricingPage *pricingPage = nullptr; // the grids, buttons and messages (main_form_pricing.cpp)
    int MetalToIndex(int Inval) const;
    int IndexToMetal(int Inval) const;
    // Varieties page: the list's area and the panel of the shown variety.
    QWidget *VarietyListPanel = nullptr;
    QWidget *VarietyPanel = nullptr;
    QWidget *VarietyImagePanel = nullptr;
    QTextEdit *VarietyMemo = nullptr;
    // Coins page: the grid above the splitter, the coin editor below it.
    QSplitter *Splitter1 = nullptr;
    QWidget *CoinGridPanel = nullptr;
    QWidget *EditorPanel = nullptr;
    QTextEdit *NotesMemo = nullptr;

    // Edit pop-up menus: the rich text fields', and the plain fields' of the pricing and coin pages.
    QMenu *EditMenu = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *Font1 = nullptr;
    QAction *Spelling1 = nullptr;
    QAction *Undo1 = nullptr;
    QMenu *EditMenu2 = nullptr;
    QAction *Cut2 = nullptr;
    QAction *Copy2 = nullptr;
    QAction *Paste2 = nullptr;

    // File menu.
    QAction *MA_Open = nullptr;
    QAction *MA_New = nullptr;
    QMenu *Save1 = nullptr;
    QAction *MA_SaveCoins = nullptr;
    QAction *MA_SavePrice = nullptr;
    QAction *MA_SaveEbooks = nullptr;
    QAction *MA_SaveAll = nullptr;
    QMenu *AddCountries1 = nullptr; // filled with the continents and countries
    QAction *MA_UDF = nullptr;
    QAction *MA_UserGrades = nullptr;
    QMenu *Options1 = nullptr;
    QAction *MA_Autobin = nullptr;
    QAction *MA_Reuse = nullptr;
    QAction *MA_AltSet = nullptr;
    QAction *MA_AutoSave = nullptr;
    QAction *MA_LiveSpell = nullptr;
    QAction *MA_AutoAddTypes = nullptr;
    QAction *EditVarieties1 = nullptr;
    QAction *MA_NoResize = nullptr;
    QAction *MA_MenuShortcuts = nullptr;
    QMenu *Programlanguage1 = nullptr;
    QAction *MA_LEnglish = nullptr;
    QAction *MA_Lspanish = nullptr;
    QAction *MA_Lfrench = nullptr;
    QAction *MA_Lgerman = nullptr;
    QAction *MA_Litalian = nullptr;
    QAction *MA_Lportuguese = nullptr;
    QAction *MA_Lnorwegian = nullptr;
    QAction *MA_Ldutch = nullptr;
    QAction *MA_Exit = nullptr;
    // Display menu.
    QAction *MA_ExpandAll = nullptr;
    QAction *MA_CollapseAll = nullptr;
    QAction *MA_AutoExpand = nullptr;
    QAction *MA_ShowBoxes = nullptr;
    QMenu *StateQuarterImage1 = nullptr; // filled with the special series' designs
    QMenu *ATBquarterImage1 = nullptr;
    QMenu *PresidentialDollarImage1 = nullptr;
    // Tools menu.
    QMenu *Find1 = nullptr;
    QAction *MA_FindCoin = nullptr;
    QAction *MA_FindText = nullptr;
    QAction *SearchText = nullptr; // repeat the last search
    QMenu *CoinTracking1 = nullptr;
    QAction *MA_FilterSearch = nullptr;
    QAction *MA_FindTracked = nullptr;
    QAction *MA_TrackAll = nullptr;
    QAction *MA_UntrackAll = nullptr;
    QAction *MA_TrackToBin = nullptr;
    QAction *MA_TrackToClip = nullptr;
    QAction *MA_Bullion = nullptr;
    QAction *MA_Hebrew = nullptr;
    QAction *MA_Roman = nullptr;
    QAction *MA_Arab = nullptr;
    QAction *MA_Burma = nullptr;
    QAction *MA_Thai = nullptr;
    QAction *MA_Bengali = nullptr;
    QAction *MA_Nepal = nullptr;
    QAction *MA_Japan = nullptr;
    QAction *MA_Taiwan = nullptr;
    QAction *MA_NBN = nullptr;
    QAction *MA_Tips = nullptr;
    QAction *MA_Contents = nullptr; // shown when the help file is there
    QAction *MA_webpage = nullptr;
    QAction *MA_EmailHollowfen = nullptr;
    QAction *MA_About = nullptr;

public slots:
    void MenuFileLabelClick();
    void mFileMenuPopup();
    void mDisplayMenuPopup();
    void MA_AutobinExecute();
    void MA_ReuseExecute();
    void MA_AltSetExecute();
    void MA_AutoSaveExecute();
    void MA_LiveSpellExecute();
    void MA_AutoAddTypesExecute();
    void EditVarieties1Click();
    void MA_NoResizeExecute();
    void MA_AutoExpandExecute();
    void MA_ShowBoxesExecute();
    void Splitter1Moved();
    void Panel4Resize();
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Spelling1Click();

public:
    // A right click on a rich text field: its edit menu, at the mouse.
    void NotesMemoMouseDown(QTextEdit *field, const QPoint &position);
    // Every wheel turn of the application passes here; true when it was handled.
    bool ApplicationEvents1Message(QObject *receiver, QEvent *event);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createMenuBar(QWidget *parent);
    void createFileMenu();
    void createDisplayMenu();
    void createToolsMenu();
    void createEditMenus();
    void createPages();
    void createSeriesPage();
    void applySeriesPageTexts();
    void showSeriesImageCaptions(SeriesNode *node);
    void layOutSeriesPage(SeriesNode *node);
    bool m_layingOutSeriesPage = false;
    void createPricingPage();
    void createVarietiesPage();
    void createCoinsPage();
    void createImagesPage();
    void applyFrameTexts();
    void applyMenuTexts();
    void applyPageTexts();
    QAction *makeAction(QObject *owner, const char *name, int picture);
    void setPicture(QAction *action, int picture);
    void showOptionMarks();
    // Every command of the shortcut table takes the shortcut read from the settings key.
    void applyShortcuts();
    // Flips an option and writes it to the settings key at once.
    void switchOption(bool &option, const char *settingName);
    // The one notice of a settings write that failed; the settings file keeps what it held.
    void tellSettingsNotStored(const QString &cause);
    // Coins page caption for the series shown: bank notes or coins.
    QString coinsPageCaption() const;
    QString spellLocale() const;
    void plainEditMenuFor(QWidget *field, const QPoint &position);

    LiveSpell *m_liveSpell = nullptr; // a child of the window
    QPointer<QObject> m_applicationHook; // every event of the application passes it
    QLabel *m_statusText = nullptr;   // the program's own texts in the status bar; hints cover them
    SeriesNode *m_selectedSeries = nullptr;
    QPointer<QWidget> m_plainEditField; // the field that opened EditMenu2
    bool m_pagesChanging = false;       // program page changes run no page change handling
    bool m_widgetsCreated = false;
    int m_wheelRemainder = 0;           // part of a wheel notch still to come (touchpads)

public:
    // --- end of the frame block

    // --- Collection lifecycle, start-up and shutdown (main_form_files.cpp, main_form_startup.cpp)
    // Settings and options read at start-up and written at close.
    FrameSettings &settings() { return m_settings; }
    // The command line's arguments after the program name.
    void setCommandLine(const QStringList &arguments) { m_commandLine = arguments; }
    // The delay of the deferred start-up (6000 ms; tests shorten it).
    void setStartupDelay(int milliseconds);
    // The title window shown until the deferred start-up has run.
    void setSplash(QWidget *splash) { m_splash = splash; }

    void CreateDefaultDatabase();
    bool SaveDataToFile(bool AutoMode);
    // False when the file was not read; `stopped` tells when the user stopped the reading.
    bool LoadDataFromFile(bool *stopped = nullptr);
    // Frees the records of a replaced collection a part at a time between event turns, and
    // then gives the memory back to the system.
    void freeInTurns(std::unique_ptr<RetiredRecords> records);
    bool freeingRetiredRecords() const { return !m_retired.empty(); }
    // Moves the heap onto huge pages between event turns, once the records of a replaced
    // collection are freed: done after every opening.
    void moveHeapInTurns();
    bool movingHeap() const { return !m_heapPages.done(); }
    void RecordLastFile();
    void SetMainCaption();
    // Saves every price list with unsaved changes; false when one could not be written.
    bool savePriceLists();
    bool saveEbookIndexes();
    // The storage and grading-service boxes of the coin editor back at their default items.
    void resetEditorBoxes();
    // The last step of every save: picture files no longer used are offered for deletion
    // (main_form_picture_cleanup.cpp).
    void offerPictureCleanup();

    QTimer *Timer1 = nullptr; // the deferred start-up, later the drag auto-scroll
    QTimer *Timer2 = nullptr; // auto-save ticks
    int AutoSaveTicks = 0;

public slots:
    void MA_NewExecute();
    void MA_OpenExecute();
    void MA_SaveAllExecute();
    void MA_SaveCoinsExecute();
    void MA_SavePriceExecute();
    void MA_SaveEbooksExecute();
    void MA_ExitExecute();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The designed window: every widget, menu and action, before FormCreate fills them.
    void createWidgets();

    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    // The Save / Discard / Cancel question; true when the command may go on.
    bool askToSaveCollection(const QString &secondKey, const QString &secondDefault);
    void storePendingEdit();
    void showLoadFail(const QString &fileName);
    void showNotice(const QString &text);
    void showNotices(const FileNotices &notices);

    FrameSettings m_settings;
    QStringList m_commandLine;
    QWidget *m_splash = nullptr;
    FileNotices m_startupNotices; // shown once the window is up
    bool m_fileOperationRunning = false; // a save, load or import is under way
    std::vector<std::unique_ptr<RetiredRecords>> m_retired; // oldest first
    HeapOntoHugePages m_heapPages;
    QTimer *m_memoryTimer = nullptr; // the turns of both
    void startMemoryTurns();
    bool m_closing = false;
    // --- end of the lifecycle block

    // --- Series tree (main_form_series.cpp)
public:
    SeriesTreeView *TreeView1 = nullptr; // made with the first collection, in TreePanel
    SeriesTreeModel *seriesTreeModel() const { return m_seriesModel; }
    QLabel *SelectedLabel = nullptr;     // the selection title, in the menu bar's row
    QMenu *mRightMenu = nullptr;         // the tree's context menu
    QAction *ActionProperties = nullptr;
    QAction *AddSubNode = nullptr;
    QMenu *SortSubseries1 = nullptr;
    QAction *MASort = nullptr;
    QAction *MASortByDate = nullptr;
    QAction *MA_SetupEbook = nullptr;
    QAction *DeleteNode = nullptr;
    QAction *EmptyNode = nullptr;
    QAction *CopyNode = nullptr;
    QAction *PasteNode = nullptr;
    QMenu *CoinGridMenu = nullptr; // the coin grid's pop-up menu
    QAction *MA_CopyCoinGrid = nullptr;
    QAction *SelectObverseImage = nullptr;
    QAction *SelectReverseImage = nullptr;

    SeriesNode *DragNode = nullptr; // the node being dragged, or the node last right-clicked
    bool AskingPrice = true;        // deleting a price entry asks first
    // The question before a price column is deleted, while AskingPrice is set; true to go on.
    bool confirmPriceDelete();
    int LastColumn = 0;             // the price grid's remembered column

    // Makes Node the current series for every page. `fullSteps` false (the price disclaimer's
    // OK) runs only the steps that do not reload the series. Node may be nullptr (an empty
    // tree): the steps that need a series are skipped and the current lists emptied.
    void TreeView1Change(SeriesNode *Node, bool fullSteps = true);
    // Selects the node in the tree; the selection handling runs even when it was selected.
    void selectTreeNode(SeriesNode *node);
    // The collection was replaced: the tree forgets every node, then selects the first.
    void resetSeriesTree();
    // The tree and the coins are about to be freed or replaced: the views let go of them and
    // paint nothing until the new ones are in.
    void collectionAboutToBeReplaced() override;
    void collectionReplaced() override;
    void recordsAboutToBeRemoved() override { ++m_recordsLeaving; }
    bool m_replacingCollection = false;
    // Counts the times records were about to go or the collection to be replaced: long work in
    // turns over the records stops when it changes.
    quint64 m_recordsLeaving = 0;
    // The price lists were read again: second lines, name styles and the current lists follow.
    void seriesPricesChanged();
    // The series name in the selection title at the largest size that fits (8 points at least).
    void FitSelectedLabel(const QString &text);

    bool TreeView1MouseDown(QMouseEvent *event, SeriesNode *node);
    bool TreeView1DragOver(const SeriesNode *target) const;

public slots:
    void TreeView1Expanded(const QModelIndex &index);
    void TreeView1Collapsed(const QModelIndex &index);
    void TreeView1EndDrag(const QModelIndex &target);
    void TreeView1DblClick();
    void TreeScrollTimer();
    void mRightMenuPopup();
    void MA_ExpandAllExecute();
    void MA_CollapseAllExecute();

private:
    // TreeView1Change runs these in order; later pages add their rows in main_form_series.cpp.
    enum SeriesStepFlag : int {
        EveryChange = 0,
        FullChange = 1, // skipped for the price disclaimer's OK
        NeedsNode = 2,  // skipped while no series is selected
    };
    struct SeriesChangeStep {
        const char *name;
        void (TMainForm::*run)(SeriesNode *node);
        int flags;
    };
    static const std::vector<SeriesChangeStep> &seriesChangeSteps();
    void resetAskingPrice(SeriesNode *node);
    void showSelectionTitle(SeriesNode *node);
    void fillGradeList(SeriesNode *node);
    void fillSeriesPrices(SeriesNode *node);
    void showSeriesPages(SeriesNode *node);
    void placeSeriesStatusBar(SeriesNode *node);

    void createSeriesTree();
    void createSeriesTreeMenu();
    void applySeriesTreeTexts();
    void treeCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void seriesPicturesSwitched();
    void seriesButtonsSwitched();
    void restoreExpandedSeries();
    void aimTimer1AtTreeScroll();

    SeriesTreeModel *m_seriesModel = nullptr;
    // --- end of the series tree block

    // --- Series operations (main_form_series_operations.cpp, main_form_country_menus.cpp):
    // the series-properties dialog, delete, empty, sort, and the "Add countries" menu
public:
    class TNewFolder_Form *newFolderForm() const { return m_newFolderForm; }
    // Add a new series (Sender AddSubNode) or edit the properties of DragNode.
    void ActionPropertiesExecute(QObject *Sender);
    // Delete DragNode with everything below it, or empty it (Sender EmptyNode).
    void DeleteNodeExecute(QObject *Sender);
    // The clipboard transfer (main_form_clipboard.cpp): copy DragNode's branch with its coins,
    // copy the grid's chosen coins, paste a block into the tree.
    void CopyNodeExecute();
    void MA_CopyCoinGridExecute();
    void PasteNodeExecute();
    // Reads the clipboard's block and adds its folders and coins to the collection: the counts
    // the block states (0 and 0 without a block). Reading and planning run in turns and Escape
    // stops them; none when stopped or unreadable, and then nothing has changed.
    struct ClipCounts {
        qint32 folders = 0;
        qint32 coins = 0;
    };
    std::optional<ClipCounts> PasteClipBoard();
    void createCoinGridMenu();
    void applyClipboardTexts();
    void openCoinGridMenu(const QPoint &globalPos);
    // Sort the selected series' sub-series by name, or by date (Sender MASortByDate).
    void MASortExecute(QObject *Sender);
    // The "Add countries" menu from the country list, once the language is set at start-up.
    void SetupCountryMenu();
    // Hides an empty country submenu; the grid shows the others' items in columns.
    void ArrangeCountryMenus(QMenu *submenu, class CountryMenuGrid *grid);
    // Adds the series of a structure set (a country number, 9999 every coin set, 9998 every
    // bank-note set) after the question; `caption` is the menu item's.
    void Addentireworld1Click(qint32 tag, const QString &caption);
    // After a load: offers the series the structure files hold beyond the collection's.
    void OfferNewCoinTypes();
    QList<class CountryMenuGrid *> countryGrids() const { return m_countryGrids; }

private:
    void createNewFolderForm();
    void connectSeriesOperations();
    // The "View coin size" button follows the selected series (filled in by the size view).
    void updateViewSizeButton();
    class TNewFolder_Form *m_newFolderForm = nullptr;
    QList<class CountryMenuGrid *> m_countryGrids;
    // Merges a structure set into the tree, the views following.
    struct StructureMergeResult addStructureSet(qint32 set);
    // --- end of the series operations block

    // --- Favourites and special series (main_form_series_info.cpp)
public:
    class QCheckBox *FavoriteBox = nullptr; // the selected series is a favourite
    // Rebuilds FavoriteList and the Favorites menu from the tree.
    void SetupFavorites();
    void FavoriteBoxClick();
    // The favourite at this place of FavoriteList selected, at the tree's top.
    void FavoriteMenuClick(int index);
    // The six special-series references found again in the tree.
    void FindQuarterNode();
    // The jumps of the picture menus' items.
    void GotoQuarterNode();
    void GotoATBNode();
    void GotoDollarNode();

private:
    void createFavoriteBox();
    void applyFavoriteBoxTexts();
    void placeFavoriteBox();
    void showFavoriteBox(SeriesNode *node);
    // Selects the node and makes it the tree's top row, the tree repainted once.
    void showSeriesAtTop(SeriesNode *node);
    void jumpToSpecialSeries(SeriesNode *target);
    // --- end of the favourites and special series block

    // --- Series text and themes (main_form_series_text.cpp): the information tab
public:
    class QToolButton *SeriesInfoPin = nullptr; // down: the series text is edited
    class ThemesBox *themesBox = nullptr;
    void BuildThemePanel();
    void RefreshThemeChecks();
    void SeriesInfoPinClick();
    void RichEdit1Change();
    void Font1Click();

private:
    void createSeriesTextControls(class QBoxLayout *info);
    // The series change's steps: the text loaded, the theme checks.
    void showSeriesText(SeriesNode *node);
    void refreshThemeChecks(SeriesNode *node);
    bool m_bioEdited = false; // the user changed the shown text since it was loaded
    // --- end of the series text block

    // --- eBooks page (main_form_ebooks.cpp)
public:
    class EbooksPage *ebooksPage() const { return m_ebooksPage; }
    // The series change's step: the book list for the series.
    void SetUpBookList(SeriesNode *node);
    void MA_SetupEbookExecute();

private:
    void createEbooksPage();
    class EbooksPage *m_ebooksPage = nullptr;
    // --- end of the eBooks page block

    // --- Report list (main_form_reports.cpp): the drop-down of graphs and templates and the
    // pipelines the report engine reads through
public:
    class ReportChoice *reportChoice() const { return m_reportChoice; }
    ReportPipelines &reportPipelines() { return *m_reportPipelines; }
    // Fills the report list: at creation, after a load and after the default collection.
    void BuildReportBox();
    void RemoveReportUDFFields();
    // The page switch stops a printing report after its page; the close detaches the
    // pipelines from the window.
    void stopPrintingReport();
    // The collection goes: the report shown no longer has its records.
    void closeReports();

private:
    void createReportChoice();
    class ReportChoice *m_reportChoice = nullptr;
    std::unique_ptr<ReportPipelines> m_reportPipelines;
    // --- end of the report list block

    // --- Varieties page (main_form_varieties.cpp)
public:
    class VarietiesPage *varietiesPage() const { return m_varietiesPage; }
    // Lays the page out for the mode and shows or hides its tab (start-up, mode switch).
    void SetupVarieties();

private:
    bool varietiesTabWanted(const SeriesNode *node) const;
    // Shown, the tab goes to its place beside the series page; hidden, further back.
    void placeVarietiesTab(bool shown);
    // Series change steps: a pending change written to its own series, then the page loaded
    // for the new one while it is shown.
    void saveVarietiesForSeriesChange(SeriesNode *node);
    void loadVarietiesForSeriesChange(SeriesNode *node);
    // The close query's last step: false when a pending change could not be written.
    bool saveVarietiesAtClose();
    class VarietiesPage *m_varietiesPage = nullptr;
    // --- end of the varieties page block

    // --- Coin list (main_form_coins.cpp): the grid of the coins page
public:
    // The coin on the grid's current row, or nullptr when no coin is shown.
    tCoinInfo *currentCoin() const;
    // The visible coins carrying the run-time `selected` mark, in grid order.
    QList<tCoinInfo *> selectedCoins() const;
    // A shown coin was edited: its row and the totals are drawn again.
    void refreshCoin(tCoinInfo *coin);
    // The selected series' coins in CoinList order through the view boxes. The first visible
    // coin, or the one current before when it is still visible, becomes current, and
    // CoinGridClick runs (with currentCoin() nullptr when no coin is visible).
    void SortCoins();
    // The selected series' coins sorted by CoinSortOrder; IncludeCoin (or nullptr) is shown
    // whatever the view boxes say. The current coin stays current when it is still shown;
    // CoinGridClick runs only when another coin becomes current.
    void SortFolderCoins(tCoinInfo *IncludeCoin);
    void ShowNoCoinsMessage();
    void ShowSelectionTotals();
    void HaveCheckClick();

    class CoinGridView *CoinGrid = nullptr;      // made with the first collection, in CoinGridPanel
    class QLabel *WarningPanelCoins = nullptr;   // in the grid's place while no coin is visible
    class QCheckBox *HaveCheck = nullptr;        // the view boxes
    class QCheckBox *NeedCheck = nullptr;
    class QCheckBox *SellCheck = nullptr;
    class QCheckBox *SoldCheck = nullptr;
    class QLabel *View2Label = nullptr;          // how many coins the view boxes hide
    class QWidget *SumPanel = nullptr;           // totals of the marked coins
    int NextCoinSort = 0;                        // the step of the title-click cycle: 0, 1 or 2
    int LastCoinGridRow = -1;                    // anchor of shift and control clicks; -1 none

private:
    void CoinGridMouseDown(class QMouseEvent *event, int row);
    void CoinGridTitleClick(int column);
    void CoinGridSelectCell(int previousRow);
    void CoinGridColumnMoved(int From, int To);
    void CoinGridExit();
    // --- end of the coin list block

    // --- Coin list, private
    void createCoinGrid();
    void applyCoinGridTexts();
    // The "coin list" step of a series change.
    void showSeriesCoins(SeriesNode *node);
    // The coins page's part of PageControl1Change.
    void coinsPageShown();
    // The steps of PageControl1Change (main_form_pages.cpp).
    void closeEnlargedPicture(QWidget *shown);
    void applyReportChoice(QWidget *shown);
    void layOutPriceGrids(QWidget *shown);
    void leavePage(QWidget *shown);
    void rememberShownPage(QWidget *shown);
    void restoreNotesEditor(QWidget *shown);
    void showPricingPage(QWidget *shown);
    void showSeriesPage(QWidget *shown);
    void showReportsPage(QWidget *shown);
    void showImagesPage(QWidget *shown);
    void showVarietiesPage(QWidget *shown);
    void showCoinsPage(QWidget *shown);
    void showEbooksPage(QWidget *shown);
    void leavePricingPage();
    void closePriceDisclaimer(QWidget *shown);
    void setPriceGridRows(QWidget *shown);
    // The pricing page's steps of a series change.
    void setPriceGridRowCount(SeriesNode *node);
    void showSeriesPricing(SeriesNode *node);
    void hidePriceDisclaimer(SeriesNode *node);
    void createPriceGrids();
    void resizePriceGrids();
    QList<MetalItem> m_metalBox; // metal names with their codes, by name
    void leaveVarietiesPage();
    struct CoinViewBoxes coinViewBoxes() const;
    // Sorts and keeps the current coin current; CoinGridClick when `announce` and the coin changed.
    void sortCoinsKeepingRow(tCoinInfo *IncludeCoin, bool announce);
    void moveCoinGridRow(int row);
    void scheduleSelectionTotals();

    class CoinListModel *m_coinModel = nullptr;
    class QLabel *m_viewLabel = nullptr;
    QList<class QLabel *> m_sumCaptions; // Selected, Cost, Value, Have, Need, Sell, Sold, Metal
    QList<class QLabel *> m_sumValues;
    int m_hiddenCoins = 0;
    bool m_coinRowMoving = false; // the program moves the current row
    bool m_totalsPending = false;
    // --- end of the coin list, private

    // --- Statistics (main_form_statistics.cpp): the Stats tab of the series page
public:
    // The latest statistics run; empty until the first.
    std::unique_ptr<TCalculateThread> CalculateThread;
    class StatisticsTab *statisticsTab() const { return m_statisticsTab; }
    // The series page's tab change; also run for a new series or on return to the series page
    // while the Stats tab is shown.
    void PageControl2Change();
    void ShowStatistics(TCalculateThread &Sender);

private:
    void createStatisticsTab();
    // The series change's step: the statistics of the new series while their tab is shown.
    void refreshStatistics(SeriesNode *node);
    // Coins or prices changed (import, paste, populate, a coin added or deleted): the Stats tab
    // in view counts again.
    void statisticsDataChanged();
    void runStatistics(SeriesNode *node);
    // A run left unfinished is marked finished, so it is never waited for again.
    void stopStatistics();
    class StatisticsTab *m_statisticsTab = nullptr;
    // --- end of the statistics block

    // --- Series pictures, the big view and the size view, the coin thumbnails and the picture
    // menus of the special series (main_form_series_images.cpp)
public:
    // Shows a stored picture path ("~" for the program folder) fitted in the view; false, with
    // the view empty, when there is no path or the file cannot be read.
    bool ShowFolderImage(class TMouseImage *view, const QString &storedPath);
    // "Select obverse image" / "Select reverse image" of the tree's menu (Sender tells which).
    void SelectObverseImage1Click(QObject *Sender);
    // A press on a series picture (Image2 or Image3): opens it large, or closes it when shown.
    void Image2MouseDown(QObject *Sender);
    // Closes the big view and shows the tree again.
    void BigImageDown();
    void BigImageMouseDown();
    void BigLabelDblClick();
    // "View coin size": opens the size view, or closes it unless Sender is the stack picker.
    void ViewSizeBtnClick(QObject *Sender);
    void StackPickerBoxChange();
    void ShowLegendButtonClick();
    void LayoutThumbnails();
    void ThumNailExpBtnClick();
    void LoadCoinThumbnails();
    void SetupStateMenu();
    void SetupATBMenu();
    void SetupDollarMenu();
    // The picture menus' items, drawn by the window.
    QSize StateQuarterImage1MeasureItem(const QString &caption, const QFontMetrics &metrics) const;
    void StateQuarterImage1DrawItem(QPainter &painter, const QString &caption, const QRect &rect,
                                    bool highlighted) const;
    QList<class CountryMenuGrid *> pictureMenuGrids() const { return m_pictureMenuGrids; }

    class BigImagePanel *ImagePanel = nullptr; // in the tree's place while open
    class CoinThumbnailPanel *ThumbnailPanel = nullptr;
    QString BigLabelFile;         // the series picture last opened large
    bool ShowSizeLegend = false;  // the overlay over the size view's stack
    QString StoreThumbObvPath;    // the files the thumbnails show
    QString StoreThumbRevPath;
    ThumbnailCache &thumbnailCache() { return m_thumbnailCache; }

private:
    void createBigImagePanel();
    void createThumbnailPanel(class QBoxLayout *row);
    void applySeriesPictureTexts();
    // Steps of a series change.
    void updateViewSizeButton(SeriesNode *node);
    void showSeriesPictures(SeriesNode *node);
    void showCoinThumbnails(SeriesNode *node);
    // The stack picker's entry as the settings keep it.
    void restoreSizeScale();
    // One thumbnail side: the file shown, or the panel's text when there is none.
    void showThumbnail(class TMouseImage *view, class QLabel *panel, const QString &file, QString &stored,
                       const QString &noImage);
    // The rows of a picture menu in their columns; a chosen row jumps to its series.
    void setUpPictureMenu(QMenu *menu, int table, std::function<void()> jump);
    QList<class CountryMenuGrid *> m_pictureMenuGrids;
    bool m_layingOutThumbnails = false;
    ThumbnailCache m_thumbnailCache;
    // --- end of the series pictures block

    // --- Magnifier over the big series picture (main_form_magnifier.cpp)
public:
    class TCoolLoupe *CoolLoupe1 = nullptr; // in the small picture's panel while in use

private:
    void createMagnifier();
    class SeriesMagnifier *m_magnifier = nullptr;
    // --- end of the magnifier block

    // --- Coin editor (main_form_coin_editor.cpp): the editor panel beside the grid
    // Shows the current row's coin in the editor (the grid calls it whenever its current row
    // changes, also when the program moves it).
    void CoinGridClick();

public:
    // The editor's controls, made in EditorPanel on first use.
    class CoinEditorPanel *coinEditor();
    // Shows a coin in the editor; nullptr empties the controls and disables them. A store
    // writes only while the shown coin is in the visible list.
    void showCoin(tCoinInfo *coin);
    tCoinInfo *shownCoin() const { return m_shownCoin; }
    // The store step: the value of the control Sender into the shown coin and the selected ones.
    void StuffCoinInfo(QObject *Sender);
    void GradeBoxExit(QObject *Sender);
    // A year-and-mint or grade-modifier choice of the user; the pricing grid follows it.
    void DateMintBoxChange(QObject *Sender);
    // A grade chosen by the user: the pricing grid's row follows it.
    void GradeBoxChange();
    void BuyBoxClick(QObject *Sender);
    void PriceEditEnter(QObject *Sender);
    void PriceEditExit(QObject *Sender);
    void ItemNoEditEnter();
    void ItemNoEditExit();
    // Refills the year-and-mint list from CurrPriceList; KeepPos keeps its choice.
    void BuildDateMintBoxList(bool KeepPos);
    // The grade box takes the titles of CurrGradeList.
    void fillGradeBox();
    void SetupStorageList();
    void SetupGradedByList();
    // Storage places and grading services met in a loaded collection join the boxes.
    void addEditorBoxItems(const QStringList &stored, const QStringList &gradedBy);
    void ResetUDFControls(bool Enable);

private:
    void createCoinEditor();
    void applyCoinEditorTexts();
    void coinEditorControlLeft(QWidget *control);
    void clearCoinEditor();
    void showCoinFields(tCoinInfo &coin);
    // Refills the modifier list for the chosen year and mint and selects the coin's modifier.
    void showGradeModifiers(tCoinInfo &coin);
    // Returns whether any coin was written. With `followCoin` the view boxes and the grid follow
    // the edited coin afterwards.
    bool storeCoin(tCoinInfo &shown, QObject *Sender, const QList<tCoinInfo *> &targets, bool followCoin = true);
    void coinsStored(const QList<tCoinInfo *> &changed);
    // The series sorted again with the coin shown whatever the view boxes say, its row current.
    void showSortedCoin(tCoinInfo &coin);
    // The owned mark of each year-and-mint item, from the visible coins.
    void refreshDateMintMarks();
    // The entry of the year-and-mint choice while the list still matches CurrPriceList.
    tPriceInfo *chosenDateMintEntry() const;
    // The shown coin while it is still visible, else nullptr.
    tCoinInfo *storableCoin() const;

    class CoinEditorPanel *m_coinEditor = nullptr;
    tCoinInfo *m_shownCoin = nullptr;
    QList<tPriceInfo *> m_dateMintSource; // the CurrPriceList the year-and-mint list shows
    QList<tPriceInfo *> m_dateMintItems;  // the entry of each year-and-mint item
    QList<GradeItem> m_gradeBoxSource;
    QString HoldEdit;          // the item number when its box was entered
    int m_shownPurchase = 0;   // the picker's day as the coin was shown
    QString m_shownPrice[2];   // the purchase and sell price boxes as the coin was shown
    QString m_priceOnEntry;    // the price box's text once entered
    // --- end of the coin editor block

    // --- User-defined fields (main_form_user_fields.cpp): the designer, the fields' controls
    // in the coin editor, their history lists and buttons, and the enlarged notes
public:
    // The designer, then the controls made again; with the application as Sender only the
    // controls are made again.
    void MA_UDFExecute(QObject *Sender);
    void CreateUDFobjects();
    void FindUDFhistory();
    // A phone field edited by the user: the text formatted, the caret kept.
    void FormatPhoneField(class QLineEdit *edit);
    // The button of an attachment field: opens the file or address, or picks a file.
    void RzButtonEdit1ButtonClick(class QLineEdit *Sender);
    // The button of a coin-facts field: the service's page of the number.
    void OpenCoinFactsPage(class QLineEdit *Sender);
    // With `toggle` the enlarged notes layout is switched, else the current state is applied.
    void NoteMaxedBtnClick(bool toggle);
    bool NoteMaxed = false;
    QString coinFactsSite() const;

private:
    void freeUDFobjects();
    void showUserFields(tCoinInfo &coin);
    // The user-field branch of the store step; returns whether a coin was written.
    bool storeUserFields(tCoinInfo &shown, const QList<tCoinInfo *> &targets);
    void resetUserFieldControls(bool Enable);
    void wireUserFieldControls();
    bool isMoneyUserField(QObject *control) const;
    // --- end of the user-field block

    // --- Report bin (main_form_bin.cpp): the bin symbol on the coin editor and the bin tab of
    // the reports page
public:
    // The one bin display update, run after every change of the bin: the symbol's picture and
    // count, the bin tab's count, the coin grid's bin column, and the bin tab shown only while
    // the bin holds coins ("Preview" in its place once it empties). The bin grid follows the
    // bin by itself.
    void updateBinDisplay();
    class ReportBinTab *reportBinTab() const { return m_reportBinTab; }
    class BinSymbolPanel *binSymbol() const;
    // A coin-grid drag over the symbol or its labels: taken only from the coin grid while a
    // coin row is current.
    bool Image4DragOver(QObject *source) const;
    // The coin-grid drag dropped on the symbol: the current coin in or out of the bin.
    void CoinGridEndDrag();
    // A click on the symbol or its labels: the selected coins and the current one in or out.
    void Image4DblClick();
    // Empty bin; also when a collection is made or opened.
    void BitBtn7Click();
    // Go to this coin: the coins page with the coin's series selected and its row current.
    void BitBtn9Click(tCoinInfo *coin);
    void BinScrollTimer();

private:
    void createReportBin();
    // The reports page opens: with coins in the bin, its picture panel square and the first
    // row current with its picture.
    void showReportBin();
    void createBinSymbol();
    void applyBinSymbolTexts();
    void aimTimer1AtBinScroll();
    void stopBinScroll();
    class ReportBinTab *m_reportBinTab = nullptr;
    // --- end of the report bin block

    // --- Find by item number and find text (main_form_find.cpp)
public:
    // The last text search, kept for the run so the dialog reopens with it and F3 repeats it.
    QString DefaultFindText;
    int DefaultFindType = 0;  // 0 series names, 1 coin descriptions
    int DefaultFindStart = 0; // not 0: a search starts at the selected series (the dialog sets it)
    // A text search or a find of tracked coins runs; a second one asked meanwhile is ignored
    // (hold it with SearchInProgressGuard).
    bool SearchTextInProgress = false;
    // The text search from the selection (continueMode, or DefaultFindStart set) or from the
    // root; true when a series or a coin was found and shown. Nothing found: the message.
    bool FindText(bool continueMode);
    // The number dialog's OK: true when the coin was found and shown.
    bool findCoinByNumber(qint32 N);
    // The coins page with the coin's series selected and its row current; a coin the view boxes
    // hide is shown as an extra last row.
    void showCoinOnCoinsPage(tCoinInfo *coin);

public slots:
    void MA_FindCoinExecute();
    void MA_FindTextExecute();
    void SearchTextExecute();

private:
    // A coin found by the text search: its series, the coins page, the coin sorted in.
    void showFoundCoin(SeriesNode *node, tCoinInfo *coin);
    // --- end of the find block

    // --- Coin tracking (main_form_tracking.cpp): the tracking menu's commands
public:
    // Track all, untrack all, to the bin and to the clipboard: each action's data is its command.
    void TrackCoins(int Tag);

public slots:
    // The four tracking commands: the sender's command goes to TrackCoins.
    void MA_TrackAllExecute();
    void MA_FindTrackedExecute();

private:
    void setUpTrackingCommands();
    // --- end of the coin tracking block

    // --- New, clone, delete and undo of coins (main_form_coin_edits.cpp): the buttons below
    // the coin grid
public:
    class QPushButton *NewCoinBtn = nullptr;
    class QPushButton *CloneCoinBtn = nullptr;
    class QPushButton *DeleteCoinBtn = nullptr;
    class QPushButton *UndoCoinBtn = nullptr;
    bool AskingCoin = true; // deleting coins asks first; the "don't ask" box ends it for the run
    // New (Sender NewCoinBtn) or Clone (Sender CloneCoinBtn) of a coin of the selected series.
    void NewCoinBtnClick(QObject *Sender);
    // Removes the current row's coin and the marked ones.
    void DeleteCoinBtnClick();
    // Takes back the newest coin change.
    void UndoCoinBtnClick();
    // Undo is enabled exactly while the coin undo list holds records.
    void updateCoinUndoButton();

private:
    void createCoinButtons(class QBoxLayout *row);
    void applyCoinButtonTexts();
    // The grid and its companions for a filled or an empty visible list: the grid or the
    // no-coins panel, the Images tab, Delete and Clone, the status bar.
    void showCoinListState(bool filled);
    // The second lines of the series and those above it follow their entry counts.
    void seriesCountsChanged(const SeriesNode *series);
    // The enlarged notes layout left, as every coin operation starts.
    void leaveEnlargedNotes();
    // The focus back on the control an undone change came from.
    void focusChangedField(QObject *ChangedField);
    // --- end of the new, clone, delete and undo block

    // --- Coin import (main_form_import.cpp): the import dialog the Open command opens
public:
    // An import file chosen in the Open dialog: read, listed in the import dialog, and its coins
    // added on the dialog's OK. A file that cannot be read is reported and nothing changes.
    void importCoins(const QString &fileName);

private:
    // The window's steps once the imported coins are in the collection.
    void coinsImported(const struct ImportAcceptance &done);
    // --- end of the coin import block

    // --- Tool windows (main_form_tools.cpp): each open at most once
public:
    bool BullionInUse = false; // the bullion calculator is open
    class TBullionForm *bullionForm() const;
public slots:
    void MA_BullionExecute();
private:
    QPointer<class TBullionForm> m_bullionForm;
public:
    // The keypad converters.
    bool BurmeseInUse = false;
    bool ThailandInUse = false;
    bool BengaliInUse = false;
    bool NepalInUse = false;
    bool NepalScript = false; // the Nepali converter's alternate styles, for this run only
    class TBurmeseForm *burmeseForm() const;
    class TThailandForm *thailandForm() const;
    class TBengaliForm *bengaliForm() const;
    class TNepalForm *nepalForm() const;
public slots:
    void MA_BurmaExecute();
    void MA_ThaiExecute();
    void MA_BengaliExecute();
    void MA_NepalExecute();
private:
    // What a converter window needs, its screen factor Scale1 / Scale2 given.
    struct ConverterHost converterHost(bool &inUse, int scale1, int scale2);
    QPointer<class TBurmeseForm> m_burmeseForm;
    QPointer<class TThailandForm> m_thailandForm;
    QPointer<class TBengaliForm> m_bengaliForm;
    QPointer<class TNepalForm> m_nepalForm;
public:
    // The bank-note title tool.
    bool NBNInUse = false;
    class TNBNForm *nbnForm() const;
public slots:
    void MA_NBNExecute();
private:
    QPointer<class TNBNForm> m_nbnForm;
public:
    // The Hebrew and Roman converters.
    bool HebrewInUse = false;
    bool RomanInUse = false;
    class THebrewForm *hebrewForm() const;
    class TRomanForm *romanForm() const;
public slots:
    void MA_HebrewExecute();
    void MA_RomanExecute();
private:
    QPointer<class THebrewForm> m_hebrewForm;
    QPointer<class TRomanForm> m_romanForm;
public:
    // The Japanese era converter.
    bool JapaneseInUse = false;
    class TJapaneseForm *japaneseForm() const;
public slots:
    void MA_JapanExecute();
private:
    QPointer<class TJapaneseForm> m_japaneseForm;
public:
    // The Arabic and Persian converter; its era and script are kept for the run only.
    bool ArabicInUse = false;
    int ArabEra = 0;    // 0 A.H., 1 S.H., 2 M.S.
    int ArabScript = 0; // 0 Arab, 1 Persian
    class TArabicForm *arabicForm() const;
public slots:
    void MA_ArabExecute();
private:
    QPointer<class TArabicForm> m_arabicForm;
public:
    // The Minguo converter.
    bool TaiwanInUse = false;
    class TTaiwanForm *taiwanForm() const;
public slots:
    void MA_TaiwanExecute();
private:
    QPointer<class TTaiwanForm> m_taiwanForm;
    // --- end of the tool windows block

    // --- User grade scales (main_form_grades.cpp) and populating a series (main_form_populate.cpp)
public slots:
    // The grade-scales dialog; titles changed by OK reach the selected series' lists at once.
    void MA_UserGradesExecute();
private:
    // The grade titles changed: the selected series' grade list, the price grid's rows, the
    // coin editor's grade box and the coin grid follow.
    void gradeTitlesChanged();
    // The pricing page's Populate: the dialog over the selected series' entries, then the coins
    // made shown on the coins page, the last row current.
    void populateSelectedSeries();
    void seriesPopulated(SeriesNode *series);
    // --- end of the grade scales block

    // --- Tip of the day and the menu shortcuts (main_form_tips.cpp)
public slots:
    void MA_TipsExecute();
    void MA_MenuShortcutsExecute();
private:
    class TTipForm *makeTipForm();
    // The deferred start-up's tip, while the option is on. Modal without holding up the start-up.
    void showStartupTip();
    // --- end of the tips block

    // --- About box, support mail and web page (main_form_help.cpp)
public slots:
    void MA_AboutExecute();
    void MA_EmailHollowfenExecute();
    void MA_webpageExecute();
    // --- end of the help block

    // --- Search & track filter (main_form_filter.cpp)
public slots:
    void MA_FilterSearchExecute();

public:
    // Coins' tracks changed: the visible rows and the editor's Track box show them again.
    void tracksChanged();
    // --- end of the search & track block

public slots:
    void MA_LEnglishExecute();
    void MA_LspanishExecute();
    void MA_LfrenchExecute();
    void MA_LgermanExecute();
    void MA_LitalianExecute();
    void MA_LportugueseExecute();
    void MA_LnorwegianExecute();
    void MA_LdutchExecute();

private:
    void languageActionExecute(int code);
    QString epicMessagePicture(int CountryImageNo) const;

    MainData m_data;
    Language m_language;
    TEpicMessage *m_epicMessage = nullptr; // made on first use, kept for the run
    bool m_epicAskChecked = false;
};
