/*
 * Reads the country structure files. LoadCountryList lists the folder's ".QVC" files by name
 * without regard to case and skips the names in kSkippedFiles. For each file it reads the header
 * (name, description, numbers, paper flag and a BMP menu picture) and keeps only the first file
 * for each country number. A StructureMerge indexes the tree's series by number when it is built;
 * LoadStructureFile reads all of a file's records before merging any, and AddStructureNode either
 * updates an existing series or adds a node below its parent. LoadDefaultStructures merges the
 * root record first, then one country or every country of a kind, and problems are gathered as
 * FileNotices instead of ending the run.
 */
#include "collection/country_structures.h"

#include "collection/plain_stream.h"
#include "collection/sample_pictures.h"
#include "collection/series_pictures.h"
#include "platform/file_io.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>

Q_LOGGING_CATEGORY(lcStructures, "orrindel.collection.structures")

namespace {

// A record whose text equals this marker ends the records; it is tested only while the stream is
// still good.
const QString kEndMarker = QStringLiteral("QV:EOF");

// Files that ship in the folder but must never be listed (replaced by other files).
const char *const kSkippedFiles[] = {"Columbia.QVC", "Burundi paper.QVC", "Zaire paper.QVC"};

// Well-known Windows bitmap sizes: the file header, the core header, the info header and the
// largest (V5) header.
constexpr qint64 kBitmapFileHeader = 14;
constexpr qint64 kCoreHeader = 12;
constexpr qint64 kInfoHeader = 40;
constexpr qint64 kLargestInfoHeader = 124;
// The bitfields compression codes, whose colour masks follow a plain 40-byte info header.
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;
// A menu picture is a small glyph; anything larger is damage, and compressed pixel data
// could otherwise claim an image far larger than the file.
constexpr qint64 kLargestGlyphSide = 4096;

// Records with this shape get the bank-note sample pictures instead of the coin ones.
constexpr int kPaperShape = 5;


// Builds the "at byte N (part)" text that each read error ends with.
QString where(qint64 offset, const QString &what)
{
    return QStringLiteral("at byte %1 (%2)").arg(offset).arg(what);
}

// The length of the Windows bitmap file at the start of `bytes`: file header, info header,
// colour table and pixel data. -1 with a reason when it is not a bitmap or is cut short.
qint64 bitmapLength(QByteArrayView bytes, QString *reason)
{
    // Every read below stays inside `bytes`. The first check guarantees 18 bytes, and the
    // header-size check guarantees the whole info header, whose last field read ends at byte 49.
    const auto le16 = [&](qint64 at) { return qFromLittleEndian<quint16>(bytes.data() + at); };
    const auto le32 = [&](qint64 at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    const qint64 size = bytes.size();
    // The 14-byte file header plus the 4-byte size field that opens the info header.
    if (size < kBitmapFileHeader + 4) {
        *reason = QStringLiteral("the menu picture is cut short");
        return -1;
    }
    if (bytes[0] != 'B' || bytes[1] != 'M') {
        *reason = QStringLiteral("the menu picture is not a bitmap");
        return -1;
    }
    const qint64 infoSize = le32(kBitmapFileHeader);
    // Only the 12-byte core header or a header of 40 to 124 bytes is accepted.
    if (infoSize != kCoreHeader && (infoSize < kInfoHeader || infoSize > kLargestInfoHeader)) {
        *reason = QStringLiteral("the menu picture has an unknown bitmap header");
        return -1;
    }
    if (size < kBitmapFileHeader + infoSize) {
        *reason = QStringLiteral("the menu picture is cut short");
        return -1;
    }
    const qint64 info = kBitmapFileHeader;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
    qint64 colours = 0;
    qint64 entrySize = 4;
    qint64 masks = 0;
    // The core header has 16-bit width and height, 3-byte colour entries, and no compression or
    // colour count.
    if (infoSize == kCoreHeader) {
        width = le16(info + 4);
        height = le16(info + 6);
        bitCount = le16(info + 10);
        entrySize = 3;
    } else {
        // These are signed 32-bit values. A negative height marks rows stored top down and is made
        // positive below; a negative width is refused.
        width = qint32(le32(info + 4));
        height = qint32(le32(info + 8));
        bitCount = le16(info + 14);
        compression = le32(info + 16);
        imageSize = le32(info + 20);
        colours = le32(info + 32);
        // Larger headers hold their masks inside themselves, so only a plain 40-byte header adds
        // 12 or 16 mask bytes.
        if (infoSize == kInfoHeader && compression == kBitFields)
            masks = 12;
        else if (infoSize == kInfoHeader && compression == kAlphaBitFields)
            masks = 16;
    }
    // A colour count of 0 at 8 bits or fewer means a full table, for example 4 bits gives 16
    // entries.
    if (colours == 0 && bitCount <= 8)
        colours = qint64(1) << bitCount;
    height = height < 0 ? -height : height;
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16
                            || bitCount == 24 || bitCount == 32;
    if (!knownDepth || width <= 0 || height == 0 || width > kLargestGlyphSide
        || height > kLargestGlyphSide) {
        *reason = QStringLiteral("the menu picture has an impossible size or depth");
        return -1;
    }
    // Each row is padded to 4 bytes. For example, width 16 at 4 bits is 64 bits, (64+31)/32 = 2
    // words or 8 bytes, and 16 rows make 128 bytes.
    const qint64 scanLines = (width * bitCount + 31) / 32 * 4 * height;
    // A stated image size is preferred because compressed data is not row-sized. Otherwise the
    // padded rows are used.
    const qint64 pixels = imageSize != 0 ? imageSize : scanLines;
    // Example: a 40-byte header, 16 colours of 4 bytes and 128 pixel bytes give 14+40+64+0+128 =
    // 246.
    const qint64 total = kBitmapFileHeader + infoSize + colours * entrySize + masks + pixels;
    // Only a picture running past the bytes is refused, because the series records follow the
    // picture.
    if (total > size) {
        *reason = QStringLiteral("the menu picture is cut short");
        return -1;
    }
    return total;
}

// Reads the header fields and steps over the picture; the picture's bytes in `glyph`.
bool readHeader(TFileStreamEx &in, tCountryInfo &country, QByteArrayView *glyph, QString *error)
{
    // The stream is checked once, after all five fields, and its error offset names where reading
    // failed.
    country.Name = in.readString();
    country.Description = in.readString();
    country.CountryID = in.readInteger();
    country.Continent = in.readInteger();
    country.IsPaper = in.readBoolean();
    if (!in.ok()) {
        *error = QStringLiteral("%1 %2").arg(in.errorString(), where(in.errorOffset(), QStringLiteral("header")));
        return false;
    }
    // The picture's start is kept so that an error can name its offset.
    const qint64 at = in.position();
    QString reason;
    // The picture's length is needed to step over it to whatever follows.
    const qint64 length = bitmapLength(in.remaining(), &reason);
    if (length < 0) {
        *error = QStringLiteral("%1 %2").arg(reason, where(at, QStringLiteral("menu picture")));
        return false;
    }
    *glyph = in.readBytes(length);
    return true;
}

} // namespace

QString countriesFolder()
{
    return Folders::programFile(QStringLiteral("Countries"));
}

bool readCountryHeader(QByteArrayView bytes, tCountryInfo &country, QString *error)
{
    TFileStreamEx in(bytes);
    QByteArrayView glyph;
    if (!readHeader(in, country, &glyph, error))
        return false;
    // The view is decoded while `bytes` is still alive; a length that fits can still hold pixels
    // that do not decode.
    country.Glyph = QImage::fromData(glyph, "BMP");
    if (country.Glyph.isNull()) {
        *error = QStringLiteral("the menu picture cannot be read %1")
                     .arg(where(in.position() - glyph.size(), QStringLiteral("menu picture")));
        return false;
    }
    return true;
}

bool readStructureRecords(QByteArrayView bytes, std::vector<tloadinfo> &records, QString *error)
{
    TFileStreamEx in(bytes);
    tCountryInfo header;
    QByteArrayView glyph;
    // The header is read only to step past it and its picture; its values are discarded.
    if (!readHeader(in, header, &glyph, error))
        return false;
    // Records are collected locally and moved out only on success, so on failure `records` keeps
    // what it held.
    std::vector<tloadinfo> read;
    for (;;) {
        tloadinfo rec;
        rec.text = in.readString();
        // A file without the marker runs out mid-record, and the failed read is reported below.
        if (in.ok() && rec.text == kEndMarker)
            break;
        rec.CoinType = in.readInteger();
        rec.ParentFolder = in.readInteger();
        rec.FaceValue = in.readInteger();
        rec.Obverse = in.readString();
        rec.Reverse = in.readString();
        rec.Bio = in.readString();
        // Only the low byte of each shape value is kept.
        rec.CoinShape = static_cast<quint8>(in.readInteger() & 0xFF);
        rec.CoinSubShape = static_cast<quint8>(in.readInteger() & 0xFF);
        rec.Measure1 = in.readSingle();
        rec.Measure2 = in.readSingle();
        in.readInteger(); // two values no longer used
        in.readSingle();
        rec.Themes = in.readInteger();
        if (!in.ok()) {
            *error = QStringLiteral("%1 %2").arg(
                in.errorString(), where(in.errorOffset(), QStringLiteral("series record %1").arg(read.size() + 1)));
            return false;
        }
        read.push_back(std::move(rec));
    }
    records = std::move(read);
    return true;
}

FileNotices LoadCountryList(MainData &data, const QString &folder)
{
    FileNotices notices;
    std::vector<std::unique_ptr<tCountryInfo>> list;
    QDir dir(folder);
    // Sorted by name without regard to case, as the original file system lists them, so the
    // first of two files with one country number is the same on every machine.
    const QStringList names =
        dir.entryList({QStringLiteral("*.QVC")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (std::any_of(std::begin(kSkippedFiles), std::end(kSkippedFiles),
                        [&name](const char *skipped) { return name == QLatin1String(skipped); }))
            continue;
        const QString path = dir.filePath(name);
        QByteArray bytes;
        QString error;
        // Files over the size limit are reported as unreadable.
        if (!readWholeFile(path, bytes, &error, kMaxStructureFileSize)) {
            notices.append({FileNotice::Kind::Unreadable, path, QString(), error});
            continue;
        }
        auto country = std::make_unique<tCountryInfo>();
        // A country is listed only if its header and its menu picture both read.
        if (!readCountryHeader(bytes, *country, &error)) {
            qCWarning(lcStructures) << "structure skipped:" << path << error;
            notices.append({FileNotice::Kind::Unreadable, path, QString(), error});
            continue;
        }
        country->Path = path;
        const qint32 id = country->CountryID;
        // For a repeated country number the file listed first is kept, and later ones are dropped
        // without a notice.
        if (std::none_of(list.begin(), list.end(), [id](const auto &known) { return known->CountryID == id; }))
            list.push_back(std::move(country));
    }
    // The list is replaced even when no file could be read, which leaves it empty.
    data.CountryList = std::move(list);
    return notices;
}

// ---------------------------------------------------------------------------------------------

StructureMerge::StructureMerge(MainData &data, bool countOnly, StructureTexts texts)
    : m_data(data)
    , m_countOnly(countOnly)
    , m_texts(std::move(texts))
{
    // A count-only run builds no index, so AddStructureNode only counts.
    if (m_countOnly)
        return;
    // The tree is walked in pre-order, so for a repeated number the index points at the series
    // nearest the top.
    m_data.Tree.forEachPreOrder([this](SeriesNode *node) { enterSeries(node->info.CoinType, node); });
}

void StructureMerge::enterSeries(qint32 number, SeriesNode *node)
{
    // m_blank keeps every entry for a number, while m_blankAt keeps the first one only.
    m_blank.push_back({number, node});
    if (!m_blankAt.contains(number))
        m_blankAt.insert(number, m_blank.size() - 1);
}

SeriesNode *StructureMerge::AddStructureNode(const tloadinfo &record)
{
    // Every record is counted, including existing series and records in a count-only run.
    ++m_count;
    if (m_countOnly)
        return nullptr;
    // Series number 1 is the root, which LoadDefaultStructures merges first with that number.
    const bool belowRoot = record.ParentFolder == 1;
    if (belowRoot && m_texts.adding)
        m_texts.adding(record.text);

    const auto own = m_blankAt.constFind(record.CoinType);
    if (own != m_blankAt.constEnd()) {
        // The series is there already: only its shape and size follow the structure, and the
        // collection counts as modified only when a series is added.
        SeriesNode *existing = m_blank[*own].Node;
        tnodeinfo &info = existing->info;
        info.CoinShape = record.CoinShape;
        info.CoinSubShape = record.CoinSubShape;
        info.Measure1 = record.Measure1;
        info.Measure2 = record.Measure2;
        if (belowRoot)
            m_lastRootChild = existing;
        return nullptr;
    }

    const bool alternate = m_data.Alternate;
    SeriesNode *node = nullptr;
    SeriesNode *parent = nullptr;
    // ParentFolder 0 gives no parent, so the node is added at the top level.
    if (record.ParentFolder != 0) {
        const auto parentAt = m_blankAt.constFind(record.ParentFolder);
        // A parent neither in the tree nor earlier in the run: hang it below the first series.
        parent = parentAt != m_blankAt.constEnd() ? m_blank[*parentAt].Node : m_data.Tree.firstNode();
    }
    node = m_data.Tree.addNode(parent, record.text);

    tnodeinfo &info = node->info;
    info.CoinType = record.CoinType;
    info.FaceValue = record.FaceValue;
    info.CoinShape = record.CoinShape;
    info.CoinSubShape = record.CoinSubShape;
    info.Measure1 = record.Measure1;
    info.Measure2 = record.Measure2;
    info.Themes = record.Themes;
    // The shipped structures name pictures the program does not carry: show the samples.
    const bool paper = record.CoinShape == kPaperShape;
    // An empty name and the map sample are kept; every other name is replaced with a front sample.
    if (record.Obverse.isEmpty() || record.Obverse == SamplePictures::stored(SamplePictures::map()))
        info.Obverse = record.Obverse;
    else
        info.Obverse = SamplePictures::stored(paper ? SamplePictures::noteFront() : SamplePictures::coinFront());
    if (record.Reverse.isEmpty() || record.Reverse == SamplePictures::stored(SamplePictures::photo()))
        info.Reverse = record.Reverse;
    else
        info.Reverse = SamplePictures::stored(paper ? SamplePictures::noteBack() : SamplePictures::coinBack());

    // The parent is refreshed too, since it has just gained a child.
    setSeriesPicture(*node, alternate);
    if (parent)
        setSeriesPicture(*parent, alternate);
    // The new node is entered so that later records in this run can name it as their parent.
    enterSeries(record.CoinType, node);
    m_data.DataModified = true;
    if (belowRoot)
        m_lastRootChild = node;
    return node;
}

void StructureMerge::LoadStructureFile(qint32 country, int kind)
{
    // The first entry with this number and kind wins; AnyStructure matches coin and paper files
    // alike.
    const auto found = std::find_if(m_data.CountryList.begin(), m_data.CountryList.end(), [&](const auto &c) {
        return c->CountryID == country && (kind == AnyStructure || c->IsPaper == (kind == PaperStructure));
    });
    if (found == m_data.CountryList.end())
        return;
    const tCountryInfo &info = **found;

    // The file is opened separately so that a missing file is reported apart from one that cannot
    // be read.
    QFile file(info.Path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_notices.append({FileNotice::Kind::MissingStructure, info.Path, info.Name, file.errorString()});
        return;
    }
    QByteArray bytes;
    QString error;
    if (!readWholeFile(file, bytes, &error, kMaxStructureFileSize)) {
        m_notices.append({FileNotice::Kind::Unreadable, info.Path, info.Name, error});
        return;
    }
    // The whole file is read before anything is merged, so a damaged one merges nothing.
    std::vector<tloadinfo> records;
    if (!readStructureRecords(bytes, records, &error)) {
        qCWarning(lcStructures) << "structure not merged:" << info.Path << error;
        m_notices.append({FileNotice::Kind::Unreadable, info.Path, info.Name, error});
        return;
    }
    // Records merge in file order, so a child's parent has to come earlier in the file or already
    // be in the tree. Bio is set only on new nodes.
    for (const tloadinfo &record : records) {
        if (SeriesNode *node = AddStructureNode(record)) {
            node->info.Bio = record.Bio;
            // A newly added set of state quarters or presidential dollars is what their
            // picture menus and jumps go to.
            if (record.CoinType == 345)
                m_data.QuarterNode = node;
            else if (record.CoinType == 356)
                m_data.DollarNode = node;
        }
    }
}

StructureMergeResult LoadDefaultStructures(MainData &data, qint32 country, bool countOnly,
                                           const StructureTexts &texts)
{
    // The root is merged as series 1. If the tree's first series already has that number, only its
    // shape and size are updated.
    StructureMerge merge(data, countOnly, texts);
    if (!countOnly) {
        tloadinfo root;
        root.CoinType = 1;
        root.text = texts.rootName;
        merge.AddStructureNode(root);
    }
    // Only codes 9997 to 9999 stand for every structure of a kind; 9997 and 9999 both select
    // coins.
    if (country < kAllCoinStructuresToo || country > kAllCoinStructures) {
        merge.LoadStructureFile(country, AnyStructure);
    } else {
        const bool paper = country == kAllPaperStructures;
        std::vector<qint32> countries;
        for (const auto &entry : data.CountryList) {
            if (entry->IsPaper == paper)
                countries.push_back(entry->CountryID);
        }
        // LoadStructureFile finds each number again, which yields this same entry because
        // CountryList holds one entry per number.
        for (qint32 id : countries)
            merge.LoadStructureFile(id, paper ? PaperStructure : CoinStructure);
        // Countries of every structure come in file order: list them by name below the root.
        SeriesNode *root = data.Tree.firstNode();
        // A single child needs no sorting.
        if (!countOnly && root && root->childCount() > 1) {
            std::vector<std::unique_ptr<SeriesNode>> children;
            // Children are taken from the end and then reversed back into their original order, so
            // the stable sort keeps file order among equal names.
            while (root->hasChildren())
                children.push_back(root->takeChild(root->childCount() - 1));
            std::reverse(children.begin(), children.end());
            std::stable_sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
                return a->text.compare(b->text, Qt::CaseInsensitive) < 0;
            });
            for (auto &child : children)
                root->appendChild(std::move(child));
        }
    }
    // notices() includes files that could not be found, opened or read, while the other countries
    // still merged.
    return {merge.count(), merge.lastRootChild(), merge.notices()};
}
