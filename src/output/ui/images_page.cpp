/*
 * Builds and runs the page that shows one picture of the current coin at a time: a tab strip on
 * the right picks the picture by tab tag and index, a scroll box shows it, and a column of
 * controls loads, saves, erases, scans, prints, applies effects to and zooms it. The current coin,
 * messages, translations and some window actions come through the host, and picture paths and
 * record changes go through the coin image helpers. m_picture holds the shown picture and its
 * Modified flag, FUndoGraphic one undo copy, m_shownPath the file behind the picture, and
 * m_lastTab the tab last accepted, so that a tab change can be refused. pageShown rebuilds the
 * tabs and loads the picture when the page is shown.
 */
#include "output/ui/images_page.h"

#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_images.h"
#include "output/ui/image_tab_strip.h"
#include "platform/folders.h"
#include "platform/image/scanner.h"
#include "platform/image/transforms.h"
#include "platform/image/ui/image_scroll_box.h"
#include "platform/image/ui/picture_printer.h"
#include "platform/image/ui/vertical_label.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/launcher_seam.h"
#include "platform/widgets/printer_seam.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// askYesNo counts only this return value of the host's message as a yes.
constexpr int kYes = 129;
// Brighten passes this step to transforms::brightness and Darken passes its negative.
constexpr int kBrightnessStep = 3;
// The slider's lower bound differs from the spin box's range, so ZoomBarMouseUp passes the
// slider's value through clampImageZoom before using it.
constexpr int kZoomBarMin = 9;

struct EffectRow {
    const char *text;
};
// The list's texts, in the order of ImagesPage::Effect.
// Language keys "Effects": text 1 of each row below
constexpr EffectRow kEffects[] = {
    {"Rotate left"}, {"Rotate right"}, {"Flip Horizontally"}, {"Flip Vertically"}, {"Brighten"},
    {"Darken"}, {"More contrast"}, {"Less contrast"}, {"Sharpen"}, {"Smooth"},
    {"Crop"}, {"Resize"}, {"Find edges"}, {"Negative"}, {"Gray scale"},
};

// Two paths are compared as text after trimming and making them absolute.
QString sameFile(const QString &path)
{
    return QFileInfo(path.trimmed()).absoluteFilePath();
}

} // namespace

// The widgets must exist before the scanner connection, applyTexts and SetScanButtons, which all
// use them.
ImagesPage::ImagesPage(MainData &data, ImagesPageHost host, std::unique_ptr<TScanner> scanner, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_host(std::move(host))
    , FScanner(std::move(scanner))
{
    setObjectName(QStringLiteral("ImagesPage"));
    createWidgets();
    // Scan results arrive through the acquired signal rather than from acquire's return value.
    connect(FScanner.get(), &TScanner::acquired, this, &ImagesPage::scanFinished);
    applyTexts();
    SetScanButtons();
}

ImagesPage::~ImagesPage() = default;

void ImagesPage::createWidgets()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);

    // The scroll box and the path label have no layout; TabControl1Resize places them whenever the
    // panel is resized, which the event filter reports.
    ImagePanel = new QWidget(this);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->installEventFilter(this);
    row->addWidget(ImagePanel, 1);
    ImageScrollBox1 = new TImageScrollBox(ImagePanel);
    ImageScrollBox1->setObjectName(QStringLiteral("ImageScrollBox1"));
    ScanLabel = new VerticalLabel(ImagePanel);
    ScanLabel->setObjectName(QStringLiteral("ScanLabel"));
    ScanLabel->installEventFilter(this);

    TabControl1 = new ImageTabStrip(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    QList<ImageTabStrip::Tab> tabs;
    // With no coin only the fixed tabs come back, and the last one is treated as the add tab.
    for (const ImageTab &tab : coinImageTabs(nullptr))
        tabs.append({tab.caption, tab.tag, {}});
    const QIcon add = QIcon::fromTheme(QStringLiteral("list-add"));
    // Without a themed icon the add tab gets a "+" caption instead.
    if (add.isNull())
        tabs.last().text = QStringLiteral("+");
    else
        tabs.last().icon = add;
    TabControl1->replaceTabs(0, tabs);
    row->addWidget(TabControl1, 0, Qt::AlignTop);
    // Tab changes made during a rebuild or an erase pass while m_changingTabs is set and skip the
    // confirmation.
    connect(TabControl1, &ImageTabStrip::currentChanged, this, [this](int index) {
        if (m_changingTabs)
            return;
        if (index == m_lastTab)
            return;
        // Leaving a changed picture asks first; a refusal puts the tab back.
        const int wanted = index;
        {
            // The strip has already moved. It is put back quietly, so the old tab stays shown
            // while the user is asked and stays chosen if they refuse.
            const QSignalBlocker still(TabControl1);
            TabControl1->setCurrentIndex(m_lastTab);
        }
        if (!TabControl1Changing())
            return;
        {
            // The blocker keeps this second move from running the lambda again.
            const QSignalBlocker still(TabControl1);
            TabControl1->setCurrentIndex(wanted);
        }
        // m_lastTab is set before TabControl1Change, which may rebuild the tabs and set it once
        // more.
        m_lastTab = wanted;
        TabControl1Change();
    });

    auto *controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("ImageControls"));
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(8, 0, 0, 0);
    row->addWidget(controls);
    // Each button is added to the column in the order of the calls below.
    const auto button = [&](const char *name, void (ImagesPage::*handler)()) {
        auto *b = new QPushButton(controls);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, handler);
        column->addWidget(b);
        return b;
    };
    SelectScannerBtn = button("SelectScannerBtn", &ImagesPage::MA_PickScannerExecute);
    ScanImageBtn = button("ScanImageBtn", &ImagesPage::MA_ScanImageExecute);
    BitBtn3 = button("BitBtn3", &ImagesPage::BitBtn3Click);
    BitBtn4 = button("BitBtn4", &ImagesPage::BitBtn4Click);
    BitBtn5 = button("BitBtn5", &ImagesPage::BitBtn5Click);
    BitBtn11 = button("BitBtn11", &ImagesPage::BitBtn11Click);

    EffectsGroup = new QGroupBox(controls);
    EffectsGroup->setObjectName(QStringLiteral("EffectsGroup"));
    auto *effects = new QVBoxLayout(EffectsGroup);
    EffectsBox = new QComboBox(EffectsGroup);
    EffectsBox->setObjectName(QStringLiteral("EffectsBox"));
    // Items start empty and get their texts in applyTexts; an item's index is its effect number.
    for (int i = 0; i < EffectCount; ++i)
        EffectsBox->addItem(QString());
    effects->addWidget(EffectsBox);
    // activated fires on the user's choice only, even of the same item again, and each choice sets
    // a new undo point.
    connect(EffectsBox, &QComboBox::activated, this, &ImagesPage::EffectsBoxChange);
    ProgressBar = new QProgressBar(EffectsGroup);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    effects->addWidget(ProgressBar);
    auto *effectButtons = new QHBoxLayout;
    ApplyEffectBtn = new QPushButton(EffectsGroup);
    ApplyEffectBtn->setObjectName(QStringLiteral("ApplyEffectBtn"));
    UndoEffectBtn = new QPushButton(EffectsGroup);
    UndoEffectBtn->setObjectName(QStringLiteral("UndoEffectBtn"));
    effectButtons->addWidget(ApplyEffectBtn);
    effectButtons->addWidget(UndoEffectBtn);
    effects->addLayout(effectButtons);
    connect(ApplyEffectBtn, &QPushButton::clicked, this, &ImagesPage::ApplyEffectBtnClick);
    connect(UndoEffectBtn, &QPushButton::clicked, this, &ImagesPage::UndoEffectBtnClick);
    column->addWidget(EffectsGroup);

    ZoomGroup = new QGroupBox(controls);
    ZoomGroup->setObjectName(QStringLiteral("ZoomGroup"));
    auto *zoom = new QGridLayout(ZoomGroup);
    ImageZoom = new QSpinBox(ZoomGroup);
    ImageZoom->setObjectName(QStringLiteral("ImageZoom"));
    ImageZoom->setRange(kMinImageZoom, kMaxImageZoom);
    // The slider below is not connected to the box; only its mouse release and the box's value
    // changes carry a zoom across.
    ImageZoom->setValue(100);
    // Typing applies on Enter only; the arrows apply at once.
    ImageZoom->setKeyboardTracking(false);
    // The filter hands key presses to ImageZoomKeyPress, which may consume them.
    ImageZoom->installEventFilter(this);
    connect(ImageZoom, &QSpinBox::valueChanged, this, &ImagesPage::ImageZoomButtonClick);
    ZoomFitImageBtn = new QPushButton(ZoomGroup);
    ZoomFitImageBtn->setObjectName(QStringLiteral("ZoomFitImageBtn"));
    connect(ZoomFitImageBtn, &QPushButton::clicked, this, &ImagesPage::ZoomFitImageBtnClick);
    ZoomBar = new QSlider(Qt::Horizontal, ZoomGroup);
    ZoomBar->setObjectName(QStringLiteral("ZoomBar"));
    ZoomBar->setRange(kZoomBarMin, kMaxImageZoom);
    ZoomBar->setValue(100);
    // The slider has no valueChanged connection, so dragging changes nothing until the release the
    // filter reports.
    ZoomBar->installEventFilter(this);
    zoom->addWidget(ImageZoom, 0, 0);
    zoom->addWidget(ZoomFitImageBtn, 0, 1);
    zoom->addWidget(ZoomBar, 1, 0, 1, 2);
    column->addWidget(ZoomGroup);

    GroupBox1 = new QGroupBox(controls);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *label = new QVBoxLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    label->addWidget(Edit1);
    // textEdited fires on typing only, so showLabelGroup's setText is not stored back into the
    // coin.
    connect(Edit1, &QLineEdit::textEdited, this, &ImagesPage::Edit1Change);
    // The column keeps the label group's width while it is hidden, so the picture does not
    // shift sideways when a further picture's tab is chosen.
    QSizePolicy keepWidth = GroupBox1->sizePolicy();
    keepWidth.setRetainSizeWhenHidden(true);
    GroupBox1->setSizePolicy(keepWidth);
    GroupBox1->hide();
    column->addWidget(GroupBox1);
    column->addStretch(1);
}

QString ImagesPage::translate(const char *section, const char *key, const char *english) const
{
    // Sections and keys are Latin-1, and the English default text is UTF-8.
    return m_host.translate(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(english));
}

QString ImagesPage::quote(const char *key, const char *english) const
{
    return translate("Quote", key, english);
}

void ImagesPage::applyTexts()
{
    const auto form = [this](const char *key, const char *english) { return translate("Form", key, english); };
    // Only the three fixed tabs are named here; further pictures' tabs take their captions from
    // the coin.
    TabControl1->setTabText(0, form("Obverse", "Obverse"));
    TabControl1->setTabText(1, form("Reverse", "Reverse"));
    TabControl1->setTabText(2, form("Receipt", "Receipt"));
    SelectScannerBtn->setText(form("Select scanner", "Select scanner"));
    ScanImageBtn->setText(form("Scan image", "Scan image"));
    BitBtn3->setText(form("Load Image", "Load Image"));
    BitBtn4->setText(form("Save Image", "Save Image"));
    BitBtn5->setText(form("Erase image", "Erase image"));
    BitBtn11->setText(form("Print image", "Print image"));
    EffectsGroup->setTitle(form("Image effects", "Image effects"));
    ApplyEffectBtn->setText(form("Apply", "Apply"));
    UndoEffectBtn->setText(form("Undo", "Undo"));
    ZoomGroup->setTitle(form("Zoom", "Zoom"));
    ZoomFitImageBtn->setText(form("Auto", "Auto"));
    GroupBox1->setTitle(form("Image label", "Image label"));
    // Each effect's English text serves both as its key in the "Effects" section and as its
    // default.
    for (int i = 0; i < EffectCount; ++i)
        EffectsBox->setItemText(i, translate("Effects", kEffects[i].text, kEffects[i].text));
}

int ImagesPage::currentTag() const
{
    // With no current tab, tabData returns an empty QVariant and the tag is 0.
    return TabControl1->tabData(TabControl1->currentIndex()).toInt();
}

QString ImagesPage::currentPath() const
{
    tCoinInfo *coin = m_host.currentCoin();
    // The path depends on both the tag and the tab index, and is empty when there is no coin.
    return coin ? coinImagePath(*coin, currentTag(), TabControl1->currentIndex()) : QString();
}

bool ImagesPage::askYesNo(const QString &text)
{
    return m_host.message(text, quote("Yes", "Yes"), quote("No", "No")) == kYes;
}

void ImagesPage::showError(const QString &text)
{
    // The empty second text asks for a single button.
    m_host.message(text, translate("Form", "OK", "OK"), QString());
}

void ImagesPage::pageShown()
{
    BuildImageTabs();
    ShowCoinImage();
    m_picture.Modified = false;
}

void ImagesPage::BuildImageTabs()
{
    // For the rest of the rebuild m_changingTabs is true and the strip's signals are blocked; both
    // are restored on return.
    const QScopedValueRollback<bool> quiet(m_changingTabs, true);
    const QSignalBlocker still(TabControl1);
    // An index still in range is chosen again; otherwise replaceTabs has already moved the current
    // tab to the last one.
    const int remembered = TabControl1->currentIndex();
    // The further pictures' tabs are made as one list and handed over at once, the add tab
    // after them.
    QList<ImageTabStrip::Tab> tabs;
    const tCoinInfo *coin = m_host.currentCoin();
    for (const ImageTab &tab : coinImageTabs(coin)) {
        // Only further pictures are taken; the fixed tabs before kFirstFurtherTab are kept by
        // replaceTabs.
        if (tab.tag == FurtherImageTag)
            tabs.append({tab.caption, FurtherImageTag, {}});
    }
    // The add tab is copied from the strip's last tab so that its icon or "+" caption survives.
    // The strip must already have at least one tab.
    tabs.append(TabControl1->tabItem(TabControl1->count() - 1));
    TabControl1->replaceTabs(kFirstFurtherTab, tabs);
    if (remembered >= 0 && remembered < TabControl1->count())
        TabControl1->setCurrentIndex(remembered);
    // m_lastTab must match the rebuilt strip, because the next user change is compared against it.
    m_lastTab = TabControl1->currentIndex();
    GroupBox1->setVisible(currentTag() == FurtherImageTag);
}

void ImagesPage::ShowCoinImage()
{
    const QString path = currentPath();
    Picture loaded;
    QString error;
    // A missing file clears the view silently; a file that exists but cannot be read also shows
    // the reason, on a second line.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (loadPicture(path, loaded, error)) {
            showPicture(loaded);
            m_shownPath = path;
            showPathLabel(path);
            // The undo copy is the picture as loaded, so undo cannot go back to an earlier coin's
            // picture.
            FUndoGraphic = m_picture;
        } else {
            clearPicture();
            showError(quote("Image not read", "The picture could not be read.") + QLatin1Char('\r') + error);
        }
    } else {
        clearPicture();
    }
    m_picture.Modified = false;
    SetScanButtons();
}

void ImagesPage::TabControl1Change()
{
    tCoinInfo *coin = m_host.currentCoin();
    // If the add tab is at index 4, the new empty entry takes index 4 after the rebuild and the
    // add tab moves to 5; the remembered index then names the new entry.
    if (currentTag() == AddImageTag && coin) {
        // The empty entry is not a change of the collection until it gets a picture.
        appendEmptyImage(*coin);
        BuildImageTabs();
    }
    afterTabChange();
}

void ImagesPage::afterTabChange()
{
    showLabelGroup();
    ShowCoinImage();
}

void ImagesPage::showLabelGroup()
{
    // The caption is written with Edit1's signals blocked, so showing it is not taken as an edit.
    GroupBox1->setVisible(currentTag() == FurtherImageTag);
    const QSignalBlocker quiet(Edit1);
    Edit1->setText(currentTag() == FurtherImageTag ? TabControl1->tabText(TabControl1->currentIndex()) : QString());
}

bool ImagesPage::TabControl1Changing()
{
    // Only an unsaved change asks; a yes discards it and lets the tab change go ahead.
    if (!m_picture.Modified)
        return true;
    return askYesNo(quote("Confirm image save", "The changes to this coin image have not been saved.  Do you want to "
                                                "discard these changes?"));
}

void ImagesPage::showPicture(const Picture &picture)
{
    m_picture = picture;
    ImageScrollBox1->setPicture(m_picture.image);
    // Each shown picture starts fitted to the view, and the zoom controls then take its zoom.
    ImageScrollBox1->zoomToFullPage();
    syncZoomControls();
}

void ImagesPage::clearPicture()
{
    m_picture.clear();
    // Clearing the path stops ScanLabelDblClick and a resize from using the old file.
    m_shownPath.clear();
    ImageScrollBox1->clear();
    ScanLabel->clear();
}

void ImagesPage::redrawPicture()
{
    ImageScrollBox1->setPicture(m_picture.image);
}

void ImagesPage::syncZoomControls()
{
    // The zoom is cut toward zero, so 87.9 shows as 87. The blockers stop the controls from
    // applying the zoom again.
    const int zoom = int(std::trunc(ImageScrollBox1->zoom()));
    const QSignalBlocker quietBox(ImageZoom);
    const QSignalBlocker quietBar(ZoomBar);
    ImageZoom->setValue(zoom);
    ZoomBar->setValue(zoom);
}

void ImagesPage::showPathLabel(const QString &path)
{
    ScanLabel->setText(m_host.shortenPath(path, ScanLabel));
}

void ImagesPage::BitBtn3Click()
{
    tCoinInfo *coin = m_host.currentCoin();
    if (!coin)
        return;
    FileDialogRequest request;
    request.title = quote("Load picture dialog title", "Load a coin picture");
    request.filter = loadImageFilter();
    request.defaultSuffix = QStringLiteral("BMP");
    // The first dialog opens in the program folder; later ones open where the last picture was
    // loaded or saved.
    request.initialFolder = OpenPicturePath.isEmpty() ? Folders::programFolder() : OpenPicturePath;
    QString chosen;
    if (!askForFile(window(), request, chosen))
        return;
    Picture loaded;
    QString error;
    if (!loadPicture(chosen, loaded, error)) {
        showError(quote("Image not read", "The picture could not be read.") + QLatin1Char('\r') + error);
        return;
    }
    showPicture(loaded);
    const int tab = TabControl1->currentIndex();
    // The loaded file becomes this tab's picture in the coin record, which is why the data is
    // marked changed while the picture itself counts as unmodified.
    recordLoadedImage(*coin, currentTag(), tab, chosen, TabControl1->tabText(tab), m_data.DeletePictureList);
    OpenPicturePath = QFileInfo(chosen).absolutePath();
    m_shownPath = chosen;
    showPathLabel(chosen);
    SetScanButtons();
    m_data.DataModified = true;
    m_picture.Modified = false;
    FUndoGraphic = m_picture;
    m_host.setMainCaption();
}

void ImagesPage::BitBtn4Click()
{
    tCoinInfo *coin = m_host.currentCoin();
    if (!coin || m_picture.isEmpty())
        return;
    const QString current = currentPath();
    FileDialogRequest request;
    request.save = true;
    request.title = quote("Save picture dialog title", "Save Coin Image");
    request.filter = saveImageFilter();
    request.defaultSuffix = QStringLiteral("JPG");
    request.initialFolder = OpenPicturePath;
    request.fileName = QFileInfo(current).fileName();
    if (!current.trimmed().isEmpty()) {
        request.initialFolder = QFileInfo(current.trimmed()).absolutePath();
        // The dialog starts with the current file's folder, name and a filter matched to its
        // extension.
        request.filterIndex = saveFilterForPath(current);
    }
    QString chosen;
    int filter = request.filterIndex;
    if (!askForFile(window(), request, chosen, &filter))
        return;
    bool replaced = false;
    // savedImageName may change the extension to fit the chosen filter, and says so through
    // replaced.
    const QString name = savedImageName(chosen, filter, &replaced);
    // A name whose extension we changed may hit another file the user never saw.
    if (replaced && QFileInfo::exists(name) && sameFile(name) != sameFile(current)) {
        const QString text = quote("Overwrite image", "The file <name> already exists.  Do you want to replace it?")
                                 .replace(QStringLiteral("<name>"), name);
        if (!askYesNo(text))
            return;
    }
    // Written first: a failed write leaves the coin and its old file as they were.
    QString error;
    if (!savePicture(name, m_picture, error)) {
        showError(quote("Image not saved", "The picture was not saved; the coin is unchanged.") + QLatin1Char('\r')
                  + error);
        return;
    }
    const int tab = TabControl1->currentIndex();
    // The coin record changes only after the write has succeeded.
    recordSavedImage(*coin, currentTag(), tab, name, TabControl1->tabText(tab), m_data.DeletePictureList);
    m_data.DataModified = true;
    m_picture.Modified = false;
    FUndoGraphic = m_picture;
    m_host.setMainCaption();
    m_shownPath = name;
    showPathLabel(name);
    OpenPicturePath = QFileInfo(name).absolutePath();
    SetScanButtons();
}

void ImagesPage::BitBtn5Click()
{
    tCoinInfo *coin = m_host.currentCoin();
    if (!coin)
        return;
    const int tag = currentTag();
    const int tab = TabControl1->currentIndex();
    // eraseAsks decides whether a confirmation is needed at all; the two quotes become two lines.
    if (eraseAsks(*coin, tag, tab)
        && !askYesNo(quote("Delete image", "You've selected to delete this image") + QLatin1Char('\r')
                     + quote("Are you sure", "Are you sure?")))
        return;
    eraseCoinImage(*coin, tag, tab, m_data.DeletePictureList);
    bool moved = false;
    if (tag == FurtherImageTag) {
        // Erasing a further picture removes its tab, so the tabs are rebuilt before the current
        // index is checked.
        BuildImageTabs();
        // The tab index now names the add tab: the picture before it is shown instead.
        if (currentTag() == AddImageTag && TabControl1->currentIndex() > 0) {
            // m_changingTabs lets this move through the tab lambda without a confirmation.
            const QScopedValueRollback<bool> quiet(m_changingTabs, true);
            TabControl1->setCurrentIndex(TabControl1->currentIndex() - 1);
            m_lastTab = TabControl1->currentIndex();
            moved = true;
        }
    }
    clearPicture();
    SetScanButtons();
    m_data.DataModified = true;
    m_picture.Modified = false;
    m_host.setMainCaption();
    // The neighbour's picture and label are shown only after the erased picture has been cleared.
    if (moved)
        afterTabChange();
}

void ImagesPage::Edit1Change()
{
    tCoinInfo *coin = m_host.currentCoin();
    if (!coin || currentTag() != FurtherImageTag)
        return;
    const int tab = TabControl1->currentIndex();
    // The label goes into the coin and onto the tab at once, and the tab strip measures that tab
    // again.
    setImageLabel(*coin, tab, Edit1->text());
    TabControl1->setTabText(tab, Edit1->text());
    m_data.DataModified = true;
    m_host.setMainCaption();
}

void ImagesPage::MA_PickScannerExecute()
{
    const QStringList scanners = FScanner->sources();
    if (scanners.isEmpty()) {
        showError(quote("No scanner", "Orrindel was unable to detect a scanner configured on this machine."));
        return;
    }
    // Without a chooser from the host the first source is taken; an empty choice keeps the
    // selected source.
    const QString chosen = m_host.chooseScanner ? m_host.chooseScanner(scanners, FScanner->selectedSource())
                                                : scanners.first();
    if (!chosen.isEmpty())
        FScanner->selectSource(chosen);
}

void ImagesPage::MA_ScanImageExecute()
{
    if (!FScanner->isConfigured()) {
        showError(quote("No scanner", "Orrindel was unable to detect a scanner configured on this machine."));
        return;
    }
    // The window stays disabled until scanFinished, unless acquire fails at once.
    if (m_host.setWindowEnabled)
        m_host.setWindowEnabled(false);
    if (!FScanner->acquire() && m_host.setWindowEnabled)
        m_host.setWindowEnabled(true);
}

void ImagesPage::scanFinished(const ScanResult &result)
{
    if (m_host.setWindowEnabled)
        m_host.setWindowEnabled(true);
    if (!result.ok) {
        // A cancelled scan is no news; a failure says why. Nothing shown changes either way.
        if (!result.cancelled)
            showError(quote("Scan failed", "No picture was scanned.") + QLatin1Char('\r') + result.error);
        return;
    }
    OnAcquire(result.picture);
    // OnAcquire clears Modified, so it is set again here; the scanned picture exists in no file,
    // and leaving the tab asks first.
    m_picture.Modified = true;
}

void ImagesPage::OnAcquire(const Picture &scanned)
{
    showPicture(scanned);
    m_picture.Modified = false;
    // A scan has no file, so the path is cleared and double-click opens nothing.
    m_shownPath.clear();
    ScanLabel->setText(quote("New image", "New Image"));
    SetScanButtons();
    FUndoGraphic = m_picture;
}

void ImagesPage::EffectsBoxChange()
{
    // Applies do not take their own undo copies: after Brighten is chosen and applied three times,
    // undo returns to the picture before the first.
    FUndoGraphic = m_picture;
}

void ImagesPage::ApplyEffectBtnClick()
{
    if (m_picture.isEmpty())
        return;
    // The combo's index is the effect number, in the order of kEffects.
    const int effect = EffectsBox->currentIndex();
    const int horizontal = ImageScrollBox1->horizontalPosition();
    const int vertical = ImageScrollBox1->verticalPosition();
    runEffect(effect);
    // From Brighten to Smooth in the list, the scroll positions read before the effect are
    // restored.
    if (effect >= MA_BrightIncrease && effect <= MA_Smooth) {
        ImageScrollBox1->setHorizontalPosition(horizontal);
        ImageScrollBox1->setVerticalPosition(vertical);
    }
    m_picture.Modified = true;
}

void ImagesPage::runEffect(int effect)
{
    // Each transform reports its percentage to TransformProgress.
    const ::TransformProgress progress = [this](int percent) { TransformProgress(percent); };
    const QImage &image = m_picture.image;
    switch (effect) {
    case MA_RotateLeft: m_picture.image = transforms::rotate270(image, progress); break;
    case MA_RotateRight: m_picture.image = transforms::rotate90(image, progress); break;
    case MA_FlipH: m_picture.image = transforms::flipHorizontal(image, progress); break;
    case MA_FlipV: m_picture.image = transforms::flipVertical(image, progress); break;
    case MA_BrightIncrease: m_picture.image = transforms::brightness(image, kBrightnessStep, progress); break;
    case MA_BrightDecrease: m_picture.image = transforms::brightness(image, -kBrightnessStep, progress); break;
    case MA_ContrastIncrease: m_picture.image = transforms::contrast(image, true, progress); break;
    case MA_ContrastDecrease: m_picture.image = transforms::contrast(image, false, progress); break;
    case MA_Sharpen: m_picture.image = transforms::sharpen(image, progress); break;
    case MA_Smooth: m_picture.image = transforms::smooth(image, progress); break;
    case MA_Edges: m_picture.image = transforms::edges(image, progress); break;
    case MA_Negative: m_picture.image = transforms::negative(image, progress); break;
    case MA_Gray: m_picture.image = transforms::grey(image, progress); break;
    case MA_Crop: {
        // The crop keeps the part of the picture in sight, worked out from the zoom, the scroll
        // positions and the viewport and picture sizes; the result is then fitted to the view.
        const CropAmounts crop = visibleCrop(ImageScrollBox1->zoom(), ImageScrollBox1->horizontalPosition(),
                                             ImageScrollBox1->verticalPosition(), ImageScrollBox1->viewport()->size(),
                                             image.size());
        m_picture.image = transforms::crop(image, crop.left, crop.top, crop.right, crop.bottom, progress);
        redrawPicture();
        ImageScrollBox1->zoomToFullPage();
        syncZoomControls();
        // Crop redraws and fits the view itself, so it returns before the shared redraw.
        return;
    }
    case MA_Resize: {
        // The bars are hidden at the origin so maximumViewportSize reports the whole area.
        ImageScrollBox1->setHorizontalPosition(0);
        ImageScrollBox1->setVerticalPosition(0);
        ImageScrollBox1->setScrollBarsShown(false);
        const QSize view = ImageScrollBox1->maximumViewportSize();
        const QSize size = resizeToView(image.size(), view);
        {
            const QSignalBlocker quietBox(ImageZoom);
            const QSignalBlocker quietBar(ZoomBar);
            ImageZoom->setValue(100);
            ZoomBar->setValue(100);
        }
        // At zoom 100 the resized picture shows pixel for pixel; each side is also capped at the
        // view's size.
        ImageScrollBox1->setZoom(100);
        m_picture.image = transforms::resize(image, std::min(view.width(), size.width()),
                                             std::min(view.height(), size.height()), false, progress);
        ImageScrollBox1->setScrollBarsShown(true);
        break;
    }
    // An unknown effect number leaves the picture and the view as they were.
    default: return;
    }
    redrawPicture();
}

void ImagesPage::UndoEffectBtnClick()
{
    MA_UndoExecute();
}

void ImagesPage::MA_UndoExecute()
{
    if (FUndoGraphic.isEmpty())
        return;
    // Undo keeps the current Modified flag, so an undone effect still counts as unsaved.
    const bool modified = m_picture.Modified;
    m_picture = FUndoGraphic;
    m_picture.Modified = modified;
    // There is only one undo step; a second undo does nothing until a new undo copy is taken.
    FUndoGraphic.clear();
    redrawPicture();
}

void ImagesPage::TransformProgress(int percent)
{
    // Any value of 100 or more hides the bar.
    if (percent >= 100) {
        ProgressBar->hide();
        return;
    }
    ProgressBar->setValue(percent);
    ProgressBar->show();
}

void ImagesPage::ZoomFitImageBtnClick()
{
    ImageScrollBox1->zoomToFullPage();
    syncZoomControls();
}

void ImagesPage::ImageZoomButtonClick()
{
    const QSignalBlocker quiet(ZoomBar);
    // The slider follows the box's value quietly before the zoom is applied.
    ZoomBar->setValue(ImageZoom->value());
    ApplyImageZoom();
}

bool ImagesPage::ImageZoomKeyPress(int key)
{
    // zoomKeyAction decides from the key and the box's value; returning true keeps the key from
    // the spin box.
    switch (zoomKeyAction(key, ImageZoom->value())) {
    case ZoomKey::Apply:
        {
            const QSignalBlocker quietBox(ImageZoom);
            // Reading the typed text with the box's signals blocked keeps ImageZoomButtonClick
            // from applying the same zoom a second time.
            ImageZoom->interpretText();
        }
        {
            const QSignalBlocker quiet(ZoomBar);
            ZoomBar->setValue(ImageZoom->value());
        }
        ApplyImageZoom();
        return true;
    case ZoomKey::Swallow:
        return true;
    case ZoomKey::Pass:
        break;
    }
    return false;
}

void ImagesPage::ZoomBarMouseUp()
{
    // A release that left the slider at the box's value changes nothing.
    if (ZoomBar->value() == ImageZoom->value())
        return;
    {
        const QSignalBlocker quiet(ImageZoom);
        ImageZoom->setValue(clampImageZoom(ZoomBar->value()));
    }
    ApplyImageZoom();
}

void ImagesPage::ApplyImageZoom()
{
    // Out-of-range values are clamped and written back quietly before use.
    const int value = clampImageZoom(ImageZoom->value());
    {
        const QSignalBlocker quiet(ImageZoom);
        ImageZoom->setValue(value);
    }
    QWidget *frame = window();
    // Window updates stay off until the zoom and both scroll positions are set.
    frame->setUpdatesEnabled(false);
    const int oldHorizontal = ImageScrollBox1->horizontalPosition();
    const int oldVertical = ImageScrollBox1->verticalPosition();
    const int oldHorizontalRange = ImageScrollBox1->horizontalRange();
    const int oldVerticalRange = ImageScrollBox1->verticalRange();
    ImageScrollBox1->setZoom(value);
    // The bars are hidden and shown again before the new ranges are read.
    ImageScrollBox1->setScrollBarsShown(false);
    ImageScrollBox1->setScrollBarsShown(true);
    // scaledScrollPosition takes the new range, the old position and the old range for each
    // direction.
    ImageScrollBox1->setHorizontalPosition(
        scaledScrollPosition(ImageScrollBox1->horizontalRange(), oldHorizontal, oldHorizontalRange));
    ImageScrollBox1->setVerticalPosition(
        scaledScrollPosition(ImageScrollBox1->verticalRange(), oldVertical, oldVerticalRange));
    frame->setUpdatesEnabled(true);
}

void ImagesPage::TabControl1Resize()
{
    syncZoomControls();
    // The scroll box takes the rectangle squareViewRect gives for the panel's size. The label, at
    // its preferred width and the same height, sits just left of it, and never starts left of the
    // panel's edge.
    const QRect square = squareViewRect(ImagePanel->size());
    ImageScrollBox1->setGeometry(square);
    const int labelWidth = ScanLabel->sizeHint().width();
    ScanLabel->setGeometry(std::max(0, square.left() - labelWidth), square.top(), labelWidth, square.height());
    // The path is shortened again for the label's new geometry.
    if (!m_shownPath.isEmpty())
        showPathLabel(m_shownPath);
}

void ImagesPage::BitBtn11Click()
{
    if (m_picture.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    PrinterRequest request;
    // A cancelled printer dialog prints nothing.
    if (!choosePrinter(window(), printer, request))
        return;
    if (!printPictureFullPage(printer, m_picture.image))
        showError(quote("Image not printed", "The picture could not be printed."));
}

void ImagesPage::SetScanButtons()
{
    // The picture controls share one enabled state, from whether a picture is shown and from the
    // tab's tag; erase has its own.
    const ImageButtonStates states = imageButtonStates(!m_picture.isEmpty(), currentTag());
    for (QWidget *control : std::initializer_list<QWidget *>{BitBtn4, ApplyEffectBtn, UndoEffectBtn, ZoomFitImageBtn,
                                                             EffectsBox, ImageZoom, BitBtn11, ZoomBar})
        control->setEnabled(states.pictureControls);
    BitBtn5->setEnabled(states.erase);
}

void ImagesPage::ScanLabelDblClick()
{
    // Scans and cleared pictures have no path, so only a picture shown from an existing file
    // opens.
    if (!m_shownPath.isEmpty() && QFileInfo::exists(m_shownPath))
        openWithDesktop(QUrl::fromLocalFile(m_shownPath));
}

bool ImagesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImagePanel && event->type() == QEvent::Resize) {
        // TabControl1Resize runs whenever the image panel is resized.
        TabControl1Resize();
    } else if (watched == ImageZoom && event->type() == QEvent::KeyPress) {
        // A consumed key does not reach the spin box.
        if (ImageZoomKeyPress(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (watched == ZoomBar && event->type() == QEvent::MouseButtonRelease) {
        // After the slider has taken the click.
        QMetaObject::invokeMethod(this, &ImagesPage::ZoomBarMouseUp, Qt::QueuedConnection);
    } else if (watched == ScanLabel && event->type() == QEvent::MouseButtonDblClick) {
        ScanLabelDblClick();
        // The double-click is consumed after the file is opened.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
