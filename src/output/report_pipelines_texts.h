// The texts the report pipelines build from records, shared by every pipeline that prints a
// coin, a price entry or a series.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "catalogue/grade_names.h"
#include "foundation/currency.h"

#include <QString>

class MainData;
class SeriesNode;
struct tnodeinfo;
struct tPriceInfo;

// The word of price value code 1 to 18 in the current language; empty for other codes.
QString valueWord(const Translator &translate, int code);
// The code a negative amount stands for: whole units, sign dropped.
int valueCodeOf(Currency value);
// A metal code's name as the price editor lists it; empty for 0 and unknown codes.
QString metalName(int metal);
// The face value list's text of code 1 to 19; empty for other codes.
QString faceValueItemText(int code);

QString yearMintText(qint32 year, const QString &mint);
QString yearMintVarietyText(qint32 year, const QString &mint, const QString &variety);
// A count with thousands separators; a negative count is that many ten-millions, in billions.
QString mintageText(qint32 mintage, const Translator &translate);
QString mintageSetText(const tPriceInfo &entry, const Translator &translate);
QString sizeText(const tnodeinfo &info);
// The series and its ancestors below the top-level node, outermost first, joined by "/".
QString parentListText(const SeriesNode *node);
// The top-level node's child on the way up from the series; empty for a top-level series.
QString CoinCountryName(const SeriesNode *node);
// The file-name part of a stored path; stored paths may use "\" or "/".
QString fileNamePart(const QString &path);

// One grade value of an entry: an amount as "0.00", a code as its word; melt adds the metal's
// worth at today's spot price.
QString FormatReportGradeValue(const MainData &data, const Translator &translate, const tPriceInfo &entry,
                               Currency value);

// The series text as the reports print it: its tags expanded, its formatting left out.
QString seriesInfoReportText(const QString &bio);
// The stored series text without its formatting (its tags as they are).
QString storedTextForReport(const QString &bio);
