// Turns the readable sources of data/sources into the files the program folder ships with:
// "Countries/*.QVC", "Prices/*.QVP", the sample pictures and "Tips.ini".
#pragma once

#include "country_source.h"

#include <QString>
#include <QSet>
#include <QStringList>

// The notice at the head of every shipped price list.
extern const QString kSamplePriceNotice;

struct GenerationSummary {
    int countries = 0;
    int series = 0;
    int priceEntries = 0;
    QStringList files; // written, relative to the program folder
};

// Checks what the reader of structures cannot: that every series number falls in its
// country's price list and is not used twice, and that every parent comes before its
// children. `taken` holds the numbers of the countries checked before, and gains this one's.
bool checkCountrySource(const CountrySource &source, QSet<qint32> &taken, QString *error);

// The bytes of a price list file with the sample notice for its header.
QByteArray samplePriceFileBytes(int listIndex, const std::vector<const tPriceInfo *> &entries);

// Reads every source and writes the program folder's files. False with a reason, naming the
// source or file at fault, when a source is wrong or a file cannot be written.
bool generateProgramData(const QString &sourcesFolder, const QString &programFolder, GenerationSummary *summary,
                         QString *error);
