// The readable source of one shipped country: its structure header, its series tree and the
// rules from which its price list is generated (one JSON file in data/sources/countries).
#pragma once

#include "collection/records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Sample prices at a few named grades; the grades between two of them are filled in
// geometrically, the grades above the last one stay unpriced.
struct PriceAnchors {
    std::vector<std::pair<int, double>> points; // grade index and value, ascending by grade
    qint32 belowCode = -5; // value code of the grades below the first point
    bool isEmpty() const { return points.empty(); }
};

// One run of strikes of a type: the years, the mints striking for circulation and for
// proof sets, the varieties of each year, and what the coins are made of.
struct IssueRule {
    QList<qint32> years;
    QStringList mints;
    QStringList proofMints;
    QStringList varieties{QString()};
    QHash<qint32, QStringList> varietiesByYear; // when set, the varieties of each year
    quint8 metal = 0;
    float weight = 0;  // grams
    float content = 0; // troy ounces of silver or gold
    PriceAnchors values;      // circulation grades
    PriceAnchors proofValues; // proof grades
};

// Everything needed to generate the price entries of one type.
struct TypeRules {
    qint32 series = 0;
    bool paper = false; // bank notes: note grade titles, no proof grades
    std::vector<IssueRule> issues;
    // Keyed by "year", "year-mint" or either followed by ":variety"; "year-*" is every mint.
    QHash<QString, double> factors;
    // Keyed the same way: the values of a scarce date, in place of the type's.
    QHash<QString, PriceAnchors> keyValues;
    QHash<QString, PriceAnchors> keyProofValues;
    QHash<QString, double> mintFactors;
    QHash<QString, qint32> mintages;
    QHash<QString, qint32> proofMintages;
    double drift = 0; // fraction added per year older than the newest year of the type
};

struct CountrySource {
    tCountryInfo header; // Name, Description, CountryID, Continent and IsPaper
    QString glyph;       // the name of the menu picture drawn for it
    std::vector<tloadinfo> records; // in tree pre-order, parents before their children
    std::vector<TypeRules> prices;
};

// Reads one country's source. False with a reason naming the series at fault.
bool readCountrySource(const QByteArray &json, CountrySource &out, QString *error);

// The continent numbers of the country menus, by name ("North America" is 1).
int continentNumber(const QString &name);
// A grade index by its title in the built-in scale of coins or notes; -1 when unknown.
int gradeIndex(const QString &title, bool paper);
