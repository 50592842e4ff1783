/*
 * Turns each pair of a JSON header source and an XML layout into a report template file.
 * writeReportTemplates visits the *.json files in name order and reads each header with
 * readReportHeaderSource. It then reads the layout that header names through ReportLayout::read,
 * checks that both name the same pipeline, and writes the bytes from reportTemplateBytes under
 * Reports. It stops at the first failure, and templates already written stay in place.
 */
#include "report_templates.h"

#include "output/report_list.h"
#include "platform/file_io.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

namespace {

// Every key a header source may hold; any other key is rejected before anything else is read. Only
// pipeline, description and layout must be present, while a missing or wrongly typed integer reads
// as 0 and a missing flag as false.
const std::set<QString> kKnownKeys{
    "pipeline",        "coinFilter",      "have",          "need",           "sell",
    "sold",            "errors",          "user1",         "entryTypeCoins", "storedRestrict",
    "storedRestriction", "fakeList",      "mergeSearch",   "combinePrices",  "entryTypePrices",
    "restrictedFolders", "entryTypeFolders", "restrictedPrices", "restrictedPrices2", "sortKeys",
    "userFields",      "description",     "layout"};

// A pipeline's position in this list is the number stored in the header, and its name is what the
// layout's pipeline is compared with, so reordering the list changes both.
const QStringList kPipelines{"General", "Coins", "Prices", "Folders"};

// Sets the message only when error is given and always returns false, so callers can return its
// result directly.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool readReportHeaderSource(const QByteArray &json, tReportInfo &header, QString &layoutFile, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    // Text that parses but is not an object, such as an array, gets its own message, because the
    // parse error is then NoError.
    if (!document.isObject())
        return fail(error, parse.error != QJsonParseError::NoError ? parse.errorString()
                                                                   : QStringLiteral("not a JSON object"));
    const QJsonObject o = document.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!kKnownKeys.count(it.key()))
            return fail(error, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }
    const qsizetype pipeline = kPipelines.indexOf(o.value(QStringLiteral("pipeline")).toString());
    if (pipeline < 0)
        return fail(error, QStringLiteral("\"pipeline\" must be one of %1").arg(kPipelines.join(QStringLiteral(", "))));
    // Fields go into a local header that is moved into header only after every check passes, so a
    // failure leaves header unchanged.
    tReportInfo h;
    h.Pipeline = qint32(pipeline);
    const auto integer = [&](const char *key) { return qint32(o.value(QLatin1String(key)).toInt()); };
    const auto flag = [&](const char *key) { return o.value(QLatin1String(key)).toBool(); };
    h.CoinFilter = integer("coinFilter");
    h.Have = flag("have");
    h.Need = flag("need");
    h.Sell = flag("sell");
    h.Sold = flag("sold");
    h.Errors = integer("errors");
    h.User1 = integer("user1");
    h.EntryTypeCoins = integer("entryTypeCoins");
    h.StoredRestrict = flag("storedRestrict");
    h.StoredRestriction = o.value(QStringLiteral("storedRestriction")).toString();
    h.FakeList = flag("fakeList");
    h.MergeSearch = flag("mergeSearch");
    h.CombinePrices = integer("combinePrices");
    h.EntryTypePrices = integer("entryTypePrices");
    h.RestrictedFolders = integer("restrictedFolders");
    h.EntryTypeFolders = integer("entryTypeFolders");
    h.RestrictedPrices = integer("restrictedPrices");
    h.RestrictedPrices2 = integer("restrictedPrices2");
    const QJsonArray sort = o.value(QStringLiteral("sortKeys")).toArray();
    // Sort keys fill CoinSortMask from its first slot; slots past the array's length keep their
    // default values.
    if (sort.size() > kCoinSortKeyCount)
        return fail(error, QStringLiteral("at most %1 sort keys").arg(kCoinSortKeyCount));
    for (qsizetype i = 0; i < sort.size(); ++i)
        h.CoinSortMask[std::size_t(i)] = sort.at(i).toInt();
    for (const QJsonValue &value : o.value(QStringLiteral("userFields")).toArray()) {
        // An element that is not an object reads as an empty object and so fails for its missing
        // name.
        const QJsonObject f = value.toObject();
        auto field = std::make_unique<tReportUDFfield>();
        field->FieldName = f.value(QStringLiteral("name")).toString();
        field->FieldLabel = f.value(QStringLiteral("label")).toString();
        field->FieldType = f.value(QStringLiteral("type")).toInt();
        if (field->FieldName.isEmpty() || field->FieldLabel.isEmpty())
            return fail(error, QStringLiteral("a user field needs a name and a label"));
        h.UDFlist.push_back(std::move(field));
    }
    h.Description = o.value(QStringLiteral("description")).toString();
    if (h.Description.isEmpty())
        return fail(error, QStringLiteral("the description says what the report gives; it is missing"));
    layoutFile = o.value(QStringLiteral("layout")).toString();
    if (layoutFile.isEmpty())
        return fail(error, QStringLiteral("\"layout\" names the layout file; it is missing"));
    header = std::move(h);
    return true;
}

bool writeReportTemplates(const QString &templatesFolder, const QString &programFolder, QStringList *files,
                          QString *error)
{
    // Templates are visited in name order, so the files list and the first failure reported follow
    // that order.
    const QDir sources(templatesFolder);
    const QStringList names = sources.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return fail(error, QStringLiteral("no report templates in %1").arg(sources.path()));
    if (!QDir(programFolder).mkpath(QStringLiteral("Reports")))
        return fail(error, QStringLiteral("%1/Reports cannot be made").arg(programFolder));
    for (const QString &name : names) {
        QByteArray json;
        QString reason;
        if (!readWholeFile(sources.filePath(name), json, &reason))
            return fail(error, QStringLiteral("%1: %2").arg(name, reason));
        tReportInfo header;
        QString layoutFile;
        if (!readReportHeaderSource(json, header, layoutFile, &reason))
            return fail(error, QStringLiteral("%1: %2").arg(name, reason));
        QByteArray layout;
        // A relative layout name is resolved against the templates folder.
        if (!readWholeFile(sources.filePath(layoutFile), layout, &reason))
            return fail(error, QStringLiteral("%1: %2").arg(layoutFile, reason));
        ReportTemplate report;
        if (!ReportLayout::read(layout, report, reason))
            return fail(error, QStringLiteral("%1: %2").arg(layoutFile, reason));
        // header.Pipeline is an index already checked by readReportHeaderSource, so at() stays
        // within kPipelines.
        if (report.pipeline != kPipelines.at(header.Pipeline))
            return fail(error, QStringLiteral("%1: the layout reads %2, the header %3")
                                   .arg(name, report.pipeline, kPipelines.at(header.Pipeline)));
        const QByteArray bytes = reportTemplateBytes(header, layout);
        // An empty result is treated as a header that does not fit in kReportHeaderBytes.
        if (bytes.isEmpty())
            return fail(error, QStringLiteral("%1: the header is larger than its %2 bytes").arg(name).arg(kReportHeaderBytes));
        // The output is named after the source without its last suffix: "coins.by.year.json"
        // becomes "Reports/coins.by.year.RTM".
        const QString relative = QStringLiteral("Reports/%1.RTM").arg(QFileInfo(name).completeBaseName());
        if (!writeFileSafely(QDir(programFolder).filePath(relative), bytes, &reason))
            return fail(error, QStringLiteral("%1: %2").arg(relative, reason));
        // A name is added only after its file is written.
        if (files)
            files->append(relative);
    }
    return true;
}
