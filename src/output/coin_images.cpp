#include "output/coin_images.h"

#include "collection/comma_text.h"
#include "collection/records.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QStringList kSaveExtensions{QStringLiteral(".JPG"), QStringLiteral(".BMP"), QStringLiteral(".PCX"),
                                  QStringLiteral(".TIF"), QStringLiteral(".EMF"), QStringLiteral(".WMF")};

QString *sidePath(tCoinInfo &coin, int tag)
{
    switch (tag) {
    case ObverseTag: return &coin.Obverse;
    case ReverseTag: return &coin.Reverse;
    case ReceiptTag: return &coin.Receipt;
    default: return nullptr;
    }
}

void replaceEntry(tCoinInfo &coin, int tabIndex, const QString &entry)
{
    QStringList entries = otherImageEntries(coin);
    const int index = tabIndex - kFirstFurtherTab;
    if (index < 0)
        return;
    while (entries.size() <= index)
        entries << QString();
    entries[index] = entry;
    coin.OtherImages = toCommaText(entries);
}

QString sameFileKey(const QString &path) { return path.trimmed().toUpper(); }

} // namespace

QString PackImageEntry(const QString &file, const QString &label)
{
    return toCommaText({file, label});
}

void UnpackImageEntry(const QString &entry, QString &file, QString &label)
{
    if (!entry.contains(QLatin1Char(','))) {
        file = entry;
        label.clear();
        return;
    }
    const QStringList items = fromCommaText(entry);
    file = items.value(0);
    label = items.value(1);
}

QStringList otherImageEntries(const tCoinInfo &coin)
{
    if (coin.OtherImages.trimmed().isEmpty())
        return {};
    return fromCommaText(coin.OtherImages);
}

QList<ImageTab> coinImageTabs(const tCoinInfo *coin)
{
    QList<ImageTab> tabs{{QString(), ObverseTag}, {QString(), ReverseTag}, {QString(), ReceiptTag}};
    if (coin) {
        for (const QString &entry : otherImageEntries(*coin)) {
            QString file, label;
            UnpackImageEntry(entry, file, label);
            tabs << ImageTab{label, FurtherImageTag};
        }
    }
    tabs << ImageTab{QString(), AddImageTag};
    return tabs;
}

QString coinImagePath(const tCoinInfo &coin, int tag, int tabIndex)
{
    if (tag == FurtherImageTag) {
        QString file, label;
        UnpackImageEntry(otherImageEntries(coin).value(tabIndex - kFirstFurtherTab), file, label);
        return file;
    }
    QString *path = sidePath(const_cast<tCoinInfo &>(coin), tag);
    return path ? *path : QString();
}

void recordLoadedImage(tCoinInfo &coin, int tag, int tabIndex, const QString &path, const QString &caption,
                       QStringList &deleteList)
{
    if (QString *side = sidePath(coin, tag)) {
        if (!side->isEmpty())
            deleteList << *side;
        *side = path;
    } else if (tag == FurtherImageTag) {
        replaceEntry(coin, tabIndex, PackImageEntry(path, caption));
    }
}

void recordSavedImage(tCoinInfo &coin, int tag, int tabIndex, const QString &path, const QString &caption,
                      QStringList &deleteList)
{
    if (QString *side = sidePath(coin, tag)) {
        if (!side->isEmpty() && sameFileKey(*side) != sameFileKey(path))
            deleteList << *side;
        *side = path;
    } else if (tag == FurtherImageTag) {
        replaceEntry(coin, tabIndex, PackImageEntry(path, caption));
    }
}

void eraseCoinImage(tCoinInfo &coin, int tag, int tabIndex, QStringList &deleteList)
{
    if (QString *side = sidePath(coin, tag)) {
        deleteList << *side;
        side->clear();
        return;
    }
    if (tag != FurtherImageTag)
        return;
    QStringList entries = otherImageEntries(coin);
    const int index = tabIndex - kFirstFurtherTab;
    if (index < 0 || index >= entries.size())
        return;
    // The entry text as stored: the clean-up decides what to make of it.
    if (!entries.at(index).trimmed().isEmpty())
        deleteList << entries.at(index);
    entries.removeAt(index);
    coin.OtherImages = entries.isEmpty() ? QString() : toCommaText(entries);
}

void appendEmptyImage(tCoinInfo &coin)
{
    QStringList entries = otherImageEntries(coin);
    entries << QString();
    coin.OtherImages = toCommaText(entries);
}

void setImageLabel(tCoinInfo &coin, int tabIndex, const QString &label)
{
    const QStringList entries = otherImageEntries(coin);
    QString file, oldLabel;
    UnpackImageEntry(entries.value(tabIndex - kFirstFurtherTab), file, oldLabel);
    replaceEntry(coin, tabIndex, PackImageEntry(file, label));
}

bool eraseAsks(const tCoinInfo &coin, int tag, int tabIndex)
{
    if (tag != FurtherImageTag)
        return true;
    const QStringList entries = otherImageEntries(coin);
    const int index = tabIndex - kFirstFurtherTab;
    return index >= 0 && index < entries.size() && !entries.at(index).trimmed().isEmpty();
}

QString saveImageFilter()
{
    return QStringLiteral("JPEG|*.JPG|Bitmap file|*.bmp|PC Paintbrush|*.pcx|Tag Image File Format|*.tif|"
                          "Enhanced meta file|*.emf|Windows meta file|*.wmf");
}

QString loadImageFilter()
{
    return QStringLiteral("All (*.jpg;*.bmp;*.pcx;*.tif;*.emf;*.wmf)|*.jpg;*.bmp;*.pcx;*.tif;*.emf;*.wmf|"
                          "JPEG file|*.jpg|Bitmap file|*.bmp|PC Paintbrush file|*.pcx|Tag Image File Format|*.tif|"
                          "Enhanced meta file|*.emf|Windows meta file|*.wmf");
}

int saveFilterForPath(const QString &path)
{
    const QString suffix = QFileInfo(path.trimmed()).suffix();
    if (suffix.isEmpty())
        return 1;
    const int at = QStringLiteral(".JPG.BMP.PCX.TIF.EMF.WMF").indexOf(QLatin1Char('.') + suffix.toUpper());
    return at < 0 ? 1 : at / 4 + 1;
}

QString savedImageName(const QString &chosen, int filter, bool *replaced)
{
    const QString extension = kSaveExtensions.value(std::clamp(filter, 1, int(kSaveExtensions.size())) - 1);
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    if (!suffix.isEmpty() && QString(QLatin1Char('.') + suffix).compare(extension, Qt::CaseInsensitive) == 0) {
        if (replaced)
            *replaced = false;
        return chosen;
    }
    const QString base = suffix.isEmpty() ? chosen : chosen.left(chosen.size() - suffix.size() - 1);
    if (replaced)
        *replaced = true;
    return base + extension;
}

CropAmounts visibleCrop(double zoom, int horizontalPosition, int verticalPosition, QSize client, QSize picture)
{
    if (zoom <= 0)
        return {};
    CropAmounts crop;
    crop.left = int(std::trunc(100.0 / zoom * horizontalPosition));
    crop.top = int(std::trunc(100.0 / zoom * verticalPosition));
    const int width = int(std::trunc(client.width() * 100.0 / zoom));
    const int height = int(std::trunc(client.height() * 100.0 / zoom));
    crop.right = std::max(0, picture.width() - width - crop.left);
    crop.bottom = std::max(0, picture.height() - height - crop.top);
    return crop;
}

QSize resizeToView(QSize picture, QSize view)
{
    if (picture.isEmpty())
        return view;
    int width = view.width();
    int height = view.height();
    if (picture.height() < picture.width()) {
        height = std::min(view.height(), int(std::trunc(double(view.width()) / picture.width() * picture.height())));
    } else if (picture.height() > picture.width()) {
        width = std::min(view.width(), int(std::trunc(double(view.height()) / picture.height() * picture.width())));
    }
    return QSize(std::min(view.width(), width), std::min(view.height(), height));
}

int clampImageZoom(int value)
{
    return std::clamp(value, kMinImageZoom, kMaxImageZoom);
}

int scaledScrollPosition(int newRange, int oldPosition, int oldRange)
{
    if (oldRange == 0)
        return 0;
    return int(std::trunc(double(newRange) * oldPosition / oldRange));
}

QRect squareViewRect(QSize client)
{
    const int side = std::min(client.width(), client.height()) - 8;
    return QRect((client.width() - side) / 2 - 4, (client.height() - side) / 2, side, side);
}

ZoomKey zoomKeyAction(int key, int value)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return ZoomKey::Apply;
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && value >= 100)
        return ZoomKey::Swallow;
    return ZoomKey::Pass;
}

ImageButtonStates imageButtonStates(bool pictureShown, int tag)
{
    return {pictureShown, pictureShown || tag == FurtherImageTag};
}
