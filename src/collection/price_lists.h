// Price lists (".QVP") and price updates (".PLU") in the program folder's "Prices": one file
// per country, loaded for the series the tree uses, merged with its update, saved when changed.
#pragma once

#include "collection/file_notice.h"
#include "collection/main_data.h"
#include "collection/price_list_index.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

constexpr qint32 kPriceFormatVersion = 3; // the version written
constexpr qint32 kCatalogVersion = 2;     // catalogue numbers from this version on
constexpr qint32 kWeightVersion = 3;      // weights from this version on

using PriceEntries = std::vector<std::unique_ptr<tPriceInfo>>;

// The name of the country structure whose number is `index`, or "User" when there is none.
// It names the list's files; the lists without a structure share one file.
QString GetCountryFileName(const MainData &data, int index);
// The files of list `index`, found in the program folder without regard to letter case.
QString priceListFile(const MainData &data, int index);
QString priceUpdateFile(const MainData &data, int index);

struct PriceFile {
    qint32 version = 0;
    qint32 listIndex = 0; // as stored; not used
    PriceEntries entries;
};

// Reads a price list (`isUpdate` false) or a price update from its bytes. False with a reason
// and the byte offset when the file is damaged; `out` is then left as it was.
bool readPriceFile(QByteArrayView bytes, bool isUpdate, PriceFile &out, QString *error);
// The bytes of a price list file holding `entries`, in the version written.
QByteArray priceFileBytes(int listIndex, const std::vector<const tPriceInfo *> &entries);

// Merges update entries into a list's entries as read from its file. Unmatched updates are
// appended, but later updates match only the entries read from the file. `takesValues`: the
// list takes the prices and population counts of every matched update (the United States
// lists). True when anything changed.
bool mergePriceUpdates(PriceEntries &entries, PriceEntries updates, bool takesValues);
// Whether the updates of a list with this country name bring their prices along.
bool updatesTakeValues(const QString &countryName);

// Loads every price list the series tree uses that is not loaded yet, merging its update.
// Returns the files that could not be read; their lists stay unloaded.
FileNotices LoadPricesFromFile(MainData &data);

// Window work around a save of the price lists.
class PriceSaveSteps
{
public:
    virtual ~PriceSaveSteps() = default;
    virtual void ResortPrices() {}
    virtual void savingList(const QString &countryName) { Q_UNUSED(countryName); } // status bar
    virtual void pricesSaved() {} // menu pictures and price grids
};

// Writes every flagged list, a list whose entries were all deleted included, and clears the
// flag of each list written. Returns the files not written; their lists stay flagged. A file
// shared with lists not in memory is rewritten only when it could be read whole.
FileNotices SavePricesToFile(MainData &data, PriceSaveSteps &steps);
FileNotices SavePricesToFile(MainData &data);
