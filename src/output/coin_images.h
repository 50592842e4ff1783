// The coin images page's rules without widgets: the image entries of a coin, its tabs, the
// pictures recorded and queued for the clean-up, the save naming, and the view geometry.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

struct tCoinInfo;

// Tags of the image tabs.
enum ImageTabTag : int {
    FurtherImageTag = 0,
    ObverseTag = 1,
    ReverseTag = 2,
    ReceiptTag = 3,
    AddImageTag = 4,
};
constexpr int kFirstFurtherTab = 3; // tab index of the first further picture

// An entry of OtherImages: the comma text of (file, label).
QString PackImageEntry(const QString &file, const QString &label);
// File: item 0, or the whole entry when it holds no comma; label: item 1 or empty.
void UnpackImageEntry(const QString &entry, QString &file, QString &label);

// The entries of OtherImages; none when it is empty after trimming.
QStringList otherImageEntries(const tCoinInfo &coin);

struct ImageTab {
    QString caption; // further pictures: the entry's label; fixed tabs: filled by the page
    int tag = FurtherImageTag;
};
// Obverse, reverse, receipt, one tab per further picture, then the add tab.
QList<ImageTab> coinImageTabs(const tCoinInfo *coin);

// The file shown on a tab; empty when there is none.
QString coinImagePath(const tCoinInfo &coin, int tag, int tabIndex);

// Loading a file: the side's old path is queued (even the same file); a further picture's
// entry is replaced without queueing.
void recordLoadedImage(tCoinInfo &coin, int tag, int tabIndex, const QString &path, const QString &caption,
                       QStringList &deleteList);
// Saving to a file: the side's old path is queued unless it names the same file (case and
// surrounding blanks aside); a further picture's entry is replaced without queueing.
void recordSavedImage(tCoinInfo &coin, int tag, int tabIndex, const QString &path, const QString &caption,
                      QStringList &deleteList);
// Erasing: the side's path is queued and emptied; a further picture's non-empty entry is queued
// as stored and the entry removed.
void eraseCoinImage(tCoinInfo &coin, int tag, int tabIndex, QStringList &deleteList);
// The add tab: one more, empty further picture.
void appendEmptyImage(tCoinInfo &coin);
// A further picture's label, its file kept whole.
void setImageLabel(tCoinInfo &coin, int tabIndex, const QString &label);
// Whether an erase of this tab asks first (a missing or blank further entry does not).
bool eraseAsks(const tCoinInfo &coin, int tag, int tabIndex);

// The save dialog's filters and their extensions, counted from 1.
QString saveImageFilter();
QString loadImageFilter();
// The filter chosen for a path by its extension; 1 when not one of ours.
int saveFilterForPath(const QString &path);
// The chosen name with the filter's extension; a typed extension equal to it but for case is
// kept. `replaced` tells whether the extension was changed.
QString savedImageName(const QString &chosen, int filter, bool *replaced = nullptr);

// Crop to the visible part: the amounts taken from each side, in picture pixels.
struct CropAmounts {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CropAmounts &) const = default;
};
CropAmounts visibleCrop(double zoom, int horizontalPosition, int verticalPosition, QSize client, QSize picture);
// Resize to fit the view, without interpolation.
QSize resizeToView(QSize picture, QSize view);
// Zoom limits and the scroll position kept in proportion when the range changes.
constexpr int kMinImageZoom = 10;
constexpr int kMaxImageZoom = 400;
int clampImageZoom(int value);
int scaledScrollPosition(int newRange, int oldPosition, int oldRange);
// The view's square inside its page.
QRect squareViewRect(QSize client);
// Keys typed into the zoom box: apply, swallow, or let through.
enum class ZoomKey { Apply, Swallow, Pass };
ZoomKey zoomKeyAction(int key, int value);

// SetScanButtons.
struct ImageButtonStates {
    bool pictureControls = false; // Save, Apply, Undo, Auto, effects, zoom box, Print, zoom bar
    bool erase = false;
    bool operator==(const ImageButtonStates &) const = default;
};
ImageButtonStates imageButtonStates(bool pictureShown, int tag);
