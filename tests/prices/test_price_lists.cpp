// Price lists and price updates: list indexes, file names, the three format versions, the
// update merge, loading for the tree, saving, and bad input.
#include "collection/collection_file.h"
#include "collection/price_lists.h"
#include "collection/typed_stream.h"
#include "platform/folders.h"
#include "synthetic_collection.h"
#include "synthetic_price_list.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using EntryEdit = std::function<void(tPriceInfo &)>;
// Registers the edit callback type with Qt's metatype system, so QTest data columns can hold a
// std::function and QFETCH can hand it back to the test.
Q_DECLARE_METATYPE(EntryEdit)

namespace {

// Sets every field to a value that differs from a plain default, so a reader, writer or merge that
// drops or swaps a field changes describe's output. Only grades 0 and 33 get a value here, and
// only grade 0 a count.
tPriceInfo baseEntry()
{
    tPriceInfo e;
    e.CoinType = 3001;
    e.Year = 1999;
    e.Mint = QStringLiteral("D");
    e.Variety = QStringLiteral("Large Date");
    e.GM = QStringLiteral("RD");
    e.Mintage = 1000;
    e.ProofMintage = 50;
    e.Catalog = QStringLiteral("KM# 9a");
    e.Metal = 8;
    e.Content = 0.7734f;
    e.Weight = 2.5f;
    e.Value[0] = Currency::fromUnits(2);
    e.Value[33] = Currency::fromUnits(90);
    e.NGCpop[0] = 4;
    e.UniqueType = true;
    return e;
}

// Starts from baseEntry and overrides only coin type, year and mintage. With the defaults, entries
// made for different coin types differ only in coin type, and their year, 2000, differs from
// baseEntry's.
std::unique_ptr<tPriceInfo> entry(qint32 coinType, qint32 year = 2000, qint32 mintage = 100)
{
    auto e = std::make_unique<tPriceInfo>(baseEntry());
    e->CoinType = coinType;
    e->Year = year;
    e->Mintage = mintage;
    return e;
}

// Every stored field, so two entries compare in one line.
QString describe(const tPriceInfo &e)
{
    // Each grade becomes "raw/count". Because the raw currency value is used, a value that is
    // rounded or shifted by one grade shows up as a different string.
    QStringList values;
    for (int g = 0; g < kGradeCount; ++g)
        values << QString::number(e.Value[g].raw) + QLatin1Char('/') + QString::number(e.NGCpop[g]);
    // The three-string arg call fills %3, %4 and %5 at once. The "~" after each mintage marks its
    // Included flag, so a lost flag changes the line.
    return QStringLiteral("%1 %2 %3 [%4] %5 | mintage %6%7 proof %8%9 | %10 | metal %11 %12 oz %13 g | %14 | %15")
        .arg(e.CoinType).arg(e.Year).arg(e.Mint, e.Variety, e.GM)
        .arg(e.Mintage).arg(e.Included ? "~" : "").arg(e.ProofMintage).arg(e.ProofIncluded ? "~" : "")
        .arg(e.Catalog).arg(e.Metal).arg(double(e.Content)).arg(double(e.Weight))
        .arg(values.join(QLatin1Char(' '))).arg(e.UniqueType);
}

// One line per entry in container order, so comparing two lists also checks that entries keep
// their order.
QStringList describe(const std::vector<std::unique_ptr<tPriceInfo>> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << describe(*e);
    return out;
}

// The pointers do not own anything and stay valid only while the entries live. Callers that pass a
// temporary from entriesOf use the result within the same full expression, before the temporary is
// destroyed.
std::vector<const tPriceInfo *> pointers(const PriceEntries &entries)
{
    std::vector<const tPriceInfo *> out;
    for (const auto &e : entries)
        out.push_back(e.get());
    return out;
}

// Builds one entry per coin type, in the order given, each with year 2000 and mintage 100.
PriceEntries entriesOf(std::initializer_list<qint32> coinTypes)
{
    PriceEntries out;
    for (qint32 t : coinTypes)
        out.push_back(entry(t));
    return out;
}

// A file as an older version of the program wrote it, field by field.
QByteArray fileOfVersion(qint32 version, const QString &header, bool withVersion, const tPriceInfo &e)
{
    // Writes the fields in stream order. The version integer is left out entirely when withVersion
    // is false, the catalogue number appears only from version 2 on, and the weight only from
    // version 3 on.
    QByteArray bytes;
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeString(header);
    if (withVersion)
        out.writeInteger(version);
    // Entry count 1, then list index 3.
    out.writeInteger(1);
    out.writeInteger(3);
    out.writeInteger(e.CoinType);
    out.writeInteger(e.Year);
    out.writeString(e.Mint);
    out.writeInteger(e.Mintage);
    out.writeInteger(e.ProofMintage);
    out.writeBoolean(e.Included);
    out.writeBoolean(e.ProofIncluded);
    out.writeString(e.Variety);
    out.writeString(e.GM);
    if (version >= 2)
        out.writeString(e.Catalog);
    out.writeInteger(e.Metal);
    out.writeSingle(e.Content);
    if (version >= 3)
        out.writeSingle(e.Weight);
    // Value and count are interleaved grade by grade, not written as two blocks.
    for (int g = 0; g < kGradeCount; ++g) {
        out.writeCurrency(e.Value[g]);
        out.writeInteger(e.NGCpop[g]);
    }
    out.writeBoolean(e.UniqueType);
    out.writeListEnd();
    return bytes;
}

// A file that cannot be opened yields empty bytes, which readPriceFile reports as a read error at
// byte 0.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, because init removes the whole Prices folder before each
    // test.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads as a price list, not an update. On failure the error is only logged, and the PriceFile
// comes back with no entries, because a failed read leaves the target untouched.
PriceFile readFile(const QString &path)
{
    PriceFile file;
    QString error;
    if (!readPriceFile(readAll(path), false, file, &error))
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return file;
}

// Duplicate country ids are allowed. countryFileName shows that the first country with a given
// number names the file.
void addCountry(MainData &data, const QString &name, qint32 id)
{
    auto country = std::make_unique<tCountryInfo>();
    country->Name = name;
    country->CountryID = id;
    data.CountryList.push_back(std::move(country));
}

// The root "Entire Collection" with one series per number below it.
void useSeries(MainData &data, std::initializer_list<qint32> numbers)
{
    // Reuses an existing first node, so a second call adds its series under the same root. The
    // root's coin type 1 falls in list 0, which has no country.
    SeriesNode *root = data.Tree.firstNode();
    if (!root) {
        root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
        root->info.CoinType = 1;
    }
    for (qint32 n : numbers)
        data.Tree.addNode(root, QStringLiteral("Series %1").arg(n))->info.CoinType = n;
}

// Lists coin types in PriceList order, so comparisons also check the order in which lists were
// loaded and entries appended.
QList<qint32> coinTypes(const MainData &data)
{
    QList<qint32> out;
    for (const auto &e : data.PriceList)
        out << e->CoinType;
    return out;
}

// Records each save callback as a string, in call order, so a test can compare the whole sequence
// SavePricesToFile reports.
class RecordingPriceSteps : public PriceSaveSteps
{
public:
    QStringList calls;
    void ResortPrices() override { calls << QStringLiteral("resort"); }
    void savingList(const QString &name) override { calls << QStringLiteral("saving ") + name; }
    void pricesSaved() override { calls << QStringLiteral("saved"); }
};

} // namespace

// All tests run against the temporary m_program folder, set as the program folder in initTestCase.
// Price files live in its Prices subfolder, which init clears before every test.
class TestPriceLists : public QObject
{
    Q_OBJECT

    QString prices() const { return m_program.filePath(QStringLiteral("Prices")); }

    // Countries: United States (1), Canada (3), Mexico (160). Every other list is "User".
    void addCountries(MainData &data)
    {
        addCountry(data, QStringLiteral("United States"), 1);
        addCountry(data, QStringLiteral("Canada"), 3);
        addCountry(data, QStringLiteral("Mexico"), 160);
    }

private slots:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths away from the real user's locations. The folders are set
        // once, before any test builds a price file path.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_program.isValid());
        Folders::setProgramFolder(m_program.path());
        Folders::setDocumentsFolder(m_program.filePath(QStringLiteral("Documents")));
        Folders::setSystemSideFolder(m_program.filePath(QStringLiteral("System")));
    }

    // Each test starts with no price or update files, so files from one test never leak into the
    // next.
    void init() { QDir(prices()).removeRecursively(); }

    // The rows show that a series number below 500000 maps to the list series/1000, that 161 is
    // folded into 160, and that everything from 500000 up maps to 500. For example, 161999/1000 =
    // 161, which becomes 160; 5000123 gives 500.
    void listIndexOfSeries_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("index");
        QTest::newRow("first list") << 999 << 0;
        QTest::newRow("a country") << 1000 << 1;
        QTest::newRow("list 160") << 160500 << 160;
        QTest::newRow("161 kept with 160") << 161500 << 160;
        QTest::newRow("last of 161") << 161999 << 160;
        QTest::newRow("162 is its own") << 162000 << 162;
        QTest::newRow("last below 500") << 499999 << 499;
        QTest::newRow("500") << 500000 << 500;
        QTest::newRow("user series") << 5000123 << 500;
    }
    void listIndexOfSeries()
    {
        QFETCH(int, series);
        QFETCH(int, index);
        QCOMPARE(PriceListIndex(series), index);
    }

    // The rows cover: the name taken from the country with that index; the first of two countries
    // sharing number 1; "User" when no country has the index; and slashes and backslashes replaced
    // by underscores, so the file stays in the Prices folder.
    void countryFileName_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("country") << 3 << "Canada" << "Prices/Canada.QVP";
        QTest::newRow("first of two structures with one number") << 1 << "United States" << "Prices/United States.QVP";
        QTest::newRow("no structure") << 7 << "User" << "Prices/User.QVP";
        QTest::newRow("separators stay in the prices folder") << 9 << "A/B\\C" << "Prices/A_B_C.QVP";
    }
    void countryFileName()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, file);
        MainData data;
        addCountries(data);
        addCountry(data, QStringLiteral("United States Paper"), 1);
        addCountry(data, QStringLiteral("A/B\\C"), 9);
        QCOMPARE(GetCountryFileName(data, index), name);
        QCOMPARE(priceListFile(data, index), m_program.filePath(file));
        // replace changes file in place; it runs only after the list file comparison has used the
        // original name. The update file is the list file with .PLU instead of .QVP.
        QCOMPARE(priceUpdateFile(data, index), m_program.filePath(file.replace(".QVP", ".PLU")));
    }

    void writtenListReadsBackToTheSameEntriesAndBytes()
    {
        const PriceEntries original = makeSyntheticPriceList(400, 1, 5);
        const QByteArray bytes = priceFileBytes(1, pointers(original));
        QCOMPARE(bytes.left(3), QByteArray("\x01\x06\x1a")); // list, short string of 26 characters
        // The start of the file must not carry the oldest format's header text.
        QVERIFY(!bytes.left(40).contains("2007"));

        PriceFile read;
        QString error;
        QVERIFY2(readPriceFile(bytes, false, read, &error), qPrintable(error));
        // The writer always writes the current format version, whatever list index it is given.
        QCOMPARE(read.version, kPriceFormatVersion);
        QCOMPARE(read.listIndex, 1);
        QCOMPARE(describe(read.entries), describe(original));
        // Writing the read entries again must give exactly the same bytes, so nothing is
        // normalised or reordered on the way through.
        QCOMPARE(priceFileBytes(1, pointers(read.entries)), bytes);
    }

    // Each row writes baseEntry in one older layout. The last row uses an update header in its
    // older form and still includes the version integer, read with isUpdate set.
    void everyFormatVersionReads_data()
    {
        QTest::addColumn<qint32>("version");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("withVersion");
        QTest::addColumn<bool>("isUpdate");
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<float>("weight");
        QTest::newRow("version 1: header of 2007, no version")
            << 1 << "\rPrices 2007\x1a" << false << false << "" << 0.0f;
        QTest::newRow("version 2: catalogue numbers") << 2 << "\rPrices\x1a" << true << false << "KM# 9a" << 0.0f;
        QTest::newRow("version 3: weights") << 3 << "\rPrices\x1a" << true << false << "KM# 9a" << 2.5f;
        QTest::newRow("update of 2007 still has its version")
            << 2 << "\rUpdate 2007\x1a" << true << true << "KM# 9a" << 0.0f;
    }
    void everyFormatVersionReads()
    {
        QFETCH(qint32, version);
        QFETCH(QString, header);
        QFETCH(bool, withVersion);
        QFETCH(bool, isUpdate);
        QFETCH(QString, catalog);
        QFETCH(float, weight);
        PriceFile read;
        QString error;
        QVERIFY2(readPriceFile(fileOfVersion(version, header, withVersion, baseEntry()), isUpdate, read, &error),
                 qPrintable(error));
        QCOMPARE(read.version, version);
        QCOMPARE(read.entries.size(), std::size_t(1));
        // Fields missing from the older layout come back empty: an empty catalogue number and a
        // weight of 0.
        tPriceInfo expected = baseEntry();
        expected.Catalog = catalog;
        expected.Weight = weight;
        // Resaving with list index 3 must match fileOfVersion's layout with the current header,
        // which also checks that fileOfVersion orders the fields as the writer does.
        QCOMPARE(describe(*read.entries[0]), describe(expected));
        // Saved again, it is a version 3 file with every field.
        QCOMPARE(priceFileBytes(3, pointers(read.entries)), fileOfVersion(3, "\rOrrindel price data file\x1a", true, expected));
    }

    // These rows read the stored sample files. The version 3 file has two entries, the second
    // without a catalogue number; the version 1 file has one entry and no weight.
    void storedFilesRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint32>("version");
        QTest::addColumn<QStringList>("catalogs");
        QTest::addColumn<float>("weight");
        QTest::newRow("version 3") << "Canada.QVP" << 3 << QStringList{"KM# 9a", ""} << 3.11f;
        QTest::newRow("version 1") << "Canada-2007.QVP" << 1 << QStringList{""} << 0.0f;
    }
    void storedFilesRead()
    {
        QFETCH(QString, file);
        QFETCH(qint32, version);
        QFETCH(QStringList, catalogs);
        QFETCH(float, weight);
        // QFINDTESTDATA gives an empty path when the file is not found, and an empty path would
        // only show up later as a read error.
        const QString path = QFINDTESTDATA(QStringLiteral("data/") + file);
        QVERIFY(!path.isEmpty());
        PriceFile read;
        QString error;
        QVERIFY2(readPriceFile(readAll(path), false, read, &error), qPrintable(error));
        QCOMPARE(read.version, version);
        QStringList readCatalogs;
        for (const auto &e : read.entries)
            readCatalogs << e->Catalog;
        QCOMPARE(readCatalogs, catalogs);
        // These values are fixed in both stored files, so the same checks hold for each format.
        const tPriceInfo &first = *read.entries[0];
        QCOMPARE(first.CoinType, 3001);
        QCOMPARE(first.Mintage, 1200000);
        QCOMPARE(first.Weight, weight);
        QCOMPARE(first.Value[1], Currency::fromUnits(2));
        QCOMPARE(first.NGCpop[5], 5);
        QVERIFY(first.UniqueType);
    }

    void damagedFilesSayWhatAndWhere_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // A two-character header keeps the byte offsets fixed. Byte 0 is the list start, bytes 1
        // to 4 are the header, bytes 5 and 6 the version, bytes 7 and 8 the count, and bytes 9 and
        // 10 the index.
        const QByteArray good = fileOfVersion(3, "\r\x1a", true, baseEntry());
        QByteArray version4 = good;
        // List start, the header's tag, length and two characters; then version, count and index,
        // each a tag and one byte.
        version4[6] = 4;
        QByteArray version0 = good;
        version0[6] = 0;
        QByteArray negative = good;
        // A count byte of -1 must be rejected at the count's tag, before any entry is read.
        negative[8] = char(-1);
        QByteArray twoEntries = good;
        // With a count of 2, the reader expects a second entry where the list end byte sits, at
        // good.size() - 1.
        twoEntries[8] = 2;
        // Dropping the first byte makes the stream start with the header's string tag, so reading
        // the list start fails at byte 0.
        QTest::newRow("not a list") << good.mid(1) << "Invalid property value at byte 0 (header)";
        QTest::newRow("unknown version") << version4 << "unknown format version 4 at byte 5";
        QTest::newRow("version 0") << version0 << "unknown format version 0 at byte 5";
        QTest::newRow("negative entry count") << negative << "impossible entry count -1 at byte 7";
        QTest::newRow("fewer entries than counted")
            << twoEntries << QStringLiteral("Invalid property value at byte %1 (entry 2)").arg(good.size() - 1);
        QTest::newRow("list end missing")
            << good.left(good.size() - 1) << QStringLiteral("Stream read error at byte %1 (list end)").arg(good.size() - 1);
        QTest::newRow("empty file") << QByteArray() << "Stream read error at byte 0 (header)";
    }
    void damagedFilesSayWhatAndWhere()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // The target is seeded with one entry, so each row can check that a failed read leaves it
        // untouched.
        PriceFile read;
        read.entries.push_back(entry(1));
        QString reason;
        QVERIFY(!readPriceFile(bytes, false, read, &reason));
        QCOMPARE(reason, error);
        QCOMPARE(read.entries.size(), std::size_t(1)); // untouched
    }

    // Each row builds entryCopies equal entries, then updateCopies equal updates copied from the
    // entry and edited. Matching is on coin type, year, mint, variety and grade modifier, with
    // mint and variety compared regardless of case. Zero or empty update fields keep the stored
    // ones, and prices are taken only for the countries updatesTakeValues accepts.
    void updateMerge_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("entryCopies");
        QTest::addColumn<EntryEdit>("editEntry");
        QTest::addColumn<int>("updateCopies");
        QTest::addColumn<EntryEdit>("editUpdate"); // the update starts as a copy of the entry
        QTest::addColumn<EntryEdit>("expected");   // what the first entry becomes
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("count");
        const EntryEdit none = [](tPriceInfo &) {};
        const EntryEdit newMintage = [](tPriceInfo &e) { e.Mintage = 5000; e.Included = true; };
        const EntryEdit newPrices = [](tPriceInfo &e) { e.Value[5] = Currency::fromUnits(7); e.NGCpop[5] = 12; };

        // Only the update's mint differs in case, so the entry is matched and takes the new
        // mintage and its Included mark.
        QTest::newRow("mint differs only in case")
            << "Canada" << 1 << none << 1 << EntryEdit([=](tPriceInfo &e) { e.Mint = "d"; newMintage(e); })
            << newMintage << true << 1;
        QTest::newRow("variety differs only in case")
            << "Canada" << 1 << none << 1 << EntryEdit([=](tPriceInfo &e) { e.Variety = "LARGE date"; newMintage(e); })
            << newMintage << true << 1;
        // The stored variety is in packed form, while the update carries UnpackVariety's shown
        // form in upper case. They still match, and the stored packed form is kept.
        QTest::newRow("packed date matches the date as shown")
            << "Canada" << 1 << EntryEdit([](tPriceInfo &e) { e.Variety = "\\d/40000"; }) << 1
            << EntryEdit([=](tPriceInfo &e) { e.Variety = UnpackVariety("\\d/40000").toUpper(); newMintage(e); })
            << EntryEdit([=](tPriceInfo &e) { e.Variety = "\\d/40000"; newMintage(e); }) << true << 1;
        QTest::newRow("other grade modifier is a new entry")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.GM = "BN"; }) << none << true << 2;
        QTest::newRow("other year is a new entry")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Year = 2000; }) << none << true << 2;
        QTest::newRow("zero mintage keeps the stored one")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Mintage = 0; e.Included = true; })
            << none << false << 1;
        QTest::newRow("proof mintage with its estimate mark")
            << "Canada" << 1 << none << 1
            << EntryEdit([](tPriceInfo &e) { e.ProofMintage = 77; e.ProofIncluded = true; })
            << EntryEdit([](tPriceInfo &e) { e.ProofMintage = 77; e.ProofIncluded = true; }) << true << 1;
        QTest::newRow("catalogue number of another case is taken")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Catalog = "km# 9A"; })
            << EntryEdit([](tPriceInfo &e) { e.Catalog = "km# 9A"; }) << true << 1;
        QTest::newRow("empty catalogue number and metal 0 keep the stored ones")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Catalog.clear(); e.Metal = 0; })
            << none << false << 1;
        QTest::newRow("metal taken")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Metal = 1; })
            << EntryEdit([](tPriceInfo &e) { e.Metal = 1; }) << true << 1;
        // 0.00004 is under a ten-thousandth and counts as no content. 0.77346 equals the stored
        // 0.7734 in ten-thousandths, so the stored value is kept and nothing changes.
        QTest::newRow("content below a ten-thousandth keeps the stored one")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Content = 0.00004f; }) << none << false << 1;
        QTest::newRow("content equal in ten-thousandths keeps the stored one")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Content = 0.77346f; }) << none << false << 1;
        QTest::newRow("content and weight taken")
            << "Canada" << 1 << none << 1 << EntryEdit([](tPriceInfo &e) { e.Content = 0.9f; e.Weight = 26.73f; })
            << EntryEdit([](tPriceInfo &e) { e.Content = 0.9f; e.Weight = 26.73f; }) << true << 1;
        // For Canada the new value and count of grade 5 are ignored, so the merge reports no
        // change.
        QTest::newRow("new prices ignored by other countries")
            << "Canada" << 1 << none << 1 << newPrices << none << false << 1;
        QTest::newRow("United States takes prices and counts")
            << "United States" << 1 << none << 1 << newPrices << newPrices << true << 1;
        // The country name is matched regardless of case, and for this list the merge reports a
        // change even though the update equals the entry.
        QTest::newRow("United States Paper in any case counts equal prices as a change")
            << "united states PAPER" << 1 << none << 1 << none << none << true << 1;
        QTest::newRow("Commemoratives take prices")
            << "Commemoratives" << 1 << none << 1 << newPrices << newPrices << true << 1;
        // Only the first of two equal entries takes the update; the second is checked unchanged
        // below.
        QTest::newRow("of two equal entries the first is the match")
            << "Canada" << 2 << none << 1 << newMintage << newMintage << true << 2;
        // Neither update matches the entry's mint. The first is appended, and the second does not
        // match the appended copy, so it is appended too, giving 3 entries.
        QTest::newRow("an appended update is not matched again")
            << "Canada" << 1 << none << 2 << EntryEdit([](tPriceInfo &e) { e.Mint = "S"; }) << none << true << 3;
    }
    void updateMerge()
    {
        QFETCH(QString, country);
        QFETCH(int, entryCopies);
        QFETCH(EntryEdit, editEntry);
        QFETCH(int, updateCopies);
        QFETCH(EntryEdit, editUpdate);
        QFETCH(EntryEdit, expected);
        QFETCH(bool, changed);
        QFETCH(int, count);
        tPriceInfo stored = baseEntry();
        editEntry(stored);
        PriceEntries entries;
        for (int i = 0; i < entryCopies; ++i)
            entries.push_back(std::make_unique<tPriceInfo>(stored));
        tPriceInfo update = stored;
        editUpdate(update);
        PriceEntries updates;
        for (int i = 0; i < updateCopies; ++i)
            updates.push_back(std::make_unique<tPriceInfo>(update));

        // The updates are handed over by move. The return value says whether any entry was changed
        // or appended.
        QCOMPARE(mergePriceUpdates(entries, std::move(updates), updatesTakeValues(country)), changed);
        QCOMPARE(int(entries.size()), count);
        // The expected first entry is rebuilt from baseEntry with the same edits, independent of
        // what the merge did to the stored copies.
        tPriceInfo first = baseEntry();
        editEntry(first);
        expected(first);
        QCOMPARE(describe(*entries[0]), describe(first));
        if (entryCopies == 2)
            QCOMPARE(describe(*entries[1]), describe(stored)); // the second is untouched
    }

    void loadingMergesTheUpdate_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<EntryEdit>("editUpdate");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("flagged"); // and the update file kept
        QTest::newRow("nothing new: update removed") << "Canada" << EntryEdit([](tPriceInfo &) {}) << 2 << false;
        QTest::newRow("new prices elsewhere: update removed")
            << "Canada" << EntryEdit([](tPriceInfo &e) { e.Value[3] = Currency::fromUnits(1); }) << 2 << false;
        QTest::newRow("new mintage: list flagged, update kept")
            << "Canada" << EntryEdit([](tPriceInfo &e) { e.Mintage = 4; }) << 2 << true;
        QTest::newRow("new entry appended") << "Canada" << EntryEdit([](tPriceInfo &e) { e.Year = 1850; }) << 3 << true;
        QTest::newRow("United States in any case: always flagged")
            << "UNITED states" << EntryEdit([](tPriceInfo &) {}) << 2 << true;
    }
    void loadingMergesTheUpdate()
    {
        QFETCH(QString, country);
        QFETCH(EntryEdit, editUpdate);
        QFETCH(int, count);
        QFETCH(bool, flagged);
        MainData data;
        // The country gets index 3 and series 3001 puts list 3 in the tree. The files are named
        // after the country exactly as written, including its case.
        addCountry(data, country, 3);
        useSeries(data, {3001});
        const PriceEntries list = entriesOf({3001, 3002});
        writeFile(prices() + "/" + country + ".QVP", priceFileBytes(3, pointers(list)));
        // The update is a copy of the second entry (3002), so each row's edit decides whether it
        // matches that entry or is appended.
        auto update = std::make_unique<tPriceInfo>(*list[1]);
        editUpdate(*update);
        PriceEntries updates;
        updates.push_back(std::move(update));
        const QString updatePath = prices() + "/" + country + ".PLU";
        writeFile(updatePath, priceFileBytes(3, pointers(updates)));

        // An empty notice list means no file was reported as damaged or unwritable.
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        QCOMPARE(int(data.PriceList.size()), count);
        // flagged means list 3 is marked modified and its update file stays on disk. Otherwise the
        // update is deleted after the merge.
        QCOMPARE(data.PricesModifiedArray[3], flagged);
        QCOMPARE(data.PricesModified, flagged);
        QCOMPARE(QFileInfo::exists(updatePath), flagged);
    }

    void whatLoadingReads()
    {
        MainData data;
        addCountries(data);
        // List 1: already loaded. List 3: flagged with all its entries deleted. List 160: new.
        // List 7 ("User"): only an update. List 9: used by a second top-level series only.
        addCountry(data, QStringLiteral("Narnia"), 9);
        useSeries(data, {1001, 3001, 160500, 7001});
        data.Tree.addNode(nullptr, QStringLiteral("Elsewhere"))->info.CoinType = 9001;
        // The entry of list 1 has year 1111, so the test can see that United States.QVP is not
        // read again: 1002 never appears.
        data.PriceList.push_back(entry(1001, 1111));
        data.PricesModifiedArray[3] = true;
        writeFile(prices() + "/United States.QVP", priceFileBytes(1, pointers(entriesOf({1001, 1002}))));
        writeFile(prices() + "/Canada.QVP", priceFileBytes(3, pointers(entriesOf({3001}))));
        // The file name is lower case. The result shows it is still found, 161500 is taken because
        // list 161 folds into 160, and 162000 is not.
        writeFile(prices() + "/mexico.qvp", priceFileBytes(160, pointers(entriesOf({160500, 161500, 162000}))));
        writeFile(prices() + "/User.PLU", priceFileBytes(7, pointers(entriesOf({7001}))));
        writeFile(prices() + "/Narnia.QVP", priceFileBytes(9, pointers(entriesOf({9001}))));

        QVERIFY(LoadPricesFromFile(data).isEmpty());
        // Mexico's file is found in any case; its stray entry of list 162 is not taken.
        QCOMPARE(coinTypes(data), QList<qint32>({1001, 160500, 161500}));
        QVERIFY(QFileInfo::exists(prices() + "/User.PLU")); // without its list, never merged
        QVERIFY(data.PricesModifiedArray[3]);
        QVERIFY(data.PricesModified);
    }

    // A damaged file is reported once and leaves its lists unloaded and unflagged; the other
    // lists load, and the list loads later once its file is whole.
    void damagedFilesLeaveTheirListsUnloaded()
    {
        // United States.QVP loses its last 3 bytes, Canada.PLU is a short broken update, and
        // User.QVP is cut to 30 bytes. Canada's list itself is whole.
        MainData data;
        addCountries(data);
        useSeries(data, {1001, 3001, 300001, 301001});
        const QByteArray us = priceFileBytes(1, pointers(entriesOf({1001})));
        const QByteArray user = priceFileBytes(300, pointers(entriesOf({300001, 301001})));
        writeFile(prices() + "/United States.QVP", us.left(us.size() - 3));
        writeFile(prices() + "/Canada.QVP", priceFileBytes(3, pointers(entriesOf({3001}))));
        writeFile(prices() + "/Canada.PLU", QByteArray("\x01\x06\x02\r\x1a\x02\x03", 7));
        writeFile(prices() + "/User.QVP", user.left(30));
        data.PricesModifiedArray[1] = false;

        const FileNotices notices = LoadPricesFromFile(data);
        QStringList told;
        for (const FileNotice &n : notices)
            told << QFileInfo(n.fileName).fileName() + QLatin1Char('|') + n.subject + QLatin1Char('|') + n.reason;
        // "User" comes first: the root's series number 1 is in list 0, which has no country.
        QCOMPARE(told, QStringList({"User.QVP|User|Stream read error at byte 29 (header)",
                                    QStringLiteral("United States.QVP|United States|Stream read error at byte %1 (entry 1)")
                                        .arg(us.size() - 4),
                                    "Canada.PLU|Canada|Stream read error at byte 7 (header)"}));
        // Canada's list loads despite its broken update, which is kept, and nothing is flagged.
        QCOMPARE(coinTypes(data), QList<qint32>({3001}));
        QVERIFY(QFileInfo::exists(prices() + "/Canada.PLU"));
        QVERIFY(!data.PricesModified);

        writeFile(prices() + "/United States.QVP", us);
        // Lists that are already loaded are not read again, so 3001 is not duplicated and 1001 is
        // appended after it.
        QVERIFY(LoadPricesFromFile(data).size() == 1); // only User.QVP is still damaged
        QCOMPARE(coinTypes(data), QList<qint32>({3001, 1001}));
    }

    void savedListsReadBackToTheSameBytes()
    {
        MainData data;
        addCountries(data);
        useSeries(data, {1001, 3001, 160500});
        const QByteArray canada = priceFileBytes(3, pointers(entriesOf({3001})));
        writeFile(prices() + "/United States.QVP", priceFileBytes(1, pointers(makeSyntheticPriceList(300, 1, 3))));
        writeFile(prices() + "/Canada.QVP", canada);
        writeFile(prices() + "/Mexico.QVP", priceFileBytes(160, pointers(entriesOf({160500}))));
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        // The added entry belongs to list 160 because 161 folds into it, so Mexico's file must
        // hold both entries.
        data.PriceList.push_back(entry(161500)); // added on the pricing page of list 160
        data.PriceList[5]->Mintage = 42;
        data.PricesModifiedArray[1] = true;
        data.PricesModifiedArray[160] = true;
        data.PricesModified = true;

        RecordingPriceSteps steps;
        QVERIFY(SavePricesToFile(data, steps).isEmpty());
        // The resort comes first, then one "saving" call per flagged list in list index order,
        // then "saved". Canada is not flagged and gets no call.
        QCOMPARE(steps.calls, QStringList({"resort", "saving United States", "saving Mexico", "saved"}));
        QVERIFY(!data.PricesModified);
        QVERIFY(std::none_of(data.PricesModifiedArray.begin(), data.PricesModifiedArray.end(), [](bool f) { return f; }));

        // The expected bytes are built from PriceList after the save's resort, so the files must
        // follow the in-memory order of each list.
        std::vector<const tPriceInfo *> us;
        std::vector<const tPriceInfo *> mexico;
        for (const auto &e : data.PriceList) {
            if (PriceListIndex(e->CoinType) == 1)
                us.push_back(e.get());
            if (PriceListIndex(e->CoinType) == 160)
                mexico.push_back(e.get());
        }
        QCOMPARE(readAll(prices() + "/United States.QVP"), priceFileBytes(1, us));
        QCOMPARE(mexico.size(), std::size_t(2)); // 160500 and 161500 in one file
        QCOMPARE(readAll(prices() + "/Mexico.QVP"), priceFileBytes(160, mexico));
        QCOMPARE(readAll(prices() + "/Canada.QVP"), canada); // not flagged, not written
        // Exactly the three list files remain, so the save leaves no extra file behind.
        QCOMPARE(QDir(prices()).entryList(QDir::Files).size(), 3); // no temporary file left
    }

    // Deleting every entry of a list is a change that is saved, also when no entry is left at all.
    void listWithAllEntriesDeletedIsWrittenEmpty()
    {
        MainData data;
        addCountries(data);
        useSeries(data, {3001});
        writeFile(prices() + "/Canada.QVP", priceFileBytes(3, pointers(entriesOf({3001, 3002}))));
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        data.PriceList.clear();
        data.PricesModifiedArray[3] = true;
        data.PricesModified = true;

        // This overload takes no steps object.
        QVERIFY(SavePricesToFile(data).isEmpty());
        // An empty list is still written as a whole file, with header, version, a count of 0,
        // index and list end.
        QCOMPARE(readAll(prices() + "/Canada.QVP"), priceFileBytes(3, {}));
        QVERIFY(!data.PricesModifiedArray[3]);
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        QVERIFY(data.PriceList.empty());
    }

    // Lists without a country share "User.QVP": each loads only its own entries, and saving one
    // keeps the entries of the others.
    void listsWithoutCountryShareOneFile()
    {
        MainData data;
        addCountries(data);
        useSeries(data, {300001, 7001});
        // The shared file carries list index 300 but holds entries of lists 300, 301 and 302. Only
        // list 300 is in the tree, since 7001 is list 7.
        writeFile(prices() + "/User.QVP", priceFileBytes(300, pointers(entriesOf({300001, 301001, 300002, 302001}))));
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        QCOMPARE(coinTypes(data), QList<qint32>({300001, 300002}));

        data.PriceList[0]->Mintage = 99;
        data.PriceList.pop_back(); // 300002 deleted
        data.PricesModifiedArray[300] = true;
        data.PricesModifiedArray[7] = true; // flagged, never had entries
        QVERIFY(SavePricesToFile(data).isEmpty());

        const PriceFile saved = readFile(prices() + "/User.QVP");
        QList<qint32> inFile;
        for (const auto &e : saved.entries)
            inFile << e->CoinType;
        // The entries of lists 301 and 302 survive the rewrite, list 300's deleted entry is gone,
        // and its edited mintage is stored.
        QCOMPARE(inFile, QList<qint32>({300001, 301001, 302001}));
        QCOMPARE(saved.entries[0]->Mintage, 99);
        QVERIFY(!data.PricesModified);

        // Adding series 301500 puts list 301 in the tree. The next load reads only that list from
        // the shared file and appends 301001.
        useSeries(data, {301500});
        QVERIFY(LoadPricesFromFile(data).isEmpty());
        QCOMPARE(coinTypes(data), QList<qint32>({300001, 301001}));
    }

    // A shared file that cannot be read whole holds lists that are not in memory: rewriting it
    // would lose them. It stays as it is, and the list saved into it stays flagged.
    void unreadableSharedFileIsNeverRewritten_data()
    {
        // why holds the expected read error. For the damaged-byte row its %1 is filled with the
        // offset of the last byte.
        QTest::addColumn<int>("cut"); // bytes of the valid file kept; -1 for a damaged byte
        QTest::addColumn<QString>("why");
        QTest::newRow("truncated") << 30 << "Stream read error at byte 29 (header)";
        QTest::newRow("no end of the list") << -1 << "Invalid property value at byte %1 (list end)";
    }
    void unreadableSharedFileIsNeverRewritten()
    {
        QFETCH(int, cut);
        QFETCH(QString, why);
        MainData data;
        addCountries(data);
        // No tree is built, yet list 1 is still saved below, so saving is driven by the flags.
        data.PriceList.push_back(entry(1001));
        data.PriceList.push_back(entry(300001));
        data.PricesModifiedArray[1] = true;
        data.PricesModifiedArray[300] = true;
        QByteArray shared = priceFileBytes(300, pointers(entriesOf({300001, 301001, 302001})));
        if (cut >= 0) {
            shared.truncate(cut);
        } else {
            // The last byte, the list end, is replaced by a list tag, so the reader fails at the
            // list end, at offset size - 1.
            shared[shared.size() - 1] = char(vaList);
            why = why.arg(shared.size() - 1);
        }
        writeFile(prices() + "/User.QVP", shared);

        const FileNotices notices = SavePricesToFile(data);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].kind, FileNotice::Kind::NotWritten);
        QCOMPARE(QFileInfo(notices[0].fileName).fileName(), QStringLiteral("User.QVP"));
        QCOMPARE(notices[0].subject, QStringLiteral("User"));
        QCOMPARE(notices[0].reason, QStringLiteral("The price list \"User\" was not saved: the file it shares with "
                                                   "other lists could not be read whole (%1). The file was left "
                                                   "unchanged.").arg(why));
        // The shared file is byte for byte what was written before the save.
        QCOMPARE(readAll(prices() + "/User.QVP"), shared);
        QVERIFY(data.PricesModifiedArray[300]);
        QVERIFY(data.PricesModified);
        // The other lists are saved as usual.
        QVERIFY(!data.PricesModifiedArray[1]);
        QCOMPARE(readFile(prices() + "/United States.QVP").entries.size(), std::size_t(1));
        // Only User.QVP and United States.QVP remain.
        QCOMPARE(QDir(prices()).entryList(QDir::Files).size(), 2); // no temporary file left
    }

    void unwritableFileKeepsItsFlag()
    {
        MainData data;
        addCountries(data);
        data.PriceList.push_back(entry(1001));
        data.PriceList.push_back(entry(3001));
        data.PricesModifiedArray[1] = true;
        data.PricesModifiedArray[3] = true;
        // A folder at the file's path makes writing Canada.QVP fail, while United States.QVP is
        // still written.
        QVERIFY(QDir().mkpath(prices() + "/Canada.QVP")); // a folder in the way

        const FileNotices notices = SavePricesToFile(data);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].kind, FileNotice::Kind::NotWritten);
        QCOMPARE(notices[0].subject, QStringLiteral("Canada"));
        QVERIFY(notices[0].reason.startsWith(QStringLiteral("Cannot ")));
        QVERIFY(!data.PricesModifiedArray[1]);
        QVERIFY(data.PricesModifiedArray[3]);
        QVERIFY(data.PricesModified);
        QCOMPARE(readFile(prices() + "/United States.QVP").entries.size(), std::size_t(1));
    }

    // Loading a collection reads the price lists of its tree and reports a damaged one once.
    void collectionLoadReadsItsPriceLists()
    {
        QTemporaryDir out;
        MainData saved;
        makeSyntheticCollection(saved, 20, 30); // series from 1000 on: lists without a country
        saved.Tree.addNode(saved.Tree.firstNode(), QStringLiteral("Second"))->info.CoinType = 2000;
        const QString path = out.filePath(QStringLiteral("Coins.QVD"));
        QString error;
        QVERIFY(writeFileSafely(path, collectionBytes(saved), &error));
        // The shared file holds list index 1 with entries of lists 1, 2 and 250. After the load
        // only 1001 and 2001 are present, because the tree has series 1000 and 2000.
        writeFile(prices() + "/User.QVP", priceFileBytes(1, pointers(entriesOf({1001, 2001, 250000}))));

        MainData data;
        data.LastFileName = path;
        CollectionSteps steps;
        // LoadDataFromFile reads the collection at data.LastFileName and then its price lists.
        CollectionLoadResult result = LoadDataFromFile(data, steps);
        QVERIFY(result.ok);
        QVERIFY(result.notices.isEmpty());
        QCOMPARE(coinTypes(data), QList<qint32>({1001, 2001}));

        writeFile(prices() + "/User.QVP", "damaged");
        // A damaged price file does not fail the collection load. It gives one notice, and the
        // earlier price entries are gone afterwards.
        result = LoadDataFromFile(data, steps);
        QVERIFY(result.ok);
        QCOMPARE(result.notices.size(), 1);
        QVERIFY(data.PriceList.empty());
    }

    // Every cut of a valid list and update, and thousands of damaged copies: no crash, and a
    // failed read hands back nothing.
    void damagedFilesFailCleanly()
    {
        // read.version is set to 77 before each read, so a failed read that writes into its target
        // would show a different version.
        const PriceEntries sample = makeSyntheticPriceList(12, 3, 9);
        const QByteArray valid = priceFileBytes(3, pointers(sample));
        // Each input is tried both as a list and as an update. Only strict prefixes must fail; a
        // randomly damaged copy may still parse, and only its failures are checked.
        auto check = [](const QByteArray &bytes, bool mustFail) {
            for (bool isUpdate : {false, true}) {
                PriceFile read;
                read.version = 77;
                QString error;
                const bool ok = readPriceFile(bytes, isUpdate, read, &error);
                if (mustFail)
                    QVERIFY2(!ok, qPrintable(QStringLiteral("a cut of %1 bytes was read").arg(bytes.size())));
                if (!ok) {
                    QCOMPARE(read.version, 77);
                    QVERIFY(!error.isEmpty());
                }
            }
        };
        // cut runs from 0 to size - 1, so every strict prefix is tried, including the empty one.
        for (qsizetype cut = 0; cut < valid.size(); ++cut)
            check(valid.left(cut), true);
        // The fixed seed makes the damaged copies the same on every run.
        QRandomGenerator rng(20260314);
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = valid;
            // Each copy gets between 1 and 8 bytes replaced at random positions.
            for (int i = 0, n = 1 + int(rng.bounded(8)); i < n; ++i)
                damaged[qsizetype(rng.bounded(quint32(damaged.size())))] = char(rng.bounded(256));
            check(damaged, false);
        }

        // Through the loader: a damaged file never adds to or changes what is loaded.
        MainData data;
        addCountries(data);
        useSeries(data, {1001, 3001});
        data.PriceList.push_back(entry(1001));
        // List 1 is already loaded, so only Canada.QVP is read each round. It is always cut below
        // its full length, so it always fails, gives exactly one notice and stays unloaded for the
        // next round.
        for (int round = 0; round < 200; ++round) {
            QByteArray damaged = valid;
            damaged[qsizetype(rng.bounded(quint32(damaged.size())))] = char(rng.bounded(256));
            writeFile(prices() + "/Canada.QVP", damaged.left(qsizetype(rng.bounded(quint32(damaged.size())))));
            QCOMPARE(LoadPricesFromFile(data).size(), 1);
            QCOMPARE(coinTypes(data), QList<qint32>({1001}));
            QVERIFY(!data.PricesModified);
        }
    }

private:
    // Created with the test object and removed when it is destroyed; every test uses it as the
    // program folder.
    QTemporaryDir m_program;
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPriceLists)
#include "test_price_lists.moc"
