// The writer of country structure files (".QVC"). The program only reads them; the data
// generator writes the ones that ship with it.
#pragma once

#include "collection/records.h"

#include <QByteArray>
#include <QImage>

#include <vector>

// The bytes of a structure file: the header of `country` (name, description, number,
// continent, bank-note flag), `glyph` as a Windows bitmap, the series records in order and
// the end marker. An empty string when the glyph cannot be encoded.
QByteArray structureFileBytes(const tCountryInfo &country, const QImage &glyph,
                              const std::vector<tloadinfo> &records);
