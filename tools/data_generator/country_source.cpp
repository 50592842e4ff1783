#include "country_source.h"

#include "collection/main_data.h"
#include "collection/sample_pictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kProofFirstGrade = 23;
constexpr int kPaperShape = 5;
constexpr qint32 kRootSeries = 1;


// Thrown inside the reader only, caught at its edge and turned into the error text.
struct SourceError {
    QString text;
};

[[noreturn]] void fail(const QString &text)
{
    throw SourceError{text};
}

// What a series passes on to the series below it unless they say otherwise.
struct Inherited {
    qint32 face = 0;
    int shape = 0;
    int sides = 0;
    float measure1 = 0;
    float measure2 = 0;
    quint8 metal = 0;
    float weight = 0;
    float content = 0;
    PriceAnchors values;
    PriceAnchors proofValues;
    double drift = 0;
};

const QSet<QString> kCountryKeys = {"name", "description", "country", "continent", "paper", "glyph", "series", "note"};
const QSet<QString> kSeriesKeys = {"number", "name", "text", "face", "shape", "sides", "size", "obverse", "reverse",
                                   "themes", "series", "metal", "weight", "content", "values", "proofValues",
                                   "drift", "factors", "keys", "varieties", "mintFactors", "mintages", "proofMintages",
                                   "issues", "note"};
const QSet<QString> kIssueKeys = {"years", "mints", "proofs", "varieties", "suffix", "metal", "weight", "content",
                                  "values", "proofValues", "note"};

void checkKeys(const QJsonObject &object, const QSet<QString> &known, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            fail(QStringLiteral("%1: unknown field \"%2\"").arg(where, it.key()));
    }
}

QString requiredString(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        fail(QStringLiteral("%1: \"%2\" must be a text").arg(where, key));
    return value.toString();
}

qint32 requiredInteger(const QJsonObject &object, const QString &key, const QString &where)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || value.toDouble() != double(qint32(value.toDouble())))
        fail(QStringLiteral("%1: \"%2\" must be a whole number").arg(where, key));
    return qint32(value.toDouble());
}

double numberOf(const QJsonValue &value, const QString &where)
{
    if (!value.isDouble() || value.toDouble() < 0)
        fail(QStringLiteral("%1 must be a number not below 0").arg(where));
    return value.toDouble();
}

QStringList strings(const QJsonValue &value, const QString &where)
{
    if (!value.isArray())
        fail(QStringLiteral("%1 must be a list of texts").arg(where));
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            fail(QStringLiteral("%1 must be a list of texts").arg(where));
        list << item.toString();
    }
    return list;
}

// "1959-1964, 1968-2008" or a single year as a number.
QList<qint32> years(const QJsonValue &value, const QString &where)
{
    QList<qint32> list;
    if (value.isDouble()) {
        list << qint32(value.toDouble());
        return list;
    }
    if (!value.isString())
        fail(QStringLiteral("%1: \"years\" must be a year or a text of year ranges").arg(where));
    for (const QString &part : value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okFirst = false;
        bool okLast = ends.size() == 1;
        const int first = ends.first().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends.last().toInt(&okLast) : first;
        if (!okFirst || !okLast || ends.size() > 2 || last < first || first < 1600 || last > 2100)
            fail(QStringLiteral("%1: bad year range \"%2\"").arg(where, part.trimmed()));
        for (int year = first; year <= last; ++year)
            list << year;
    }
    if (list.isEmpty())
        fail(QStringLiteral("%1: no years").arg(where));
    return list;
}

int shapeCode(const QString &name, const QString &where)
{
    static const QStringList shapes = {"round", "square", "rectangle", "polygon", "scallop", "paper"};
    const int code = int(shapes.indexOf(name));
    if (code < 0)
        fail(QStringLiteral("%1: unknown shape \"%2\"").arg(where, name));
    return code;
}

quint8 metalCode(const QString &name, const QString &where)
{
    const auto &names = MetalNames();
    for (int code = 1; code <= kMetalCount; ++code) {
        if (names[code].compare(name, Qt::CaseInsensitive) == 0)
            return quint8(code);
    }
    fail(QStringLiteral("%1: unknown metal \"%2\"").arg(where, name));
}

qint32 valueCode(const QString &name, const QString &where)
{
    static const QHash<QString, qint32> codes = {{"face", -1}, {"proof", -2}, {"melt", -3}, {"rare", -4},
                                                 {"unpriced", -5}, {"extinct", -6}, {"n/a", -18}};
    const auto it = codes.constFind(name);
    if (it == codes.constEnd())
        fail(QStringLiteral("%1: unknown value code \"%2\"").arg(where, name));
    return *it;
}

PriceAnchors anchors(const QJsonValue &value, bool paper, bool proof, const QString &where)
{
    if (!value.isObject())
        fail(QStringLiteral("%1 must be an object of grades and values").arg(where));
    const QJsonObject object = value.toObject();
    PriceAnchors result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("below")) {
            result.belowCode = valueCode(it.value().toString(), where);
            continue;
        }
        const int grade = gradeIndex(it.key(), paper);
        if (grade < 0)
            fail(QStringLiteral("%1: unknown grade \"%2\"").arg(where, it.key()));
        if (!paper && (grade >= kProofFirstGrade) != proof)
            fail(QStringLiteral("%1: grade \"%2\" belongs to the other kind of strike").arg(where, it.key()));
        const double v = numberOf(it.value(), QStringLiteral("%1 %2").arg(where, it.key()));
        if (v <= 0)
            fail(QStringLiteral("%1: the value of \"%2\" must be above 0").arg(where, it.key()));
        result.points.emplace_back(grade, v);
    }
    std::sort(result.points.begin(), result.points.end());
    if (result.points.empty())
        fail(QStringLiteral("%1: no grade is priced").arg(where));
    return result;
}

template<typename T>
QHash<QString, T> keyedNumbers(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        fail(QStringLiteral("%1 must be an object").arg(where));
    QHash<QString, T> result;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), T(numberOf(it.value(), QStringLiteral("%1 %2").arg(where, it.key()))));
    return result;
}

// Metal, weight, content and prices: on a series for everything below it, on an issue for
// that issue alone.
void readMaterial(const QJsonObject &object, bool paper, Inherited &into, const QString &where)
{
    if (object.contains(QLatin1String("metal")))
        into.metal = metalCode(object.value(QLatin1String("metal")).toString(), where);
    if (object.contains(QLatin1String("weight")))
        into.weight = float(numberOf(object.value(QLatin1String("weight")), where + QStringLiteral(" weight")));
    if (object.contains(QLatin1String("content")))
        into.content = float(numberOf(object.value(QLatin1String("content")), where + QStringLiteral(" content")));
    if (object.contains(QLatin1String("values")))
        into.values = anchors(object.value(QLatin1String("values")), paper, false, where + QStringLiteral(" values"));
    if (object.contains(QLatin1String("proofValues")))
        into.proofValues =
            anchors(object.value(QLatin1String("proofValues")), paper, true, where + QStringLiteral(" proofValues"));
}

IssueRule readIssue(const QJsonObject &object, bool paper, const Inherited &outer,
                    const QHash<qint32, QStringList> &yearVarieties, const QString &where)
{
    checkKeys(object, kIssueKeys, where);
    IssueRule issue;
    issue.years = years(object.value(QLatin1String("years")), where);
    if (object.contains(QLatin1String("mints")))
        issue.mints = strings(object.value(QLatin1String("mints")), where + QStringLiteral(" mints"));
    if (object.contains(QLatin1String("proofs")))
        issue.proofMints = strings(object.value(QLatin1String("proofs")), where + QStringLiteral(" proofs"));
    if (issue.mints.isEmpty() && issue.proofMints.isEmpty())
        fail(QStringLiteral("%1: neither mints nor proofs").arg(where));
    if (paper && !issue.proofMints.isEmpty())
        fail(QStringLiteral("%1: bank notes have no proofs").arg(where));
    const QString suffix = object.value(QLatin1String("suffix")).toString();
    const auto withSuffix = [&suffix](QStringList list) {
        for (QString &variety : list)
            variety = (variety + suffix).trimmed();
        return list;
    };
    const QJsonValue varieties = object.value(QLatin1String("varieties"));
    if (varieties.toString() == QLatin1String("by year")) {
        // The type lists the varieties of each year once for all its issues.
        for (qint32 year : issue.years) {
            const QStringList list = yearVarieties.value(year);
            if (list.isEmpty())
                fail(QStringLiteral("%1: the type lists no varieties for %2").arg(where).arg(year));
            issue.varietiesByYear.insert(year, withSuffix(list));
        }
    } else if (!varieties.isUndefined()) {
        issue.varieties = strings(varieties, where + QStringLiteral(" varieties"));
        if (issue.varieties.isEmpty())
            fail(QStringLiteral("%1: an empty list of varieties").arg(where));
    }
    issue.varieties = withSuffix(issue.varieties);

    Inherited material = outer;
    readMaterial(object, paper, material, where);
    issue.metal = material.metal;
    issue.weight = material.weight;
    issue.content = material.content;
    issue.values = material.values;
    issue.proofValues = material.proofValues;
    if (!issue.mints.isEmpty() && issue.values.isEmpty())
        fail(QStringLiteral("%1: no values for its circulation strikes").arg(where));
    if (!issue.proofMints.isEmpty() && issue.proofValues.isEmpty())
        fail(QStringLiteral("%1: no values for its proofs").arg(where));
    if (!paper && issue.metal == 0)
        fail(QStringLiteral("%1: no metal").arg(where));
    return issue;
}

class SourceReader
{
public:
    explicit SourceReader(CountrySource &out)
        : m_out(out)
    {
    }

    void readCountry(const QJsonObject &object)
    {
        checkKeys(object, kCountryKeys, QStringLiteral("country"));
        tCountryInfo &header = m_out.header;
        header.Name = requiredString(object, QStringLiteral("name"), QStringLiteral("country"));
        header.Description = requiredString(object, QStringLiteral("description"), header.Name);
        header.CountryID = requiredInteger(object, QStringLiteral("country"), header.Name);
        header.Continent = continentNumber(requiredString(object, QStringLiteral("continent"), header.Name));
        if (header.Continent == 0)
            fail(QStringLiteral("%1: unknown continent").arg(header.Name));
        header.IsPaper = object.value(QLatin1String("paper")).toBool(false);
        m_out.glyph = requiredString(object, QStringLiteral("glyph"), header.Name);

        Inherited top;
        if (header.IsPaper)
            top.shape = kPaperShape;
        const QJsonValue series = object.value(QLatin1String("series"));
        if (!series.isArray() || series.toArray().isEmpty())
            fail(QStringLiteral("%1: no series").arg(header.Name));
        for (const QJsonValue &child : series.toArray())
            readSeries(child, kRootSeries, top);
    }

private:
    void readSeries(const QJsonValue &value, qint32 parent, const Inherited &outer)
    {
        if (!value.isObject())
            fail(QStringLiteral("%1: a series below %2 is not an object").arg(m_out.header.Name).arg(parent));
        const QJsonObject object = value.toObject();
        const qint32 number = requiredInteger(object, QStringLiteral("number"),
                                              QStringLiteral("%1: a series below %2").arg(m_out.header.Name).arg(parent));
        const QString where = QStringLiteral("%1: series %2").arg(m_out.header.Name).arg(number);
        checkKeys(object, kSeriesKeys, where);

        Inherited own = outer;
        if (object.contains(QLatin1String("face")))
            own.face = requiredInteger(object, QStringLiteral("face"), where);
        if (own.face < 0 || own.face > 19)
            fail(QStringLiteral("%1: face value code %2 is not 0 to 19").arg(where).arg(own.face));
        if (object.contains(QLatin1String("shape"))) {
            own.shape = shapeCode(object.value(QLatin1String("shape")).toString(), where);
            own.sides = 0;
        }
        if (object.contains(QLatin1String("sides")))
            own.sides = requiredInteger(object, QStringLiteral("sides"), where);
        if ((own.shape == 3 || own.shape == 4) && (own.sides < 3 || own.sides > 20))
            fail(QStringLiteral("%1: a polygon or scallop needs 3 to 20 sides").arg(where));
        if (object.contains(QLatin1String("size"))) {
            const QJsonValue size = object.value(QLatin1String("size"));
            if (size.isArray() && size.toArray().size() == 2) {
                own.measure1 = float(numberOf(size.toArray().at(0), where + QStringLiteral(" size")));
                own.measure2 = float(numberOf(size.toArray().at(1), where + QStringLiteral(" size")));
            } else {
                own.measure1 = float(numberOf(size, where + QStringLiteral(" size")));
                own.measure2 = 0;
            }
        }
        if (object.contains(QLatin1String("drift")))
            own.drift = numberOf(object.value(QLatin1String("drift")), where + QStringLiteral(" drift"));
        const bool paper = own.shape == kPaperShape;
        readMaterial(object, paper, own, where);

        const QJsonArray children = object.value(QLatin1String("series")).toArray();
        tloadinfo record;
        record.text = requiredString(object, QStringLiteral("name"), where);
        record.CoinType = number;
        record.ParentFolder = parent;
        record.FaceValue = own.face;
        record.Bio = object.value(QLatin1String("text")).toString();
        record.CoinShape = quint8(own.shape);
        record.CoinSubShape = quint8(own.sides);
        record.Measure1 = own.measure1;
        record.Measure2 = own.measure2;
        record.Themes = themes(object.value(QLatin1String("themes")), where);
        if (object.contains(QLatin1String("obverse")) || object.contains(QLatin1String("reverse"))) {
            record.Obverse = object.value(QLatin1String("obverse")).toString();
            record.Reverse = object.value(QLatin1String("reverse")).toString();
        } else if (children.isEmpty()) {
            // A type shows the sample faces until the collector picks pictures of his own.
            record.Obverse = SamplePictures::stored(paper ? SamplePictures::noteFront() : SamplePictures::coinFront());
            record.Reverse = SamplePictures::stored(paper ? SamplePictures::noteBack() : SamplePictures::coinBack());
        }
        m_out.records.push_back(record);

        if (object.contains(QLatin1String("issues")))
            readPrices(object, number, paper, own, where);
        for (const QJsonValue &child : children)
            readSeries(child, number, own);
    }

    qint32 themes(const QJsonValue &value, const QString &where)
    {
        if (value.isUndefined())
            return 0;
        qint32 set = 0;
        for (const QString &name : strings(value, where + QStringLiteral(" themes"))) {
            const auto found = std::find(m_data.ThemeNames.begin(), m_data.ThemeNames.end(), name);
            if (name.isEmpty() || found == m_data.ThemeNames.end())
                fail(QStringLiteral("%1: unknown theme \"%2\"").arg(where, name));
            set |= qint32(1) << (found - m_data.ThemeNames.begin());
        }
        return set;
    }

    void readPrices(const QJsonObject &object, qint32 number, bool paper, const Inherited &own, const QString &where)
    {
        TypeRules rules;
        rules.series = number;
        rules.paper = paper;
        rules.drift = own.drift;
        QHash<qint32, QStringList> yearVarieties;
        if (object.contains(QLatin1String("varieties"))) {
            const QJsonValue value = object.value(QLatin1String("varieties"));
            if (!value.isObject())
                fail(QStringLiteral("%1: \"varieties\" must be an object of years and lists").arg(where));
            const QJsonObject byYear = value.toObject();
            for (auto it = byYear.begin(); it != byYear.end(); ++it) {
                const QList<qint32> year = years(it.key(), where + QStringLiteral(" varieties"));
                if (year.size() != 1)
                    fail(QStringLiteral("%1: varieties are listed by single years").arg(where));
                yearVarieties.insert(year.first(), strings(it.value(), QStringLiteral("%1 varieties %2").arg(where, it.key())));
            }
        }
        const QJsonValue issues = object.value(QLatin1String("issues"));
        if (!issues.isArray() || issues.toArray().isEmpty())
            fail(QStringLiteral("%1: \"issues\" must be a list of issues").arg(where));
        int n = 0;
        for (const QJsonValue &issue : issues.toArray()) {
            ++n;
            if (!issue.isObject())
                fail(QStringLiteral("%1: issue %2 is not an object").arg(where).arg(n));
            rules.issues.push_back(readIssue(issue.toObject(), paper, own, yearVarieties,
                                               QStringLiteral("%1 issue %2").arg(where).arg(n)));
        }
        if (object.contains(QLatin1String("factors")))
            rules.factors = keyedNumbers<double>(object.value(QLatin1String("factors")), where + QStringLiteral(" factors"));
        if (object.contains(QLatin1String("keys")))
            readKeys(object.value(QLatin1String("keys")), paper, rules, where + QStringLiteral(" keys"));
        if (object.contains(QLatin1String("mintFactors")))
            rules.mintFactors =
                keyedNumbers<double>(object.value(QLatin1String("mintFactors")), where + QStringLiteral(" mintFactors"));
        if (object.contains(QLatin1String("mintages")))
            rules.mintages = keyedNumbers<qint32>(object.value(QLatin1String("mintages")), where + QStringLiteral(" mintages"));
        if (object.contains(QLatin1String("proofMintages")))
            rules.proofMintages =
                keyedNumbers<qint32>(object.value(QLatin1String("proofMintages")), where + QStringLiteral(" proofMintages"));
        m_out.prices.push_back(std::move(rules));
    }

    static void readKeys(const QJsonValue &value, bool paper, TypeRules &rules, const QString &where)
    {
        if (!value.isObject())
            fail(QStringLiteral("%1 must be an object").arg(where));
        const QJsonObject keys = value.toObject();
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            const QString at = QStringLiteral("%1 %2").arg(where, it.key());
            if (!it.value().isObject())
                fail(QStringLiteral("%1 must be an object").arg(at));
            const QJsonObject key = it.value().toObject();
            checkKeys(key, {QStringLiteral("values"), QStringLiteral("proofValues")}, at);
            if (key.contains(QLatin1String("values")))
                rules.keyValues.insert(it.key(), anchors(key.value(QLatin1String("values")), paper, false, at));
            if (key.contains(QLatin1String("proofValues")))
                rules.keyProofValues.insert(it.key(), anchors(key.value(QLatin1String("proofValues")), paper, true, at));
        }
    }

    CountrySource &m_out;
    MainData m_data; // for the default theme names
};

} // namespace

int continentNumber(const QString &name)
{
    static const QStringList continents = {"North America", "Central America", "South America", "Europe",
                                           "Asia", "Middle East", "Africa", "Oceania"};
    return int(continents.indexOf(name)) + 1;
}

int gradeIndex(const QString &title, bool paper)
{
    const auto &titles = DefaultGradeTitles()[paper ? 1 : 0];
    for (int grade = 0; grade < kGradeCount; ++grade) {
        if (!titles[grade + 1].isEmpty() && titles[grade + 1] == title)
            return grade;
    }
    return -1;
}

bool readCountrySource(const QByteArray &json, CountrySource &out, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull()) {
        *error = QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        return false;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("the source is not an object");
        return false;
    }
    CountrySource source;
    try {
        SourceReader(source).readCountry(document.object());
    } catch (const SourceError &e) {
        *error = e.text;
        return false;
    }
    out = std::move(source);
    return true;
}
