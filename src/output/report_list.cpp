/*
 * Builds the list of reports the user picks from, and reads and writes the settings header that
 * sits in front of each template's layout. readReportHeader parses any stored version from the
 * first one onward and reads a field only when that version carries it, while writeReportHeader
 * always writes the newest layout and reportTemplateBytes pads it to the fixed header block.
 * buildReportEntries makes the seven graph entries from their translatable texts and adds an entry
 * for each readable template in the Reports folder, one per named theme when the file name holds
 * the theme mark. It then sorts all entries by text, and selectReportEntry picks the one to show
 * first.
 */
#include "output/report_list.h"

#include "collection/typed_stream.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

// The texts handed to `error` by the fail helper of readReportHeader; a failure of the stream
// itself passes on the reader's own message instead.
const char kStreamReadError[] = "Stream read error";
const char kUnknownVersion[] = "Unknown report header version";
const char kUnknownPipeline[] = "Unknown report pipeline";

// The English name and description of a graph, handed to the translator as its last argument.
// kGraphTexts is indexed by the graph number, which graph entries also keep as their Pipeline.
struct GraphText {
    const char *name;
    const char *info;
};
// Language keys "Graphs": "Name0".."Name6", "Info0".."Info6"
constexpr std::array<GraphText, kGraphCount> kGraphTexts{{
    {"Circulation coinage by grade",
     "This graph depicts the number coins of each circulation grade that are included in the selected series, and "
     "any series within that series."},
    {"Proof coinage by grade",
     "This graph depicts the number coins of each proof grade that are included in the selected series, and any "
     "series within that series."},
    {"Grade piechart",
     "This graph depicts the percentage of coins of each circulation grade that are included in the selected series, "
     "and any series within that series."},
    {"Certification piechart",
     "This graph depicts the percentage of coins graded by each certification service that are included in the "
     "selected series, and any series within that series."},
    {"Storage location piechart",
     "This graph depicts the percentage of coins stored in each location.  The list of locations is compiled from the "
     "\"Store in\" box on the coins screen.  The percentages reflect the selected series, and any series within that "
     "series."},
    {"Grade splatter graph",
     "This graph displays a dot for each coin in the selected series and any series with that series.  The Vertical "
     "axis indicates the grade of each coin and the horizontal axis indicates the year of mintage."},
    {"Price chart",
     "This graph indicates the price of each coin in the pricelist of the selected series, and only that series.  The "
     "prices for various grades are indicated by each line on the chart."},
}};

// Found anywhere in a template's base name without regard to case. Each non-blank theme name
// replaces it, in quotes, to make one entry per theme.
const QString kThemeMark = QStringLiteral("[THEME]");

// The smallest stored user field: two one-byte strings and a one-byte integer, tags included.
constexpr qint64 kMinUserFieldBytes = 6;

} // namespace

// stat follows a symbolic link, so a link to a regular file passes while a missing file, a folder,
// a pipe or a device fails. A file of exactly kMaxTemplateFileBytes still passes.
bool isReadableTemplateFile(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISREG(status.st_mode) && status.st_size <= kMaxTemplateFileBytes;
}

// tReportInfo owns its user fields through unique_ptr and so cannot be copied as a whole, which is
// why every member is copied by name here. A member added to tReportInfo must also be added here,
// or copies lose it. Each user field is rebuilt from its type, label and name only.
std::unique_ptr<tReportInfo> copyReportInfo(const tReportInfo &info)
{
    auto copy = std::make_unique<tReportInfo>();
    copy->FileName = info.FileName;
    copy->Pipeline = info.Pipeline;
    copy->CoinFilter = info.CoinFilter;
    copy->Have = info.Have;
    copy->Need = info.Need;
    copy->Sell = info.Sell;
    copy->Sold = info.Sold;
    copy->Errors = info.Errors;
    copy->User1 = info.User1;
    copy->StoredRestrict = info.StoredRestrict;
    copy->StoredRestriction = info.StoredRestriction;
    copy->FakeList = info.FakeList;
    copy->MergeSearch = info.MergeSearch;
    copy->CombinePrices = info.CombinePrices;
    copy->EntryTypeCoins = info.EntryTypeCoins;
    copy->EntryTypePrices = info.EntryTypePrices;
    copy->EntryTypeFolders = info.EntryTypeFolders;
    copy->RestrictedFolders = info.RestrictedFolders;
    copy->RestrictedPrices = info.RestrictedPrices;
    copy->RestrictedPrices2 = info.RestrictedPrices2;
    copy->IsGraph = info.IsGraph;
    copy->ThemeNumber = info.ThemeNumber;
    copy->CoinSortMask = info.CoinSortMask;
    copy->Description = info.Description;
    for (const auto &field : info.UDFlist) {
        auto own = std::make_unique<tReportUDFfield>();
        own->FieldType = field->FieldType;
        own->FieldLabel = field->FieldLabel;
        own->FieldName = field->FieldName;
        copy->UDFlist.push_back(std::move(own));
    }
    return copy;
}

bool readReportHeader(QByteArrayView fileStart, tReportInfo &out, qint32 &version, QString *error)
{
    // Sets the message only when the caller asked for one and returns false, so each check can end
    // with return fail(...).
    const auto fail = [&](const char *message) {
        if (error)
            *error = QString::fromLatin1(message);
        return false;
    };
    // The reader sees at most the first kReportHeaderBytes, so it never reads into the layout
    // stored behind the header.
    TypedReader r(fileStart.first(std::min<qsizetype>(fileStart.size(), kReportHeaderBytes)));
    // Every field is read into this local header and moved to `out` only after all checks pass;
    // that is what keeps `out` untouched on failure.
    tReportInfo h;
    r.readListBegin();
    const qint32 stored = r.readInteger();
    if (!r.ok()) {
        if (error)
            *error = r.errorString();
        return false;
    }
    // Only versions from the first known one upward are parsed; an older number is rejected before
    // any field is read.
    if (stored < kFirstReportHeaderVersion)
        return fail(kUnknownVersion);
    // A newer stored version is read as the newest layout: a stored 245970 reads with v = 245968,
    // while `version` still receives 245970.
    const qint32 v = std::min(stored, ReportHeaderVersion);
    // Only the first version holds an extra string at this place. It is read and dropped so that
    // the fields after it line up.
    if (v == 245961)
        r.readString();
    h.Pipeline = r.readInteger();
    h.CoinFilter = r.readInteger();
    h.Have = r.readBoolean();
    h.Need = r.readBoolean();
    h.Sell = r.readBoolean();
    h.Sold = r.readBoolean();
    h.Errors = r.readInteger();
    h.User1 = r.readInteger();
    // Fields guarded by a version test are absent from older headers and keep the defaults of
    // tReportInfo.
    if (v >= 245968)
        h.EntryTypeCoins = r.readInteger();
    h.StoredRestrict = r.readBoolean();
    h.StoredRestriction = r.readString();
    if (v >= 245963)
        h.FakeList = r.readBoolean();
    if (v >= 245966)
        h.MergeSearch = r.readBoolean();
    // In headers up to 245966 this setting is a boolean and is read as 0 or 1; later headers store
    // an integer.
    if (v > 245966)
        h.CombinePrices = r.readInteger();
    else
        h.CombinePrices = r.readBoolean() ? 1 : 0;
    if (v >= 245968)
        h.EntryTypePrices = r.readInteger();
    h.RestrictedFolders = r.readInteger();
    if (v >= 245968)
        h.EntryTypeFolders = r.readInteger();
    h.RestrictedPrices = r.readInteger();
    h.RestrictedPrices2 = r.readInteger();
    // The first three sort keys are present in every version; the other three appear only from
    // 245964 on and stay 0 otherwise.
    for (int i = 0; i < 3; ++i)
        h.CoinSortMask[static_cast<std::size_t>(i)] = r.readInteger();
    if (v >= 245964) {
        for (int i = 3; i < kCoinSortKeyCount; ++i)
            h.CoinSortMask[static_cast<std::size_t>(i)] = r.readInteger();
    }
    // User fields are stored only in versions after 245964.
    if (v > 245964) {
        // A damaged file can hold any count here. Since each field takes at least
        // kMinUserFieldBytes, 120 bytes left allow at most 20 fields, and a larger or negative
        // count fails before the reserve below.
        const qint32 count = r.readInteger();
        // Checked against what is left before anything is made for them.
        if (r.ok() && (count < 0 || count > r.bytesLeft() / kMinUserFieldBytes))
            return fail(kStreamReadError);
        h.UDFlist.reserve(static_cast<std::size_t>(count));
        // The loop also stops as soon as the reader fails, so a short stream makes no further
        // fields.
        for (qint32 i = 0; i < count && r.ok(); ++i) {
            auto field = std::make_unique<tReportUDFfield>();
            field->FieldName = r.readString();
            field->FieldLabel = r.readString();
            field->FieldType = r.readInteger();
            h.UDFlist.push_back(std::move(field));
        }
    }
    h.Description = r.readString();
    r.readListEnd();
    // Read errors are reported here, after the closing list marker, with the stream's own message.
    if (!r.ok()) {
        if (error)
            *error = r.errorString();
        return false;
    }
    // Only pipelines 0 to 3 are accepted. A header that reads cleanly but names another pipeline
    // makes no entry.
    if (h.Pipeline < PipelineGeneral || h.Pipeline > PipelineFolders)
        return fail(kUnknownPipeline);
    // `version` receives the stored value, not the clamped one.
    version = stored;
    out = std::move(h);
    return true;
}

// Writes every field in the order readReportHeader reads the newest version, so the two functions
// must change together.
QByteArray writeReportHeader(const tReportInfo &info)
{
    QByteArray bytes;
    TypedWriter w(bytes);
    w.writeListBegin();
    w.writeInteger(ReportHeaderVersion);
    w.writeInteger(info.Pipeline);
    w.writeInteger(info.CoinFilter);
    w.writeBoolean(info.Have);
    w.writeBoolean(info.Need);
    w.writeBoolean(info.Sell);
    w.writeBoolean(info.Sold);
    w.writeInteger(info.Errors);
    w.writeInteger(info.User1);
    w.writeInteger(info.EntryTypeCoins);
    w.writeBoolean(info.StoredRestrict);
    w.writeString(info.StoredRestriction);
    w.writeBoolean(info.FakeList);
    w.writeBoolean(info.MergeSearch);
    w.writeInteger(info.CombinePrices);
    w.writeInteger(info.EntryTypePrices);
    w.writeInteger(info.RestrictedFolders);
    w.writeInteger(info.EntryTypeFolders);
    w.writeInteger(info.RestrictedPrices);
    w.writeInteger(info.RestrictedPrices2);
    // All six sort keys, as the newest layout expects.
    for (const qint32 key : info.CoinSortMask)
        w.writeInteger(key);
    w.writeInteger(static_cast<qint32>(info.UDFlist.size()));
    for (const auto &field : info.UDFlist) {
        w.writeString(field->FieldName);
        w.writeString(field->FieldLabel);
        w.writeInteger(field->FieldType);
    }
    w.writeString(info.Description);
    w.writeListEnd();
    return bytes;
}

// A 300-byte header, for example, is followed by 7892 zero bytes, so the layout begins at offset
// 8192.
QByteArray reportTemplateBytes(const tReportInfo &header, const QByteArray &layout)
{
    QByteArray bytes = writeReportHeader(header);
    if (bytes.size() > kReportHeaderBytes)
        return {};
    bytes.append(kReportHeaderBytes - bytes.size(), '\0');
    bytes.append(layout);
    return bytes;
}

// `graph` must lie between 0 and 6, because it indexes kGraphTexts without a check. The entry
// keeps the graph number as its Pipeline and has no file name and no theme. Its text and
// description come from the "Graphs" section of the language.
ReportEntry graphEntry(int graph, const Translator &translate)
{
    const GraphText &texts = kGraphTexts[static_cast<std::size_t>(graph)];
    ReportEntry entry;
    entry.info = std::make_unique<tReportInfo>();
    entry.info->Pipeline = graph;
    entry.info->IsGraph = true;
    entry.info->ThemeNumber = -1;
    entry.text = translate(QStringLiteral("Graphs"), QStringLiteral("Name%1").arg(graph), QString::fromLatin1(texts.name));
    entry.info->Description =
        translate(QStringLiteral("Graphs"), QStringLiteral("Info%1").arg(graph), QString::fromLatin1(texts.info));
    return entry;
}

// Only graph entries with a valid graph number are touched. A fresh graph entry supplies the new
// text and description, and everything else the entry holds is kept. Template entries keep their
// texts, which come from file names.
void retranslateGraphEntries(std::vector<ReportEntry> &entries, const Translator &translate)
{
    for (ReportEntry &entry : entries) {
        if (!entry.info->IsGraph || entry.info->Pipeline < 0 || entry.info->Pipeline >= kGraphCount)
            continue;
        ReportEntry fresh = graphEntry(entry.info->Pipeline, translate);
        entry.text = fresh.text;
        entry.info->Description = fresh.info->Description;
    }
}

namespace {

// The template files in name order, so the list never depends on the file system's order.
QStringList templateFiles(const QString &reportsFolder)
{
    // Hidden and system files are listed too. The suffix test ignores case, so names ending in
    // .rtm or .Rtm also count.
    QDir dir(reportsFolder);
    QStringList files;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (name.endsWith(QLatin1String(".RTM"), Qt::CaseInsensitive))
            files.append(name);
    }
    return files;
}

// Everything on one file is caught here: an unreadable, locked or damaged template is
// skipped and the others are still listed. Only regular files are opened (a pipe or a device
// would block the start-up), and none beyond the largest template.
void addTemplateEntries(const QString &path, const QString &fileName, const std::array<QString, 30> &themeNames,
                        std::vector<ReportEntry> &entries)
{
    if (!isReadableTemplateFile(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only the header block is read; the list does not need the layout.
    const QByteArray start = file.read(kReportHeaderBytes);
    tReportInfo header;
    qint32 version = 0;
    if (!readReportHeader(start, header, version, nullptr))
        return;
    // Path, graph flag and theme are not stored in the header, so they are set here.
    header.FileName = path;
    header.IsGraph = false;
    header.ThemeNumber = -1;
    // Drops the four characters of the ".RTM" suffix that templateFiles requires.
    const QString baseName = fileName.left(fileName.size() - 4);
    const qsizetype mark = baseName.indexOf(kThemeMark, 0, Qt::CaseInsensitive);
    if (mark < 0) {
        entries.push_back({baseName, copyReportInfo(header)});
        return;
    }
    // For "Sales [theme].rtm" with theme 3 named Gold, the entry reads Sales "Gold" and carries
    // ThemeNumber 3. Blank theme names make no entry, so a themed template whose theme names are
    // all blank is not listed.
    for (int t = 0; t < static_cast<int>(themeNames.size()); ++t) {
        const QString &theme = themeNames[static_cast<std::size_t>(t)];
        if (theme.trimmed().isEmpty())
            continue;
        QString text = baseName;
        text.replace(mark, kThemeMark.size(), QLatin1Char('"') + theme + QLatin1Char('"'));
        // Each entry owns its info, so each one gets its own copy of the header.
        ReportEntry entry{text, copyReportInfo(header)};
        entry.info->ThemeNumber = t;
        entries.push_back(std::move(entry));
    }
}

} // namespace

std::vector<ReportEntry> buildReportEntries(const QString &programFolder, const std::array<QString, 30> &themeNames,
                                            const Translator &translate)
{
    std::vector<ReportEntry> entries;
    for (int k = 0; k < kGraphCount; ++k)
        entries.push_back(graphEntry(k, translate));
    const QString folder = Folders::findIgnoringCase(programFolder, QStringLiteral("Reports"));
    // When the Reports folder is not found as a directory, only the seven graphs are listed.
    if (QFileInfo(folder).isDir()) {
        const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
        for (const QString &name : templateFiles(folder))
            addTemplateEntries(prefix + name, name, themeNames, entries);
    }
    // stable_sort, not sort, is what keeps texts that are equal without regard to case in the
    // order they were made.
    std::stable_sort(entries.begin(), entries.end(), [](const ReportEntry &a, const ReportEntry &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// When several texts match without regard to case, the first one in list order wins.
int selectReportEntry(const std::vector<ReportEntry> &entries, const QString &lastReportViewed)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (QString::compare(entries[i].text, lastReportViewed, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return entries.empty() ? -1 : 0;
}
