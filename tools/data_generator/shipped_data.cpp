/*
 * Builds the shipped data files of the program folder from the readable sources.
 * generateProgramData reads each country source in name order, checks it with checkCountrySource
 * and writes its structure and sample price list. It then writes the sample catalogue, pictures,
 * thumbnails, tips, bullion list, bank list and report templates. Most writes go through Writer,
 * which makes the folders and records each relative path in the summary, and the series numbers
 * already taken are shared across countries. The first failure stops the run with its message,
 * files written so far stay in place, and the caller's summary is set only on success.
 */
#include "shipped_data.h"

#include "report_templates.h"

#include "bank_source.h"
#include "bullion_source.h"
#include "ebook_catalogue.h"
#include "price_rules.h"
#include "shipped_pictures.h"
#include "size_pictures.h"
#include "structure_writer.h"

#include "collection/collection_file.h"
#include "collection/price_list_index.h"
#include "collection/price_lists.h"
#include "collection/typed_stream.h"
#include "platform/image/picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// Replaces the notice that the program's own price writer puts first in a price file;
// samplePriceFileBytes relies on it being the first string after the list opening.
const QString kSamplePriceNotice =
    QStringLiteral("\rOrrindel sample price list: the values are samples for trying the program, not market prices\x1a");

namespace {

// Series 1 is the root of every country's tree: no record may use it as its number, and a parent
// of 1 needs no earlier record.
constexpr qint32 kRootSeries = 1;
// Each country owns a block of this many series numbers, starting at its CountryID times the block
// size.
constexpr qint32 kListSize = 1000;
constexpr int kJpegQuality = 88;

// The generator's messages name the file.
bool readFile(const QString &path, QByteArray &bytes, QString *error)
{
    // error must not be null; on failure the reason it holds gets the path as a prefix.
    if (readWholeFile(path, bytes, error))
        return true;
    *error = QStringLiteral("%1: %2").arg(path, *error);
    return false;
}

// Writes files under the program folder and records each relative path in the summary it refers
// to, which must outlive it.
class Writer
{
public:
    Writer(const QString &folder, GenerationSummary &summary)
        : m_folder(folder)
        , m_summary(summary)
    {
    }

    bool write(const QString &relative, const QByteArray &bytes, QString *error)
    {
        const QString path = QDir(m_folder).filePath(relative);
        // Makes the parent folders of a nested relative name before writing.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            *error = QStringLiteral("cannot create the folder of %1").arg(path);
            return false;
        }
        if (!writeFileSafely(path, bytes, error))
            return false;
        // A path is recorded only after its file is written.
        m_summary.files << relative;
        return true;
    }

private:
    QString m_folder;
    GenerationSummary &m_summary;
};

// The tips file is shipped as written, once it is known to hold English tips.
bool checkTips(const QByteArray &bytes, QString *error)
{
    bool inEnglish = false;
    int tips = 0;
    // The file is UTF-8 with a byte-order mark, which the program reads as UTF-8.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        // Any section header other than exactly [English] ends the English section, so lines under
        // other headings are not counted.
        if (line.startsWith('[')) {
            inEnglish = line == "[English]";
            continue;
        }
        // Blank lines and lines starting with ';' are not tips, so an English section holding only
        // comments fails the check.
        if (inEnglish && !line.isEmpty() && !line.startsWith(';'))
            ++tips;
    }
    if (tips == 0) {
        *error = QStringLiteral("Tips.ini holds no tips in its English section");
        return false;
    }
    return true;
}

} // namespace

bool checkCountrySource(const CountrySource &source, QSet<qint32> &taken, QString *error)
{
    const tCountryInfo &header = source.header;
    // CountryID must lie from 0 to kPriceListCount - 2; the last price list index is never given
    // to a source.
    if (header.CountryID < 0 || header.CountryID >= kPriceListCount - 1) {
        *error = QStringLiteral("%1: country number %2 has no price list of its own").arg(header.Name).arg(header.CountryID);
        return false;
    }
    if (countryGlyph(source.glyph).isNull()) {
        *error = QStringLiteral("%1: no menu picture is drawn for \"%2\"").arg(header.Name, source.glyph);
        return false;
    }
    QSet<qint32> own;
    for (const tloadinfo &record : source.records) {
        const qint32 number = record.CoinType;
        // A record's number must exceed the root and fall in the country's block, both by
        // PriceListIndex and by division: CountryID 3 allows 3000 to 3999, and CountryID 0 allows
        // 2 to 999.
        if (number <= kRootSeries || PriceListIndex(number) != header.CountryID || number / kListSize != header.CountryID) {
            *error = QStringLiteral("%1: series %2 \"%3\" lies outside the country's numbers %4 to %5")
                         .arg(header.Name).arg(number).arg(record.text)
                         .arg(header.CountryID * kListSize).arg(header.CountryID * kListSize + kListSize - 1);
            return false;
        }
        // taken holds the numbers of the countries already checked, so a number clashes whether it
        // repeats within this country or across countries.
        if (own.contains(number) || taken.contains(number)) {
            *error = QStringLiteral("%1: series number %2 is used twice").arg(header.Name).arg(number);
            return false;
        }
        // Parents must appear before their children, because own only holds the records already
        // seen.
        if (record.ParentFolder != kRootSeries && !own.contains(record.ParentFolder)) {
            *error = QStringLiteral("%1: the parent %2 of series %3 does not come before it")
                         .arg(header.Name).arg(record.ParentFolder).arg(number);
            return false;
        }
        own.insert(number);
    }
    for (const TypeRules &rules : source.prices) {
        if (!own.contains(rules.series)) {
            *error = QStringLiteral("%1: prices for series %2, which is not in the tree").arg(header.Name).arg(rules.series);
            return false;
        }
    }
    // taken grows only when the whole country passes.
    taken.unite(own);
    return true;
}

QByteArray samplePriceFileBytes(int listIndex, const std::vector<const tPriceInfo *> &entries)
{
    // The program's own writer, with its header notice swapped for ours.
    const QByteArray written = priceFileBytes(listIndex, entries);
    // Skips the list opening and the first string of the written file, leaving in.position() at
    // the first byte after the notice; Q_ASSERT checks this only in debug builds.
    TypedReader in(written);
    in.readListBegin();
    in.readString();
    Q_ASSERT(in.ok());
    QByteArray bytes;
    TypedWriter out(bytes);
    out.writeListBegin();
    out.writeString(kSamplePriceNotice);
    // Everything after the original notice is copied unchanged behind the new list opening and
    // notice.
    bytes.append(written.mid(in.position()));
    return bytes;
}

bool generateProgramData(const QString &sourcesFolder, const QString &programFolder, GenerationSummary *summary,
                         QString *error)
{
    // Results gather in a local summary, which is copied to the caller's only after every step
    // succeeds.
    GenerationSummary done;
    Writer writer(programFolder, done);
    const QDir countries(QDir(sourcesFolder).filePath(QStringLiteral("countries")));
    const QStringList names = countries.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        *error = QStringLiteral("no country sources in %1").arg(countries.path());
        return false;
    }

    // Series numbers and country numbers must each be unique across all countries;
    // checkCountrySource fills numbers.
    QSet<qint32> numbers;
    QSet<qint32> countryIds;
    std::vector<CatalogueCountry> catalogueCountries;
    std::vector<std::unique_ptr<tPriceInfo>> catalogueEntries; // kept for the catalogue
    for (const QString &name : names) {
        const QString path = countries.filePath(name);
        QByteArray json;
        if (!readFile(path, json, error))
            return false;
        CountrySource source;
        QString reason;
        if (!readCountrySource(json, source, &reason) || !checkCountrySource(source, numbers, &reason)) {
            *error = QStringLiteral("%1: %2").arg(name, reason);
            return false;
        }
        const tCountryInfo &header = source.header;
        // The price list is found by the country's name, so the file names follow it.
        if (QFileInfo(name).completeBaseName() != header.Name) {
            *error = QStringLiteral("%1: the file must be named after the country, \"%2.json\"").arg(name, header.Name);
            return false;
        }
        // checkCountrySource only checks the country number's range, so repeats across sources are
        // caught here.
        if (countryIds.contains(header.CountryID)) {
            *error = QStringLiteral("%1: country number %2 is used twice").arg(name).arg(header.CountryID);
            return false;
        }
        countryIds.insert(header.CountryID);

        // An empty structure is reported as a menu picture that cannot be written.
        const QByteArray structure = structureFileBytes(header, countryGlyph(source.glyph), source.records);
        if (structure.isEmpty()) {
            *error = QStringLiteral("%1: the menu picture cannot be written").arg(name);
            return false;
        }
        if (!writer.write(QStringLiteral("Countries/%1.QVC").arg(header.Name), structure, error))
            return false;

        std::vector<std::unique_ptr<tPriceInfo>> entries;
        for (const TypeRules &rules : source.prices) {
            // Entries of all the country's types are joined in the order of source.prices, and
            // each type keeps its own order.
            for (auto &entry : expandPrices(rules))
                entries.push_back(std::move(entry));
        }
        // Written even when empty: the build expects a price list for every country.
        std::vector<const tPriceInfo *> list;
        for (const auto &entry : entries)
            list.push_back(entry.get());
        if (!writer.write(QStringLiteral("Prices/%1.QVP").arg(header.Name), samplePriceFileBytes(header.CountryID, list),
                          error))
            return false;
        ++done.countries;
        done.series += int(source.records.size());
        done.priceEntries += int(entries.size());
        CatalogueCountry country{header.Name, header.IsPaper, source.records, std::move(list)};
        catalogueCountries.push_back(std::move(country));
        // Moving the unique_ptrs leaves the entries where they are, so the raw pointers in the
        // catalogue country's list stay valid while catalogueEntries lives.
        for (auto &entry : entries)
            catalogueEntries.push_back(std::move(entry));
    }

    SampleCatalogue catalogue;
    // The catalogue is built from every country at once and written as a PDF and an index that
    // share kSampleCatalogueName.
    if (!buildSampleCatalogue(catalogueCountries, catalogue, error)
        || !writer.write(kSampleCatalogueName + QStringLiteral(".pdf"), catalogue.pdf, error)
        || !writer.write(kSampleCatalogueName + QStringLiteral(".eBook"), catalogue.index, error))
        return false;

    for (const ShippedPicture &picture : samplePictures()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Saving fails when Qt cannot encode JPEG, which is why the message asks about the plugin.
        if (!picture.image.save(&buffer, "JPG", kJpegQuality)) {
            *error = QStringLiteral("%1 cannot be encoded; is Qt's JPEG image plugin installed?").arg(picture.fileName);
            return false;
        }
        if (!writer.write(picture.fileName, bytes, error))
            return false;
    }

    // The size view's pictures are bitmaps, written by the program's own writer.
    for (const ShippedPicture &picture : sizeViewPictures()) {
        Picture bitmap;
        bitmap.image = picture.image;
        QByteArray bytes;
        QString reason;
        if (!encodePicture(bitmap, PictureFormat::Bmp, bytes, reason)) {
            *error = QStringLiteral("%1 cannot be encoded: %2").arg(picture.fileName, reason);
            return false;
        }
        if (!writer.write(picture.fileName, bytes, error))
            return false;
    }

    // The built-in thumbnails: the build lists them in SeriesThumbnails.txt, which must name
    // exactly the pictures the shipped varieties call for.
    QByteArray thumbnailList;
    if (!readFile(QDir(sourcesFolder).filePath(QStringLiteral("SeriesThumbnails.txt")), thumbnailList, error))
        return false;
    QSet<QString> listed;
    // Each line is trimmed, and blank lines and lines starting with '#' are skipped.
    for (const QString &line : QString::fromUtf8(thumbnailList).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            listed.insert(name);
    }
    std::vector<const tPriceInfo *> allEntries;
    for (const auto &entry : catalogueEntries)
        allEntries.push_back(entry.get());
    // The thumbnail names that the price entries of every country call for.
    const QSet<QString> wanted = builtInThumbnailNames(allEntries);
    if (listed != wanted) {
        // missing holds names wanted but not listed, and extra holds names listed but not wanted;
        // both are sorted so the message comes out the same on every run.
        QStringList missing = QSet<QString>(wanted).subtract(listed).values();
        QStringList extra = QSet<QString>(listed).subtract(wanted).values();
        missing.sort();
        extra.sort();
        *error = QStringLiteral("SeriesThumbnails.txt does not match the varieties: missing %1; not needed %2")
                     .arg(missing.join(QStringLiteral(", ")), extra.join(QStringLiteral(", ")));
        return false;
    }
    QStringList thumbnailNames = wanted.values();
    thumbnailNames.sort();
    // Thumbnails are written in sorted order, each under its own name relative to the program
    // folder.
    for (const QString &name : thumbnailNames) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!builtInThumbnailPicture(name).save(&buffer, "JPG", kJpegQuality)) {
            *error = QStringLiteral("%1 cannot be encoded").arg(name);
            return false;
        }
        if (!writer.write(name, bytes, error))
            return false;
    }

    QByteArray tips;
    // Tips.ini is copied as read once checkTips finds tips in it.
    if (!readFile(QDir(sourcesFolder).filePath(QStringLiteral("Tips.ini")), tips, error) || !checkTips(tips, error)
        || !writer.write(QStringLiteral("Tips.ini"), tips, error))
        return false;

    QByteArray bullionSource;
    QByteArray bullionList;
    // The readable bullion source is converted to the shipped list before writing.
    if (!readFile(QDir(sourcesFolder).filePath(QStringLiteral("Bullion.json")), bullionSource, error)
        || !bullionListBytes(bullionSource, bullionList, error)
        || !writer.write(QStringLiteral("Bullion.QVB"), bullionList, error))
        return false;

    // The bank-note title tool's list of national banks.
    QByteArray bankSource;
    BankList banks;
    // The bank list's file name comes from kBankListFileName, read as Latin-1.
    if (!readFile(QDir(sourcesFolder).filePath(QStringLiteral("NationalBanks.txt")), bankSource, error)
        || !banksFromSource(bankSource, banks, error)
        || !writer.write(QString::fromLatin1(kBankListFileName), bankListBytes(banks), error))
        return false;

    // The report templates live beside the other sources, in data/reports.
    if (!writeReportTemplates(QDir(sourcesFolder).filePath(QStringLiteral("../reports")), programFolder, &done.files,
                              error))
        return false;

    // summary is optional, unlike error, which every failure path writes through.
    if (summary)
        *summary = done;
    return true;
}
