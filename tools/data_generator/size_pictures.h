// The size view's pictures (the stacks of reference coins with their legend overlays, and the
// reference bank note) and the built-in coin thumbnails of the special US series, drawn here.
#pragma once

#include "shipped_pictures.h"

#include <QSet>

struct tPriceInfo;

// "Australia.Stack", "Euro.Stack", "US.Stack", their ".mask" overlays and "Bill.Stack"; the
// program reads them as bitmaps.
std::vector<ShippedPicture> sizeViewPictures();

// The file names (without the leading "~") the program looks up for the varieties of the
// special series among the entries.
QSet<QString> builtInThumbnailNames(const std::vector<const tPriceInfo *> &entries);

// A 160-pixel picture for one of those names: a coin face with the design's name, or a first
// day cover.
QImage builtInThumbnailPicture(const QString &fileName);
