// The series pictures on the Image tab, chosen from the tree's menu and opened large in the
// tree's place; the size view of the series' coin or note over a stack of reference coins; the
// coin thumbnails beside the coin grid; the picture menus of the special US series.
#include "frame/main_form.h"

#include "catalogue/ui/country_menu_grid.h"
#include "catalogue/ui/series_tree_view.h"
#include "collection/records.h"
#include "collection/series_pictures.h"
#include "frame/event_hook.h"
#include "output/coin_images.h"
#include "output/picture_menus.h"
#include "output/size_view.h"
#include "output/ui/coin_thumbnails_panel.h"
#include "output/ui/images_page.h"
#include "output/ui/series_images_big_view.h"
#include "platform/folders.h"
#include "platform/image/picture.h"
#include "platform/image/ui/mouse_image.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/launcher_seam.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QWidgetAction>

#include <algorithm>

namespace {

// The thumbnail panel's expand button width before scaling.
constexpr int kThumbnailButtonWidth = 9;

QString quoteText(const TMainForm &form, const char *key, const char *english)
{
    return form.Translate(QStringLiteral("Quote"), QString::fromLatin1(key), QString::fromLatin1(english));
}

} // namespace

// --- Series pictures

void TMainForm::createBigImagePanel()
{
    // The panel is parented to the tab that holds the tree and stays hidden until a picture or the
    // size view is opened over it.
    ImagePanel = new BigImagePanel(TabSheet1);
    ImagePanel->hide();
    // A click on the big picture closes the panel.
    connect(ImagePanel->BigImage, &TMouseImage::mouseDown, this, [this] { BigImageMouseDown(); });
    connect(ImagePanel, &BigImagePanel::labelDoubleClicked, this, &TMainForm::BigLabelDblClick);
    // Changing the stack redraws an open size view; it also stores the choice in the settings.
    connect(ImagePanel->StackPickerBox, &QComboBox::currentIndexChanged, this, [this] { StackPickerBoxChange(); });
    connect(ImagePanel->ShowLegendButton, &QPushButton::clicked, this, [this] { ShowLegendButtonClick(); });
    // Both small pictures share one handler, which tells them apart by the view passed.
    connect(Image2, &TMouseImage::mouseDown, this, [this] { Image2MouseDown(Image2); });
    connect(Image3, &TMouseImage::mouseDown, this, [this] { Image2MouseDown(Image3); });
    connect(ViewSizeBtn, &QPushButton::clicked, this, [this] { ViewSizeBtnClick(ViewSizeBtn); });
    language().addClient(ImagePanel, [this] { applySeriesPictureTexts(); });
    applySeriesPictureTexts();
}

void TMainForm::applySeriesPictureTexts()
{
    const auto form = [this](const char *key, const char *english) {
        return Translate(QStringLiteral("Form"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    ImagePanel->applyTexts(form("Australia", "Australia"), form("Euro", "Euro"), form("United States", "United States"),
                           form("Show legend", "Legend"));
    ImagePanel->BigImage->setToolTip(
        Translate(QStringLiteral("Hints"), QStringLiteral("Big image"), QStringLiteral("Click to close")));
}

void TMainForm::restoreSizeScale()
{
    // Blocking keeps StackPickerBoxChange from redrawing during start-up.
    const QSignalBlocker quiet(ImagePanel->StackPickerBox);
    // Only a stored index within the stacks is applied; an out-of-range one leaves the box as it
    // is.
    if (m_settings.SizeScale >= 0 && m_settings.SizeScale < SizeView::StackCount)
        ImagePanel->StackPickerBox->setCurrentIndex(m_settings.SizeScale);
    // Written back in every case, so the setting always matches the box.
    m_settings.SizeScale = ImagePanel->StackPickerBox->currentIndex();
}

bool TMainForm::ShowFolderImage(TMouseImage *view, const QString &storedPath)
{
    // Cleared and given the no-image hint first, so every failed path leaves an empty view with
    // that hint.
    view->clear();
    const QString path = fullpath(storedPath);
    view->setToolTip(quoteText(*this, "No folder image", "No image is attached to this folder"));
    // A stored path that is empty or only spaces means no picture is attached.
    if (path.trimmed().isEmpty())
        return false;
    Picture picture;
    QString error;
    if (!loadPicture(path, picture, error))
        return false; // the empty view and its hint say enough
    view->setPicture(picture.image);
    view->setToolTip(quoteText(*this, "Click to view", "Click to view larger image"));
    return true;
}

// A null node clears both pictures through empty paths.
void TMainForm::showSeriesPictures(SeriesNode *node)
{
    ShowFolderImage(Image2, node ? node->info.Obverse : QString());
    ShowFolderImage(Image3, node ? node->info.Reverse : QString());
}

void TMainForm::updateViewSizeButton(SeriesNode *node)
{
    // Disabled with no series, or when the series' info does not allow a size view.
    ViewSizeBtn->setEnabled(node && viewSizeEnabled(node->info));
}

void TMainForm::updateViewSizeButton()
{
    updateViewSizeButton(selectedSeries());
}

void TMainForm::SelectObverseImage1Click(QObject *Sender)
{
    SeriesNode *node = selectedSeries();
    if (!node)
        return;
    // Any sender other than the reverse command counts as obverse.
    const bool obverse = Sender != SelectReverseImage;
    FileDialogRequest request;
    request.title = QStringLiteral("Select a picture for ") + node->text
                    + (obverse ? QStringLiteral(" obverse") : QStringLiteral(" reverse"));
    request.filter = loadImageFilter();
    request.defaultSuffix = QStringLiteral("BMP");
    const QString lastFolder = imagesPage->OpenPicturePath;
    // The dialog starts in the last folder a picture came from, or in the program folder the first
    // time.
    request.initialFolder = lastFolder.isEmpty() ? Folders::programFolder() : lastFolder;
    QString chosen;
    if (!askForFile(this, request, chosen))
        return;
    Picture picture;
    QString error;
    // On a failed read neither the view nor the stored path changes.
    if (!loadPicture(chosen, picture, error)) {
        ShowEpicMessage(quoteText(*this, "Image not read", "The picture could not be read.") + QLatin1Char('\r') + error,
                        Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(), QString(), false, false, 0);
        return;
    }
    (obverse ? Image2 : Image3)->setPicture(picture.image);
    (obverse ? Image2 : Image3)
        ->setToolTip(quoteText(*this, "Click to view", "Click to view larger image"));
    (obverse ? node->info.Obverse : node->info.Reverse) = chosen;
    // The folder is remembered for the next picture dialog.
    imagesPage->OpenPicturePath = QFileInfo(chosen).absolutePath();
    // Storing the path changes the collection, so its caption shows it as modified.
    m_data.DataModified = true;
    SetMainCaption();
}

void TMainForm::Image2MouseDown(QObject *Sender)
{
    const bool obverse = Sender != Image3;
    const int tag = obverse ? BigImagePanel::Obverse : BigImagePanel::Reverse;
    // A second click on the same side while it is open closes the panel.
    if (ImagePanel->isVisible() && ImagePanel->Tag == tag) {
        BigImageDown();
        return;
    }
    ImagePanel->Tag = tag;
    // An empty small picture has nothing to enlarge; Tag has already been set to the clicked side.
    const TMouseImage *small = obverse ? Image2 : Image3;
    if (small->isEmpty())
        return;
    ImagePanel->BigImage->setPicture(small->picture());
    TreePanel->hide();
    const SeriesNode *node = selectedSeries();
    // The full path is kept for BigLabelDblClick, which opens it with the desktop.
    BigLabelFile = node ? fullpath(obverse ? node->info.Obverse : node->info.Reverse) : QString();
    ImagePanel->show();
    ImagePanel->raise();
    ImagePanel->BigLabel->show();
    ImagePanel->BigLabel->setText(QStringLiteral("  ") + ShortenPathForLabel(BigLabelFile, ImagePanel->BigLabel, true));
    // The stack picker and legend button belong to the size view only.
    ImagePanel->showSizeControls(false);
}

void TMainForm::BigImageDown()
{
    // Showing the tree again is only needed when the panel was open.
    if (ImagePanel && ImagePanel->isVisible()) {
        ImagePanel->BigLabel->hide();
        ImagePanel->hide();
        ImagePanel->BigImage->clear();
        TreePanel->show();
        ImagePanel->showSizeControls(false);
    }
    // The tag is reset even when hidden, so the next click on either picture opens it afresh.
    if (ImagePanel)
        ImagePanel->Tag = BigImagePanel::Nothing;
}

void TMainForm::BigImageMouseDown()
{
    BigImageDown();
}

void TMainForm::BigLabelDblClick()
{
    // Only an existing file is handed to the desktop.
    if (!BigLabelFile.trimmed().isEmpty() && QFileInfo::exists(BigLabelFile))
        openWithDesktop(QUrl::fromLocalFile(BigLabelFile));
}

// --- Size view

void TMainForm::ViewSizeBtnClick(QObject *Sender)
{
    const SeriesNode *node = selectedSeries();
    if (!node)
        return;
    QComboBox *picker = ImagePanel->StackPickerBox;
    // The size button toggles the view; calls passing the picker, as the stack and legend handlers
    // do, always redraw it.
    if (ImagePanel->isVisible() && ImagePanel->Tag == BigImagePanel::SizeView && Sender != picker) {
        BigImageDown();
        return;
    }
    const tnodeinfo &info = node->info;
    ImagePanel->BigImage->clear();
    ImagePanel->Tag = BigImagePanel::SizeView;
    ImagePanel->BigLabel->setText(sizeLabel(info));
    ImagePanel->show();
    ImagePanel->raise();
    // Paper money uses the bill stack and shows no stack picker; coins use the stack chosen in the
    // box.
    const bool note = info.CoinShape == SeriesCodes::PaperMoneyShape;
    const SizeStack stack = note ? billStack() : coinStack(picker->currentIndex());
    ImagePanel->showSizeControls(!note);

    // The size pictures are bitmaps whatever their names end in.
    const auto read = [this](const QString &name, QImage &image) {
        Picture picture;
        QString error;
        if (!loadPictureAs(Folders::programFile(name), PictureFormat::Bmp, picture, error)) {
            ShowEpicMessage(quoteText(*this, "Size picture missing", "The size picture could not be read:")
                                + QLatin1Char('\r') + name,
                            Translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")), QString(), QString(), false, false, 0);
            return false;
        }
        image = picture.image;
        return true;
    };
    QImage stackPicture;
    QImage overlay;
    // The mask is read only for a coin with the legend on; any failed read closes the panel after
    // its message.
    if (!read(stack.stackFile, stackPicture) || (ShowSizeLegend && !note && !read(stack.maskFile, overlay))) {
        BigImageDown();
        return;
    }
    // The layout is derived from the series' sizes, the stack and the stack picture's size.
    const SizeViewLayout layout = sizeViewLayout(info, stack, stackPicture.size());
    ImagePanel->BigImage->setPicture(drawSizeView(layout, stackPicture, overlay, ShowSizeLegend));
    TreePanel->hide();
    ImagePanel->BigImage->Tag = 1;
    ImagePanel->BigLabel->show();
}

void TMainForm::StackPickerBoxChange()
{
    // The choice is stored even when no size view is open.
    m_settings.SizeScale = ImagePanel->StackPickerBox->currentIndex();
    if (ImagePanel->isVisible() && ImagePanel->Tag == BigImagePanel::SizeView)
        ViewSizeBtnClick(ImagePanel->StackPickerBox);
}

void TMainForm::ShowLegendButtonClick()
{
    // The legend toggles even when the size view is closed and applies the next time it opens.
    ShowSizeLegend = !ShowSizeLegend;
    if (ImagePanel->isVisible() && ImagePanel->Tag == BigImagePanel::SizeView)
        ViewSizeBtnClick(ImagePanel->StackPickerBox);
}

// --- Coin thumbnails

void TMainForm::createThumbnailPanel(QBoxLayout *row)
{
    // The button width is scaled to the screen.
    ThumbnailPanel = new CoinThumbnailPanel(scaled(kThumbnailButtonWidth), CoinGridPanel);
    row->addWidget(ThumbnailPanel);
    connect(ThumbnailPanel->ThumNailExpBtn, &QPushButton::clicked, this, &TMainForm::ThumNailExpBtnClick);
    // The window's size, the splitter and the totals beside it all end here.
    onResize(ThumbnailPanel, [this] { LayoutThumbnails(); });
    LayoutThumbnails();
}

void TMainForm::LayoutThumbnails()
{
    // applyLayout can resize the panel, whose resize hook would call this again; the flag stops
    // that recursion.
    if (!ThumbnailPanel || m_layingOutThumbnails)
        return;
    m_layingOutThumbnails = true;
    ThumbnailPanel->applyLayout(
        layoutThumbnails(m_settings.ThumbNailsOut, ThumbnailPanel->clientHeight(), ThumbnailPanel->buttonWidth()));
    m_layingOutThumbnails = false;
    // The pictures are loaded after the flag is cleared, in the sizes just laid out.
    LoadCoinThumbnails();
}

void TMainForm::ThumNailExpBtnClick()
{
    m_settings.ThumbNailsOut = !m_settings.ThumbNailsOut;
    LayoutThumbnails();
}

void TMainForm::showCoinThumbnails(SeriesNode *)
{
    LoadCoinThumbnails();
}

void TMainForm::LoadCoinThumbnails()
{
    if (!ThumbnailPanel)
        return;
    TMouseImage *obverse = ThumbnailPanel->ImageScrollBox2;
    TMouseImage *reverse = ThumbnailPanel->ImageScrollBox3;
    tCoinInfo *coin = currentCoin();
    // With no coin or the thumbnails folded away, both views are emptied and the stored paths
    // cleared, so the next load reads the files afresh.
    if (!coin || !m_settings.ThumbNailsOut) {
        for (TMouseImage *view : {obverse, reverse}) {
            view->clear();
            view->hide();
        }
        StoreThumbObvPath.clear();
        StoreThumbRevPath.clear();
        return;
    }
    obverse->hide();
    reverse->hide();
    ThumbnailPanel->Panel22->clear();
    ThumbnailPanel->Panel23->clear();
    // The choice checks each candidate file for existence before picking it.
    const ThumbnailChoice choice = chooseThumbnails(*coin, [](const QString &path) { return QFileInfo::exists(path); });
    showThumbnail(obverse, ThumbnailPanel->Panel22, choice.obverse, StoreThumbObvPath,
                  QStringLiteral("No obverse image"));
    showThumbnail(reverse, ThumbnailPanel->Panel23, choice.reverse, StoreThumbRevPath,
                  QStringLiteral("No Reverse image"));
}

void TMainForm::showThumbnail(TMouseImage *view, QLabel *panel, const QString &file, QString &stored,
                              const QString &noImage)
{
    // The same file still shown is kept without reading it again.
    if (!file.isEmpty() && file == stored && !view->isEmpty()) {
        view->show();
        return;
    }
    if (!file.isEmpty()) {
        // repaint paints the loading text at once, before the possibly slow read.
        panel->setText(QStringLiteral("Loading image..."));
        panel->repaint();
        QImage picture;
        // The cache is asked for the picture at the view's size, so a resized view gets a new
        // scaled copy.
        if (m_thumbnailCache.picture(file, view->size(), picture)) {
            view->setPicture(picture);
            view->show();
            stored = file;
            return;
        }
    }
    // Nothing to show, or a file that does not read as a picture.
    view->clear();
    // The stored path is cleared so a later call tries the file again.
    stored.clear();
    panel->setText(noImage);
    panel->show();
}

// --- Picture menus of the special series

void TMainForm::setUpPictureMenu(QMenu *menu, int table, std::function<void()> jump)
{
    // Each picture menu comes from a fixed table of captions and column starts.
    const PictureMenuTable &rows = pictureMenuTable(PictureMenu(table));
    // Built again (tests do): the old grid goes with its action.
    const QString gridName = menu->objectName() + QStringLiteral("Grid");
    const auto old = std::find_if(m_pictureMenuGrids.begin(), m_pictureMenuGrids.end(),
                                  [&](CountryMenuGrid *grid) { return grid->objectName() == gridName; });
    // The old grid's position is kept so its replacement takes the same place in the list.
    const qsizetype place = old - m_pictureMenuGrids.begin();
    if (old != m_pictureMenuGrids.end())
        m_pictureMenuGrids.erase(old);
    // Clearing the menu removes the old action; the grid erased from the list went with it.
    menu->clear();
    auto *grid = new CountryMenuGrid(menu);
    grid->setObjectName(gridName);
    QList<int> starts;
    // The table's column starts are 1-based rows; the grid takes 0-based ones, so starts of 1 and
    // 18 become 0 and 17.
    for (int row : rows.columnStarts)
        starts << row - 1;
    grid->setColumnStarts(starts);
    grid->measureItem = [this](const CountryMenuGrid::Item &item, const QFontMetrics &metrics) {
        return StateQuarterImage1MeasureItem(item.caption, metrics);
    };
    grid->drawItem = [this](QPainter &painter, const CountryMenuGrid::Item &item, const QRect &rect, bool highlighted) {
        StateQuarterImage1DrawItem(painter, item.caption, rect, highlighted);
    };
    QList<CountryMenuGrid::Item> items;
    for (int row = 1; row <= rows.rows.size(); ++row) {
        CountryMenuGrid::Item item;
        item.caption = rows.rows[row - 1]; // drawn as it stands: no hot keys
        // Tags stay 1-based, matching the table's rows.
        item.tag = row;
        items << item;
    }
    grid->setItems(items);
    // Without a jump the grid has no chosen handler, so picking an item does nothing.
    if (jump)
        grid->chosen = [jump](const CountryMenuGrid::Item &) { jump(); };
    QWidgetAction *action = grid->makeAction(menu);
    action->setText(menu->title());
    menu->addAction(action);
    m_pictureMenuGrids.insert(place, grid);
}

void TMainForm::SetupStateMenu()
{
    setUpPictureMenu(StateQuarterImage1, int(PictureMenu::StateQuarters), [this] { GotoQuarterNode(); });
}

void TMainForm::SetupATBMenu()
{
    setUpPictureMenu(ATBquarterImage1, int(PictureMenu::BeautifulQuarters), [this] { GotoATBNode(); });
}

void TMainForm::SetupDollarMenu()
{
    setUpPictureMenu(PresidentialDollarImage1, int(PictureMenu::PresidentialDollars), [this] { GotoDollarNode(); });
}

QSize TMainForm::StateQuarterImage1MeasureItem(const QString &caption, const QFontMetrics &metrics) const
{
    // The caption's width and line height are handed to pictureMenuItemSize for the full item
    // size.
    return pictureMenuItemSize(QSize(metrics.horizontalAdvance(caption), metrics.height()));
}

void TMainForm::StateQuarterImage1DrawItem(QPainter &painter, const QString &caption, const QRect &rect,
                                           bool highlighted) const
{
    const QPalette colours = palette();
    // Only the highlight is filled: the menu's own background shows behind the other items, as
    // behind the rest of the menu and below a short last column.
    if (highlighted)
        painter.fillRect(rect, colours.color(QPalette::Highlight));
    painter.setPen(colours.color(highlighted ? QPalette::HighlightedText : QPalette::WindowText));
    // The text is inset only at the left and top; its right and bottom edges stay those of the
    // item.
    painter.drawText(rect.adjusted(PictureMenuTextInset, PictureMenuTextInset, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}
