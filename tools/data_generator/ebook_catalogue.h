// The sample PDF catalogue shipped in the program folder, so the eBooks page has a book from
// the start: a title page, then a page or more per priced series with its coins and sample
// values, and the ".eBook" index that points each series at its first page.
#pragma once

#include "collection/records.h"

#include <QByteArray>
#include <QString>

#include <vector>

extern const QString kSampleCatalogueName; // the PDF's file name without extension

struct CatalogueCountry {
    QString name;
    bool paper = false;
    std::vector<tloadinfo> records;          // in tree pre-order
    std::vector<const tPriceInfo *> entries; // the country's sample price entries
};

struct SampleCatalogue {
    QByteArray pdf;
    QByteArray index;
    int pages = 0;
    int indexedSeries = 0;
};

// False with a reason when the PDF cannot be drawn.
bool buildSampleCatalogue(const std::vector<CatalogueCountry> &countries, SampleCatalogue &catalogue,
                          QString *error);
