// The data the program ships with: every generated country structure and price list read back
// with the program's own readers, the default collection built from them, and the generator's
// structure writer, price rules and source checks.
#include "country_source.h"
#include "price_rules.h"
#include "shipped_data.h"
#include "structure_writer.h"

#include "collection/country_structures.h"
#include "collection/default_collection.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"
#include "collection/typed_stream.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <map>

using RulesBuilder = std::function<TypeRules()>;
// Registers the builder and record-vector types so they can serve as QTest data columns.
Q_DECLARE_METATYPE(RulesBuilder)
Q_DECLARE_METATYPE(std::vector<tloadinfo>)

namespace {

// The shipped data folder is fixed at build time; initTestCase fails if it is absent.
const QString kProgramFolder = QStringLiteral(ORRINDEL_PROGRAM_DIR);

// Yields empty bytes on a failed open, so the readers report an error instead of the test aborting
// here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Returns plain files only, sorted by name, from a subfolder of the shipped program folder.
QStringList shippedFiles(const QString &folder, const QString &pattern)
{
    return QDir(QDir(kProgramFolder).filePath(folder)).entryList({pattern}, QDir::Files, QDir::Name);
}

// One structure file after parsing: the country header and its series records in file order.
struct Structure {
    tCountryInfo header;
    std::vector<tloadinfo> records;
};

// Every shipped structure, by file name; empty when one cannot be read (the test reading it
// says why).
std::map<QString, Structure> shippedStructures()
{
    // Both readers take the whole file's bytes, and a file enters the map only when both succeed.
    // Tests built on this map therefore pass over unreadable files; structureFiles reports those.
    std::map<QString, Structure> all;
    for (const QString &name : shippedFiles(QStringLiteral("Countries"), QStringLiteral("*.QVC"))) {
        const QByteArray bytes = readAll(QDir(kProgramFolder).filePath(QStringLiteral("Countries/") + name));
        Structure s;
        QString error;
        if (readCountryHeader(bytes, s.header, &error) && readStructureRecords(bytes, s.records, &error))
            all.emplace(name, std::move(s));
    }
    return all;
}

// Collects the captions of the direct children only, in tree order.
QStringList childNames(const SeriesNode *node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names << node->child(i)->text;
    return names;
}

// An entry as "year-mint:variety catalogue | values of G-4, AU-50, MS-60, MS-65, MS-70, PF-60,
// PF-65 and PF-70" (for notes the grades of the same index).
QString describe(const tPriceInfo &e)
{
    QStringList values;
    for (int grade : {0, 8, 12, 17, 22, 23, 28, 33})
        values << QString::number(e.Value[grade].toDouble());
    QString key = QString::number(e.Year);
    if (!e.Mint.isEmpty())
        key += QLatin1Char('-') + e.Mint;
    if (!e.Variety.isEmpty())
        key += QLatin1Char(':') + e.Variety;
    return QStringLiteral("%1 %2 | %3").arg(key, e.Catalog, values.join(QLatin1Char(' ')));
}

// In the expansion cases, grades below the lowest anchor show belowCode. The circulation values
// built in issue() give -1 at G-4 and AU-50, under the MS-60 anchor.
PriceAnchors anchors(std::vector<std::pair<int, double>> points, qint32 below = -5)
{
    PriceAnchors a;
    a.points = std::move(points);
    a.belowCode = below;
    return a;
}

// No proof mints by default, so an issue has proof entries only when the caller lists them. The
// metal and both anchor sets are the same for every issue built here.
IssueRule issue(QList<qint32> years, QStringList mints, QStringList proofs = {})
{
    IssueRule i;
    i.years = std::move(years);
    i.mints = std::move(mints);
    i.proofMints = std::move(proofs);
    i.metal = 5;
    i.values = anchors({{12, 1.0}, {17, 4.0}}, -1); // MS-60 1.00, MS-65 4.00, face below
    i.proofValues = anchors({{26, 3.0}, {33, 30.0}}); // PF-63 3.00, PF-70 30.00
    return i;
}

// A bare record with only caption, number and parent set; every other field keeps its default.
tloadinfo record(const QString &name, qint32 number, qint32 parent)
{
    tloadinfo r;
    r.text = name;
    r.CoinType = number;
    r.ParentFolder = parent;
    return r;
}

// The reason a source is refused, from reading and checking it.
QString sourceError(const QByteArray &json)
{
    // The set of taken numbers starts empty, so only clashes inside this one source are found. The
    // result is the first failing step's message, or "accepted".
    CountrySource source;
    QString error;
    QSet<qint32> taken;
    if (!readCountrySource(json, source, &error))
        return error;
    if (!checkCountrySource(source, taken, &error))
        return error;
    return QStringLiteral("accepted");
}

} // namespace

class TestShippedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The shipped data must already exist, for example after the generator has run; the folder
        // path is printed when it does not.
        QVERIFY2(QFileInfo(kProgramFolder).isDir(), qPrintable(kProgramFolder));
        Folders::setProgramFolder(kProgramFolder);
    }

    void cleanup()
    {
        // Runs after every test function, so the locale set by the default-collection tests cannot
        // leak into later ones.
        QLocale::setDefault(QLocale::c());
    }

    // ---- the countries and their menu entries ----

    void shippedCountries_data()
    {
        QTest::addColumn<qint32>("country");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("continent");
        QTest::addColumn<bool>("paper");
        QTest::newRow("United States coins") << 0 << "United States" << 1 << false;
        QTest::newRow("United States paper money") << 1 << "United States Paper" << 1 << true;
        QTest::newRow("Canada") << 2 << "Canada" << 1 << false;
        QTest::newRow("United Kingdom") << 6 << "United Kingdom" << 4 << false;
        QTest::newRow("Germany") << 7 << "Germany" << 4 << false;
        QTest::newRow("France") << 8 << "France" << 4 << false;
        QTest::newRow("Australia") << 9 << "Australia" << 8 << false;
    }
    void shippedCountries()
    {
        QFETCH(qint32, country);
        QFETCH(QString, name);
        QFETCH(int, continent);
        QFETCH(bool, paper);
        MainData data;
        // Loads every structure found in the countries folder; any notice names a file and the
        // reason it was refused.
        const FileNotices notices = LoadCountryList(data, countriesFolder());
        QVERIFY2(notices.isEmpty(), qPrintable(notices.value(0).fileName + QLatin1Char(' ') + notices.value(0).reason));
        // CountryList holds pointers, hence the double dereference below.
        const auto found = std::find_if(data.CountryList.begin(), data.CountryList.end(),
                                        [country](const auto &c) { return c->CountryID == country; });
        QVERIFY(found != data.CountryList.end());
        const tCountryInfo &info = **found;
        QCOMPARE(info.Name, name);
        QCOMPARE(info.Continent, continent);
        QCOMPARE(info.IsPaper, paper);
        QVERIFY(!info.Description.isEmpty());
        QCOMPARE(info.Glyph.size(), QSize(16, 16));
        // Its price list is found by its name and reads.
        QCOMPARE(GetCountryFileName(data, country), name);
        PriceFile prices;
        QString error;
        QVERIFY2(readPriceFile(readAll(priceListFile(data, country)), false, prices, &error), qPrintable(error));
        QVERIFY(!prices.entries.empty());
    }

    // ---- the structure files ----

    void structureFiles_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = shippedFiles(QStringLiteral("Countries"), QStringLiteral("*.QVC"));
        // At least the seven countries checked in shippedCountries.
        QVERIFY(files.size() >= 7);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void structureFiles()
    {
        QFETCH(QString, file);
        const QByteArray bytes = readAll(QDir(countriesFolder()).filePath(file));
        tCountryInfo header;
        std::vector<tloadinfo> records;
        QString error;
        QVERIFY2(readCountryHeader(bytes, header, &error), qPrintable(error));
        QVERIFY2(readStructureRecords(bytes, records, &error), qPrintable(error));
        // Each structure must hold more than ten records.
        QVERIFY(records.size() > 10);

        QSet<qint32> earlier;
        int topSeries = 0;
        for (const tloadinfo &r : records) {
            const QString what = QStringLiteral("%1 %2").arg(r.CoinType).arg(r.text);
            // A series number must exceed the root's 1 and map to the country's own price list.
            // The source checks below pair country 2 with numbers 2000 to 2999.
            QVERIFY2(r.CoinType > 1 && PriceListIndex(r.CoinType) == header.CountryID,
                     qPrintable(what + QStringLiteral(" is outside the country's price list")));
            QVERIFY2(!earlier.contains(r.CoinType), qPrintable(what + QStringLiteral(" is listed twice")));
            // A parent of 1 means the root. Any other parent must have appeared earlier, so the
            // file lists every parent before its children.
            QVERIFY2(r.ParentFolder == 1 || earlier.contains(r.ParentFolder),
                     qPrintable(what + QStringLiteral(" comes before its parent")));
            // Shape 5 marks a bank note; it must appear exactly in paper countries.
            QVERIFY2((r.CoinShape == 5) == header.IsPaper, qPrintable(what + QStringLiteral(" has the wrong kind")));
            for (const QString &picture : {r.Obverse, r.Reverse}) {
                // fullpath resolves the stored name, such as a "~" program-folder name, to a file
                // that must exist.
                QVERIFY2(picture.isEmpty() || QFileInfo::exists(fullpath(picture)),
                         qPrintable(what + QStringLiteral(" names a picture that is not shipped: ") + picture));
            }
            earlier.insert(r.CoinType);
            topSeries += r.ParentFolder == 1 ? 1 : 0;
        }
        // Exactly one record hangs from the root: the country record. It is the first one and
        // carries the map and photo pictures.
        QCOMPARE(topSeries, 1);
        QCOMPARE(records.front().Obverse, QStringLiteral("~Map.jpg"));
        QCOMPARE(records.front().Reverse, QStringLiteral("~Photo.jpg"));
    }

    void seriesNumbersAreUniqueAcrossCountries()
    {
        QMap<qint32, QString> owner;
        // Only readable structures are checked here; an unreadable one fails in structureFiles
        // instead.
        for (const auto &[file, structure] : shippedStructures()) {
            for (const tloadinfo &r : structure.records) {
                QVERIFY2(!owner.contains(r.CoinType),
                         qPrintable(QStringLiteral("%1 is in %2 and %3").arg(r.CoinType).arg(owner.value(r.CoinType), file)));
                owner.insert(r.CoinType, file);
            }
        }
        // More than 300 series numbers across all countries, so this test cannot pass on nearly
        // empty data.
        QVERIFY(owner.size() > 300);
    }

    void specialSeries_data()
    {
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("denomination");
        QTest::newRow("state quarters") << 345 << "Statehood Quarters 1999-2009" << "Quarters";
        QTest::newRow("presidential dollars") << 356 << "Presidential Dollars 2007-2016" << "Dollars";
        QTest::newRow("America the Beautiful quarters") << 375 << "America the Beautiful 2010-2021" << "Quarters";
        QTest::newRow("five-ounce issue") << 377 << "America the Beautiful Five Ounce Silver 2010-2021" << "Quarters";
        QTest::newRow("quarter first day covers") << 379 << "Statehood Quarter First Day Covers 1999-2009" << "Quarters";
        QTest::newRow("dollar first day covers") << 380 << "Presidential Dollar First Day Covers 2007-2016" << "Dollars";
    }
    void specialSeries()
    {
        QFETCH(qint32, number);
        QFETCH(QString, name);
        QFETCH(QString, denomination);
        const auto structures = shippedStructures();
        const auto us = structures.find(QStringLiteral("United States.QVC"));
        QVERIFY(us != structures.end());
        // The pointers point into records owned by structures, which lives until the end of the
        // function.
        QHash<qint32, const tloadinfo *> byNumber;
        for (const tloadinfo &r : us->second.records)
            byNumber.insert(r.CoinType, &r);
        QVERIFY(byNumber.contains(number));
        QCOMPARE(byNumber.value(number)->text, name);
        // The parent is also looked up by number, so it must lie in the United States structure;
        // its caption is the denomination.
        QCOMPARE(byNumber.value(byNumber.value(number)->ParentFolder)->text, denomination);
    }

    // ---- the price lists ----

    void priceLists_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files = shippedFiles(QStringLiteral("Prices"), QStringLiteral("*.QVP"));
        QVERIFY(files.size() >= 7);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void priceLists()
    {
        QFETCH(QString, file);
        const QByteArray bytes = readAll(QDir(kProgramFolder).filePath(QStringLiteral("Prices/") + file));
        // Every shipped list must carry the sample price list notice text.
        QVERIFY(bytes.contains("sample price list"));
        PriceFile prices;
        QString error;
        QVERIFY2(readPriceFile(bytes, false, prices, &error), qPrintable(error));
        QCOMPARE(prices.version, kPriceFormatVersion);

        // The structure of the same name owns the list.
        const auto structures = shippedStructures();
        // The owner is the structure whose header name plus ".QVP" equals the list's file name.
        const auto owner = std::find_if(structures.begin(), structures.end(), [&file](const auto &s) {
            return s.second.header.Name + QStringLiteral(".QVP") == file;
        });
        QVERIFY2(owner != structures.end(), "no structure has the name of the price list");
        const Structure &structure = owner->second;
        QCOMPARE(prices.listIndex, structure.header.CountryID);
        QSet<qint32> series;
        QSet<qint32> parents;
        QHash<qint32, QString> names;
        // parents gathers every number used as a parent, so a series in it has children and is a
        // folder, not a priced type.
        for (const tloadinfo &r : structure.records) {
            series.insert(r.CoinType);
            parents.insert(r.ParentFolder);
            names.insert(r.CoinType, r.text);
        }

        QSet<QString> keys;
        QHash<qint32, qint32> newestYear;
        for (const auto &e : prices.entries) {
            const QString what = describe(*e);
            QCOMPARE(PriceListIndex(e->CoinType), structure.header.CountryID);
            QVERIFY2(series.contains(e->CoinType), qPrintable(what + QStringLiteral(": no such series")));
            QVERIFY2(!parents.contains(e->CoinType), qPrintable(what + QStringLiteral(": prices on a folder of types")));
            // Series, year, mint and variety together must be unique within the list.
            const QString key = QStringLiteral("%1 %2 %3 %4").arg(e->CoinType).arg(e->Year).arg(e->Mint, e->Variety);
            QVERIFY2(!keys.contains(key), qPrintable(what + QStringLiteral(": listed twice")));
            keys.insert(key);
            QVERIFY(e->Metal <= kMetalCount);
            QVERIFY2(structure.header.IsPaper || e->Metal > 0, qPrintable(what + QStringLiteral(": no metal")));
            // A precious metal content is allowed only with metals 1 to 4.
            QVERIFY2(e->Content == 0 || (e->Metal >= 1 && e->Metal <= 4),
                     qPrintable(what + QStringLiteral(": precious metal content in a base metal")));
            bool priced = false;
            for (const Currency &v : e->Value) {
                // A value is either a positive price or a code: a whole number of units from -1 to
                // -18, such as -5 × kScale for code -5.
                QVERIFY2(v.raw > 0 || (v.raw % Currency::kScale == 0 && v.raw >= -18 * Currency::kScale && v.raw <= -Currency::kScale),
                         qPrintable(what + QStringLiteral(": a value that is neither a price nor a code")));
                priced = priced || v.raw > 0;
            }
            QVERIFY2(priced, qPrintable(what + QStringLiteral(": no grade priced")));
            // A better grade is never priced below a worse one of the same kind of strike.
            const std::vector<std::pair<int, int>> scales =
                structure.header.IsPaper ? std::vector<std::pair<int, int>>{{0, 29}} : std::vector<std::pair<int, int>>{{0, 22}, {23, 33}};
            for (const auto &[first, last] : scales) {
                Currency best;
                for (int grade = first; grade <= last; ++grade) {
                    if (e->Value[grade].raw <= 0)
                        continue;
                    QVERIFY2(e->Value[grade] >= best, qPrintable(what + QStringLiteral(": falls at grade %1").arg(grade)));
                    best = e->Value[grade];
                }
            }
            // Records the newest priced year of each series.
            newestYear[e->CoinType] = std::max(newestYear.value(e->CoinType), e->Year);
        }
        // A type still being struck is priced up to the list's latest issues.
        const qint32 latest = std::max_element(newestYear.cbegin(), newestYear.cend()).value();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (!parents.contains(it.key()) && it.value().endsWith(QLatin1String("-date")))
                QVERIFY2(newestYear.value(it.key()) >= latest - 5, qPrintable(it.value() + QStringLiteral(" is not priced to date")));
        }
    }

    // ---- the default collection of a first start ----

    void defaultCollection_data()
    {
        // Each row gives a locale, the countries expected under the root in order, and the price
        // lists expected to load.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("countries");
        QTest::addColumn<QList<int>>("lists");
        const QStringList us = {"United States", "United States Paper Money"};
        QTest::newRow("United States locale") << QLocale(QLocale::English, QLocale::UnitedStates) << us << QList<int>{0, 1};
        QTest::newRow("locale outside the table") << QLocale(QLocale::Esperanto) << us << QList<int>{0, 1};
        // Only the root: the collector adds the countries they collect. The root's list stays.
        QTest::newRow("home country without a shipped structure") << QLocale(QLocale::Spanish, QLocale::Spain)
                                                                  << QStringList{} << QList<int>{0};
        // The root series (1) lies in list 0, so the United States coin list loads with every tree.
        QTest::newRow("Canada") << QLocale(QLocale::English, QLocale::Canada) << QStringList{"Canada"} << QList<int>{0, 2};
        QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                        << QStringList{"United Kingdom"} << QList<int>{0, 6};
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << QStringList{"Germany"} << QList<int>{0, 7};
        QTest::newRow("France") << QLocale(QLocale::French, QLocale::France) << QStringList{"France"} << QList<int>{0, 8};
        QTest::newRow("Australia") << QLocale(QLocale::English, QLocale::Australia) << QStringList{"Australia"}
                                   << QList<int>{0, 9};
    }
    void defaultCollection()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, countries);
        QFETCH(QList<int>, lists);
        // The default collection is chosen from the default locale; cleanup resets it afterwards.
        QLocale::setDefault(locale);
        MainData data;
        QVERIFY(LoadCountryList(data, countriesFolder()).isEmpty());
        const FileNotices notices = CreateDefaultDatabase(data);
        QVERIFY2(notices.isEmpty(), qPrintable(notices.value(0).fileName + QLatin1Char(' ') + notices.value(0).reason));

        // Exactly one top-level node: the root, number 1.
        QCOMPARE(data.Tree.topLevelCount(), 1);
        const SeriesNode *root = data.Tree.firstNode();
        QCOMPARE(root->info.CoinType, 1);
        QCOMPARE(root->text, QStringLiteral("Entire Collection"));
        QCOMPARE(childNames(root), countries);
        if (countries.isEmpty())
            QCOMPARE(data.Tree.nodeCount(), 1);
        else
            QVERIFY(data.Tree.nodeCount() > 20);

        // The price lists of exactly those countries, whole and unmodified.
        QSet<int> loaded;
        // Each loaded entry is mapped back to its list number, so a stray list shows up as an
        // extra number.
        for (const auto &entry : data.PriceList)
            loaded.insert(PriceListIndex(entry->CoinType));
        QCOMPARE(loaded, QSet<int>(lists.begin(), lists.end()));
        std::size_t shipped = 0;
        for (int list : lists) {
            PriceFile prices;
            QString error;
            QVERIFY(readPriceFile(readAll(priceListFile(data, list)), false, prices, &error));
            shipped += prices.entries.size();
        }
        // The entry count must equal the sum of the shipped lists, so every entry of each list was
        // loaded.
        QCOMPARE(data.PriceList.size(), shipped);
        // A freshly built default collection is not marked as changed.
        QVERIFY(!data.PricesModified);
        QVERIFY(!data.DataModified);
    }

    void defaultUnitedStatesTreeHoldsTheSpecialSeries()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MainData data;
        // The return values are not checked here; defaultCollection already checks them.
        LoadCountryList(data, countriesFolder());
        CreateDefaultDatabase(data);
        for (qint32 number : {345, 356, 375, 377, 379, 380}) {
            const SeriesNode *node = data.Tree.findByCoinType(number);
            QVERIFY2(node, qPrintable(QString::number(number)));
            QCOMPARE(node->level(), 3); // root, United States, denomination, type
        }
    }

    // ---- the generator: structure writer ----

    void structureWriterRoundTrip_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QImage>("glyph");
        QTest::addColumn<std::vector<tloadinfo>>("records");

        // A uniform colour with one differing pixel exposes a transposed or shifted glyph; the
        // translucent image exercises alpha.
        QImage flag(16, 16, QImage::Format_RGB32);
        flag.fill(QColor(255, 0, 255));
        flag.setPixel(3, 4, qRgb(10, 20, 30));
        QImage translucent(16, 16, QImage::Format_ARGB32);
        translucent.fill(QColor(0, 128, 0, 90));

        // A country, a denomination under it and a type under that. The type carries a non-ASCII
        // caption, float measures, theme bits and one picture.
        tloadinfo country = record(QStringLiteral("France"), 8000, 1);
        country.Obverse = QStringLiteral("~Map.jpg");
        country.Reverse = QStringLiteral("~Photo.jpg");
        country.Bio = QStringLiteral("Coins of the Fifth Republic.");
        tloadinfo denomination = record(QStringLiteral("10 Francs"), 8190, 8000);
        denomination.FaceValue = 15;
        tloadinfo type = record(QStringLiteral("Génie de la Bastille 1988-2001"), 8193, 8190);
        type.FaceValue = 15;
        type.CoinShape = 3;
        type.CoinSubShape = 11;
        type.Measure1 = 21.25f;
        type.Themes = 0b101;
        type.Obverse = QStringLiteral("~Hollowfen Obverse.jpg");
        // Shape 5 marks a bank note, used in the paper row.
        tloadinfo note = record(QStringLiteral("One Dollar"), 1010, 1000);
        note.CoinShape = 5;
        note.Measure1 = 156;
        note.Measure2 = 66.3f;

        QTest::newRow("coins with texts outside ASCII and measures") << false << flag
                                                                     << std::vector<tloadinfo>{country, denomination, type};
        QTest::newRow("bank notes") << true << flag << std::vector<tloadinfo>{record("Paper", 1000, 1), note};
        // An empty record list must still write and read back a valid file.
        QTest::newRow("no series at all") << false << flag << std::vector<tloadinfo>{};
        QTest::newRow("glyph with transparency") << false << translucent << std::vector<tloadinfo>{country};
    }
    void structureWriterRoundTrip()
    {
        QFETCH(bool, paper);
        QFETCH(QImage, glyph);
        QFETCH(std::vector<tloadinfo>, records);
        tCountryInfo header;
        // Non-ASCII letters and an ampersand check that header texts survive.
        header.Name = QStringLiteral("Côte");
        header.Description = QStringLiteral("A country & its coins");
        header.CountryID = 8;
        header.Continent = 4;
        header.IsPaper = paper;

        // The file ends with the "QV:EOF" marker. The program's own readers parse it back.
        const QByteArray bytes = structureFileBytes(header, glyph, records);
        QVERIFY(bytes.endsWith("QV:EOF"));
        tCountryInfo readHeader;
        std::vector<tloadinfo> readRecords;
        QString error;
        QVERIFY2(readCountryHeader(bytes, readHeader, &error), qPrintable(error));
        QVERIFY2(readStructureRecords(bytes, readRecords, &error), qPrintable(error));

        QCOMPARE(readHeader.Name, header.Name);
        QCOMPARE(readHeader.Description, header.Description);
        QCOMPARE(readHeader.CountryID, header.CountryID);
        QCOMPARE(readHeader.Continent, header.Continent);
        QCOMPARE(readHeader.IsPaper, paper);
        // Both glyphs are converted to RGB32 first, so they are compared in one format whatever
        // format the reader returns.
        QCOMPARE(readHeader.Glyph.convertToFormat(QImage::Format_RGB32), glyph.convertToFormat(QImage::Format_RGB32));

        QCOMPARE(readRecords.size(), records.size());
        // Records must come back in the order written, each field equal.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const tloadinfo &a = records[i];
            const tloadinfo &b = readRecords[i];
            QCOMPARE(b.text, a.text);
            QCOMPARE(b.CoinType, a.CoinType);
            QCOMPARE(b.ParentFolder, a.ParentFolder);
            QCOMPARE(b.FaceValue, a.FaceValue);
            QCOMPARE(b.Obverse, a.Obverse);
            QCOMPARE(b.Reverse, a.Reverse);
            QCOMPARE(b.Bio, a.Bio);
            QCOMPARE(b.CoinShape, a.CoinShape);
            QCOMPARE(b.CoinSubShape, a.CoinSubShape);
            QCOMPARE(b.Measure1, a.Measure1);
            QCOMPARE(b.Measure2, a.Measure2);
            QCOMPARE(b.Themes, a.Themes);
        }
    }

    void structureWriterRefusesAMissingGlyph()
    {
        // Without a glyph the writer produces no bytes at all.
        QVERIFY(structureFileBytes(tCountryInfo{}, QImage(), {}).isEmpty());
    }

    void samplePriceListReadsAsTheProgramWroteIt()
    {
        tPriceInfo a;
        a.CoinType = 7161;
        a.Year = 1990;
        a.Mint = QStringLiteral("A");
        a.Catalog = QStringLiteral("7161-1990-A");
        a.Metal = 5;
        a.Weight = 5.5f;
        // Every grade starts as code -5, and only MS-60 (grade 12) is priced at 1.25. b differs
        // only by mint and variety.
        a.Value.fill(Currency::fromUnits(-5));
        a.Value[12] = Currency::fromDouble(1.25);
        tPriceInfo b = a;
        b.Mint = QStringLiteral("D");
        b.Variety = QStringLiteral("Proof only");
        const std::vector<const tPriceInfo *> entries{&a, &b};

        // The sample writer and priceFileBytes are given the same list number and entries.
        const QByteArray bytes = samplePriceFileBytes(7, entries);
        QVERIFY(!kSamplePriceNotice.contains(QLatin1String("2007"))); // would read as the oldest format
        PriceFile read;
        QString error;
        QVERIFY2(readPriceFile(bytes, false, read, &error), qPrintable(error));
        QCOMPARE(read.version, kPriceFormatVersion);
        QCOMPARE(read.listIndex, 7);
        PriceFile own;
        QVERIFY(readPriceFile(priceFileBytes(7, entries), false, own, &error));
        QCOMPARE(read.entries.size(), own.entries.size());
        for (std::size_t i = 0; i < own.entries.size(); ++i)
            QCOMPARE(describe(*read.entries[i]), describe(*own.entries[i]));
        // Apart from the notice the bytes are the program's own.
        const QByteArray program = priceFileBytes(7, entries);
        // Both streams open a list and start with a string. The sample's string is the notice.
        // After it, the remaining bytes must match the program's exactly.
        TypedReader ours(bytes);
        TypedReader theirs(program);
        ours.readListBegin();
        theirs.readListBegin();
        QCOMPARE(ours.readString(), kSamplePriceNotice);
        theirs.readString();
        QCOMPARE(bytes.mid(ours.position()), program.mid(theirs.position()));
    }

    // ---- the generator: price rules ----

    void expandPrices_data()
    {
        // Each row builds the rules for one type, with the entries expansion must produce, in
        // order, as describe prints them.
        QTest::addColumn<RulesBuilder>("rules");
        QTest::addColumn<QStringList>("entries");

        // The plain mint is struck in both kinds, so one entry holds circulation and proof values.
        // D has no proofs, so its proof grades show -5.
        QTest::newRow("circulation and proof of one mint share an entry") << RulesBuilder([] {
            TypeRules r;
            r.series = 500;
            r.issues.push_back(issue({2000}, {"", "D"}, {""}));
            return r;
        }) << QStringList{"2000 500-2000 | -1 -1 1 4 -5 -5 5.75 30", "2000-D 500-2000-D | -1 -1 1 4 -5 -5 -5 -5"};

        // A year struck only as proof shows -2 in every circulation grade.
        QTest::newRow("a proof-only year reads proof only in circulation grades") << RulesBuilder([] {
            TypeRules r;
            r.series = 500;
            r.issues.push_back(issue({2001}, {}, {"S"}));
            return r;
        }) << QStringList{"2001-S 500-2001-S | -2 -2 -2 -2 -2 -5 5.75 30"};

        // Varieties are numbered per mint in the order listed. The later silver issue continues at
        // S.3 instead of restarting at 1.
        QTest::newRow("varieties numbered in the order listed, across issues") << RulesBuilder([] {
            TypeRules r;
            r.series = 345;
            IssueRule clad = issue({1999}, {"P"}, {"S"});
            clad.varieties = {"Delaware", "Pennsylvania"};
            IssueRule silver = issue({1999}, {}, {"S"});
            silver.varieties = {"Delaware Silver"};
            r.issues = {clad, silver};
            return r;
        }) << QStringList{"1999-P:Delaware 345-1999-P.1 | -1 -1 1 4 -5 -5 -5 -5",
                          "1999-P:Pennsylvania 345-1999-P.2 | -1 -1 1 4 -5 -5 -5 -5",
                          "1999-S:Delaware 345-1999-S.1 | -2 -2 -2 -2 -2 -5 5.75 30",
                          "1999-S:Pennsylvania 345-1999-S.2 | -2 -2 -2 -2 -2 -5 5.75 30",
                          "1999-S:Delaware Silver 345-1999-S.3 | -2 -2 -2 -2 -2 -5 5.75 30"};

        // 1893-S takes its own key values. Mint S doubles 1894's values to 2 and 8. With drift
        // 0.5, the year-older 1893 reads 1.5 and 6 against 1894's 1 and 4.
        QTest::newRow("a key date's own values, the others scaled by mint and age") << RulesBuilder([] {
            TypeRules r;
            r.series = 236;
            r.issues.push_back(issue({1893, 1894}, {"", "S"}));
            r.keyValues.insert(QStringLiteral("1893-S"), anchors({{0, 4000}, {12, 40000}}));
            r.mintFactors.insert(QStringLiteral("S"), 2);
            r.drift = 0.5;
            return r;
        }) << QStringList{"1893 236-1893 | -1 -1 1.5 6 -5 -5 -5 -5", "1893-S 236-1893-S | 4000 18600 40000 -5 -5 -5 -5 -5",
                          "1894 236-1894 | -1 -1 1 4 -5 -5 -5 -5", "1894-S 236-1894-S | -1 -1 2 8 -5 -5 -5 -5"};

        // Paper has no proof scale, so PF-70 (grade 33) shows code -18 and PF-65 (grade 28), above
        // the last anchor, shows -5.
        QTest::newRow("bank notes have no grades above PN-70") << RulesBuilder([] {
            TypeRules r;
            r.series = 1013;
            r.paper = true;
            IssueRule series1969 = issue({1969}, {"", "A"});
            series1969.values = anchors({{19, 2}, {24, 5}}, -1); // New60 2.00, GN-65 5.00
            r.issues.push_back(series1969);
            return r;
        }) << QStringList{"1969 1013-1969 | -1 -1 -1 -1 3.5 4.25 -5 -18", "1969-A 1013-1969-A | -1 -1 -1 -1 3.5 4.25 -5 -18"};
    }
    void expandPrices()
    {
        QFETCH(RulesBuilder, rules);
        QFETCH(QStringList, entries);
        QStringList got;
        // The global qualifier reaches the generator's function, which this slot's own name would
        // otherwise hide.
        for (const auto &entry : ::expandPrices(rules()))
            got << describe(*entry);
        QCOMPARE(got, entries);
    }

    void samplePricesRoundToSensibleSteps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("price");
        // Each row pairs a raw value with its expected rounding: 0.12 goes to 0.10 in steps of
        // 0.05, and 1612 goes to 1600 in steps of 25.
        QTest::newRow("cents to five") << 0.12 << 0.1;
        QTest::newRow("never below the smallest step") << 0.01 << 0.05;
        QTest::newRow("dollars to a quarter") << 3.4 << 3.5;
        QTest::newRow("tens to a unit") << 47.6 << 48.0;
        QTest::newRow("hundreds to five") << 123.0 << 125.0;
        QTest::newRow("thousands to twenty-five") << 1612.0 << 1600.0;
        QTest::newRow("above ten thousand to a hundred") << 45280.0 << 45300.0;
    }
    void samplePricesRoundToSensibleSteps()
    {
        QFETCH(double, value);
        QFETCH(double, price);
        QCOMPARE(samplePrice(value), Currency::fromDouble(price));
    }

    // ---- the generator: sources it refuses ----

    void sourceErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Wraps the given series inside a top series 2000 "Canada" of a country-2 source with a
        // valid menu glyph. Each row varies one thing.
        const auto country = [](const QByteArray &series) {
            return QByteArray(R"({"name": "Canada", "description": "Canada", "country": 2, "continent": "North America",
                                  "glyph": "maple", "series": [{"number": 2000, "name": "Canada", "series": [)")
                   + series + "]}]}";
        };
        // A minimal valid series body: a metal, one circulation value and one issue of one plain
        // mint.
        const QByteArray issue = R"("metal": "Bronze", "values": {"MS-60": 1}, "issues": [{"years": 2000, "mints": [""]}])";
        QTest::newRow("a valid source") << country(R"({"number": 2001, "name": "Cent", )" + issue + "}") << "accepted";
        QTest::newRow("series outside the country's numbers")
            << country(R"({"number": 3001, "name": "Cent"})")
            << R"(Canada: series 3001 "Cent" lies outside the country's numbers 2000 to 2999)";
        QTest::newRow("series number used twice")
            << country(R"({"number": 2001, "name": "Cent"}, {"number": 2001, "name": "Nickel"})")
            << "Canada: series number 2001 is used twice";
        QTest::newRow("misspelt field")
            << country(R"({"number": 2001, "name": "Cent", "metal": "Bronze", "values": {"MS-60": 1},
                           "issues": [{"years": 2000, "mint": [""]}]})")
            << R"(Canada: series 2001 issue 1: unknown field "mint")";
        QTest::newRow("unknown metal")
            << country(R"({"number": 2001, "name": "Cent", "metal": "Bronz", "values": {"MS-60": 1},
                           "issues": [{"years": 2000, "mints": [""]}]})")
            << R"(Canada: series 2001: unknown metal "Bronz")";
        QTest::newRow("proof grade among circulation values")
            << country(R"({"number": 2001, "name": "Cent", "metal": "Bronze", "values": {"PF-65": 1},
                           "issues": [{"years": 2000, "mints": [""]}]})")
            << R"(Canada: series 2001 values: grade "PF-65" belongs to the other kind of strike)";
        QTest::newRow("backwards year range")
            << country(R"({"number": 2001, "name": "Cent", "metal": "Bronze", "values": {"MS-60": 1},
                           "issues": [{"years": "2008-1999", "mints": [""]}]})")
            << R"(Canada: series 2001 issue 1: bad year range "2008-1999")";
        QTest::newRow("proofs without proof values")
            << country(R"({"number": 2001, "name": "Cent", "metal": "Bronze", "values": {"MS-60": 1},
                           "issues": [{"years": 2000, "mints": [""], "proofs": [""]}]})")
            << "Canada: series 2001 issue 1: no values for its proofs";
        // Only the glyph differs from a valid source, so the refusal comes from the glyph alone.
        QTest::newRow("no menu picture drawn")
            << QByteArray(R"({"name": "Canada", "description": "Canada", "country": 2, "continent": "North America",
                             "glyph": "beaver", "series": [{"number": 2000, "name": "Canada"}]})")
            << R"(Canada: no menu picture is drawn for "beaver")";
    }
    void sourceErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // Messages start with the country name and the path to the faulty series or issue, and
        // must match exactly.
        QCOMPARE(sourceError(json), error);
    }
};

QTEST_GUILESS_MAIN(TestShippedData)
#include "test_shipped_data.moc"
