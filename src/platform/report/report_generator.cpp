#include "platform/report/report_generator.h"

#include "foundation/day_number.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_pages.h"
#include "platform/report/report_pipeline.h"
#include "platform/report/report_template.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A band taller than this is never pushed to a new page: it would not fit on any.
constexpr double kFitTolerance = 1e-6;

struct Column {
    QString field;
    bool picture = false;
};

// Every value the template reads, fetched once per record.
struct RecordTable {
    std::vector<Column> columns;
    QHash<QString, int> columnOfField; // field name as written in the template
    std::vector<ReportValue> values;   // record-major
    int recordCount = 0;
    // Pipelines other than the report's own show their current (first) record.
    QHash<QString, ReportValue> otherValues; // "pipeline\nfield"

    const ReportValue &value(int record, int column) const
    {
        static const ReportValue none;
        if (record < 0 || record >= recordCount || column < 0)
            return none;
        return values[static_cast<size_t>(record) * columns.size() + column];
    }
};

struct Aggregate {
    qint64 count = 0;
    qint64 numbers = 0;
    double sum = 0;
    Currency moneySum;
    qint64 integerSum = 0;
    bool allMoney = true;
    bool allInteger = true;
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    ReportValue minimumValue, maximumValue;

    void add(const ReportValue &v)
    {
        ++count;
        if (!isNumberValue(v))
            return;
        ++numbers;
        const double n = numberOf(v);
        sum += n;
        if (const auto *c = std::get_if<Currency>(&v))
            moneySum += *c;
        else
            allMoney = false;
        if (const auto *i = std::get_if<qint64>(&v))
            integerSum += *i;
        else
            allInteger = false;
        if (n < minimum) {
            minimum = n;
            minimumValue = v;
        }
        if (n > maximum) {
            maximum = n;
            maximumValue = v;
        }
    }

    ReportValue result(CalcFunction function) const
    {
        switch (function) {
        case CalcFunction::Count:
            return count;
        case CalcFunction::Sum:
            if (numbers > 0 && allMoney)
                return moneySum;
            if (numbers > 0 && allInteger)
                return integerSum;
            return sum;
        case CalcFunction::Average:
            if (numbers == 0)
                return ReportValue{};
            if (allMoney)
                return moneySum / numbers;
            return sum / static_cast<double>(numbers);
        case CalcFunction::Minimum:
            return minimumValue;
        case CalcFunction::Maximum:
            return maximumValue;
        }
        return ReportValue{};
    }
};

struct Instance {
    const ReportBand *band = nullptr;
    int record = -1;
    double height = 0;
    int page = 0;
    double top = 0; // mm on the page
};

ItemValueKind valueKindOf(const ReportValue &value, double &number)
{
    number = 0;
    if (const auto *i = std::get_if<qint64>(&value)) {
        number = static_cast<double>(*i);
        return ItemValueKind::Integer;
    }
    if (const auto *d = std::get_if<double>(&value)) {
        number = *d;
        return std::isfinite(*d) ? ItemValueKind::Real : ItemValueKind::Text;
    }
    if (const auto *c = std::get_if<Currency>(&value)) {
        number = c->toDouble();
        return ItemValueKind::Money;
    }
    if (const auto *day = std::get_if<ReportDay>(&value)) {
        number = day->dayNumber;
        return dateFromDayNumber(day->dayNumber).isValid() ? ItemValueKind::Date : ItemValueKind::Text;
    }
    if (const auto *b = std::get_if<bool>(&value)) {
        number = *b ? 1 : 0;
        return ItemValueKind::Boolean;
    }
    return ItemValueKind::Text;
}

class Generator
{
public:
    Generator(const ReportTemplate &report, const GenerationOptions &options, GeneratedReport &out)
        : m_report(report), m_options(options), m_out(out)
    {
    }

    bool run(QString &error)
    {
        if (!readRecords(error))
            return false;
        groupRecords();
        layOut();       // first pass
        computeTotals();
        build();        // second pass
        return true;
    }

private:
    const ReportTemplate &m_report;
    const GenerationOptions &m_options;
    GeneratedReport &m_out;
    RecordTable m_table;
    std::vector<std::vector<int>> m_groupOf; // [group][record]: the group instance
    std::vector<int> m_groupColumn;
    std::vector<Instance> m_instances;
    int m_pageCount = 0;
    QHash<const ReportObject *, std::vector<ReportValue>> m_groupTotals;
    QHash<const ReportObject *, ReportValue> m_reportTotals;
    std::vector<std::vector<int>> m_pageRecords; // detail records on each page
    QHash<const ReportObject *, int> m_pictureOfObject;

    const ReportBand *bandOf(BandKind kind, int group = -1) const
    {
        for (const ReportBand &band : m_report.bands) {
            if (band.kind == kind && (group < 0 || band.group == group))
                return &band;
        }
        return nullptr;
    }

    bool isMain(const ReportObject &o) const
    {
        return o.pipeline.isEmpty() || o.pipeline.compare(m_report.pipeline, Qt::CaseInsensitive) == 0;
    }

    int addColumn(const QString &field, bool picture)
    {
        const QString key = (picture ? QStringLiteral("\x01") : QString()) + field;
        auto it = m_table.columnOfField.constFind(key);
        if (it != m_table.columnOfField.constEnd())
            return it.value();
        m_table.columns.push_back({field, picture});
        const int column = static_cast<int>(m_table.columns.size()) - 1;
        m_table.columnOfField.insert(key, column);
        return column;
    }

    int columnOf(const ReportObject &o) const
    {
        const QString key = (o.kind == ObjectKind::DBPicture ? QStringLiteral("\x01") : QString()) + o.field;
        return m_table.columnOfField.value(key, -1);
    }

    bool readRecords(QString &error)
    {
        ReportPipeline *main = nullptr;
        if (!m_report.pipeline.isEmpty()) {
            main = m_options.pipeline ? m_options.pipeline(m_report.pipeline) : nullptr;
            if (!main) {
                error = QStringLiteral("the pipeline \"%1\" is not available").arg(m_report.pipeline);
                return false;
            }
        }
        for (const ReportGroup &group : m_report.groups)
            m_groupColumn.push_back(addColumn(group.field, false));
        QHash<QString, std::vector<std::pair<QString, bool>>> others;
        for (const ReportBand &band : m_report.bands) {
            for (const ReportObject &o : band.objects) {
                if (!o.readsField() || o.field.isEmpty())
                    continue;
                const bool picture = o.kind == ObjectKind::DBPicture;
                if (isMain(o))
                    addColumn(o.field, picture);
                else
                    others[o.pipeline].push_back({o.field, picture});
            }
        }
        if (main) {
            main->open();
            const int limit = std::min(main->RecordCount, m_options.maxRecords);
            while (m_table.recordCount < limit && !main->atEnd()) {
                for (const Column &c : m_table.columns) {
                    if (c.picture)
                        m_table.values.emplace_back(main->fieldPicture(c.field));
                    else
                        m_table.values.push_back(main->fieldValue(c.field));
                }
                ++m_table.recordCount;
                main->next();
            }
        }
        for (auto it = others.cbegin(); it != others.cend(); ++it) {
            ReportPipeline *pipeline = m_options.pipeline ? m_options.pipeline(it.key()) : nullptr;
            if (!pipeline) {
                error = QStringLiteral("the pipeline \"%1\" is not available").arg(it.key());
                return false;
            }
            pipeline->open();
            const bool hasRecord = !pipeline->atEnd();
            for (const auto &[field, picture] : it.value()) {
                ReportValue value;
                if (hasRecord)
                    value = picture ? ReportValue(pipeline->fieldPicture(field)) : pipeline->fieldValue(field);
                m_table.otherValues.insert(it.key().toLower() + QLatin1Char('\n') + (picture ? QStringLiteral("\x01") : QString()) + field, value);
            }
        }
        return true;
    }

    ReportValue valueFor(const ReportObject &o, int record) const
    {
        if (isMain(o))
            return m_table.value(record, columnOf(o));
        return m_table.otherValues.value(o.pipeline.toLower() + QLatin1Char('\n')
                                         + (o.kind == ObjectKind::DBPicture ? QStringLiteral("\x01") : QString()) + o.field);
    }

    void groupRecords()
    {
        const int groups = static_cast<int>(m_report.groups.size());
        m_groupOf.assign(groups, std::vector<int>(m_table.recordCount, 0));
        for (int r = 1; r < m_table.recordCount; ++r) {
            bool broken = false; // an outer break breaks every inner group too
            for (int g = 0; g < groups; ++g) {
                broken = broken || !sameGroupValue(m_table.value(r, m_groupColumn[g]), m_table.value(r - 1, m_groupColumn[g]));
                m_groupOf[g][r] = m_groupOf[g][r - 1] + (broken ? 1 : 0);
            }
        }
    }

    bool groupStarts(int g, int r) const { return r == 0 || m_groupOf[g][r] != m_groupOf[g][r - 1]; }
    bool groupEnds(int g, int r) const
    {
        return r == m_table.recordCount - 1 || m_groupOf[g][r] != m_groupOf[g][r + 1];
    }

    QString objectText(const ReportObject &o, int record) const
    {
        if (o.kind == ObjectKind::DBMemo)
            return displayText(valueFor(o, record), o.displayFormat);
        return o.text;
    }

    double instanceHeight(const ReportBand &band, int record) const
    {
        double height = band.height;
        for (const ReportObject &o : band.objects) {
            if (!o.stretch || (o.kind != ObjectKind::Memo && o.kind != ObjectKind::DBMemo))
                continue;
            const double needed = textHeightMm(o.font, o.width, objectText(o, record), true);
            height = std::max(height, o.top + std::max(needed, o.height));
        }
        return height;
    }

    // The first pass: which band goes on which page, and where.
    void layOut()
    {
        const ReportPage &page = m_report.page;
        const ReportBand *header = bandOf(BandKind::PageHeader);
        const ReportBand *footer = bandOf(BandKind::PageFooter);
        const double bodyTop = page.topMargin + (header ? header->height : 0);
        const double bodyBottom = page.height - page.bottomMargin - (footer ? footer->height : 0);

        int pageIndex = 0;
        double y = bodyTop;
        bool pageEmpty = true;
        auto place = [&](const ReportBand *band, int record) {
            if (!band)
                return;
            Instance instance{band, record, instanceHeight(*band, record), 0, 0};
            if (!pageEmpty && y + instance.height > bodyBottom + kFitTolerance) {
                ++pageIndex;
                y = bodyTop;
                pageEmpty = true;
            }
            instance.page = pageIndex;
            instance.top = y;
            y += instance.height;
            pageEmpty = false;
            m_instances.push_back(instance);
        };

        const int groups = static_cast<int>(m_report.groups.size());
        place(bandOf(BandKind::Title), m_table.recordCount > 0 ? 0 : -1);
        const ReportBand *detail = bandOf(BandKind::Detail);
        for (int r = 0; r < m_table.recordCount; ++r) {
            for (int g = 0; g < groups; ++g) {
                if (groupStarts(g, r))
                    place(bandOf(BandKind::GroupHeader, g), r);
            }
            place(detail, r);
            for (int g = groups - 1; g >= 0; --g) {
                if (groupEnds(g, r))
                    place(bandOf(BandKind::GroupFooter, g), r);
            }
        }
        place(bandOf(BandKind::Summary), m_table.recordCount - 1);
        m_pageCount = pageIndex + 1;
    }

    void computeTotals()
    {
        m_pageRecords.assign(m_pageCount, {});
        for (const Instance &instance : m_instances) {
            if (instance.band->kind == BandKind::Detail)
                m_pageRecords[instance.page].push_back(instance.record);
        }
        const int groups = static_cast<int>(m_report.groups.size());
        for (const ReportBand &band : m_report.bands) {
            for (const ReportObject &o : band.objects) {
                if (o.kind != ObjectKind::DBCalc || o.scope == CalcScope::Page)
                    continue;
                const int column = isMain(o) ? columnOf(o) : -1;
                if (o.scope == CalcScope::Group && o.group >= 0 && o.group < groups) {
                    const int count = m_table.recordCount ? m_groupOf[o.group].back() + 1 : 0;
                    std::vector<Aggregate> totals(count);
                    for (int r = 0; r < m_table.recordCount; ++r)
                        totals[m_groupOf[o.group][r]].add(m_table.value(r, column));
                    std::vector<ReportValue> results;
                    results.reserve(count);
                    for (const Aggregate &a : totals)
                        results.push_back(a.result(o.calc));
                    m_groupTotals.insert(&o, std::move(results));
                } else {
                    Aggregate total;
                    for (int r = 0; r < m_table.recordCount; ++r)
                        total.add(m_table.value(r, column));
                    m_reportTotals.insert(&o, total.result(o.calc));
                }
            }
        }
    }

    ReportValue calcValue(const ReportObject &o, int record, int page) const
    {
        if (o.scope == CalcScope::Page) {
            Aggregate total;
            const int column = isMain(o) ? columnOf(o) : -1;
            for (int r : m_pageRecords[page])
                total.add(m_table.value(r, column));
            return total.result(o.calc);
        }
        auto group = m_groupTotals.constFind(&o);
        if (group != m_groupTotals.constEnd()) {
            if (record < 0 || record >= m_table.recordCount)
                return ReportValue{};
            return group.value()[m_groupOf[o.group][record]];
        }
        return m_reportTotals.value(&o);
    }

    int styleOf(const ReportObject &o, QHash<const ReportObject *, int> &styles)
    {
        auto it = styles.constFind(&o);
        if (it != styles.constEnd())
            return it.value();
        ItemStyle s;
        s.kind = o.kind;
        s.font = o.font;
        s.fontColor = o.fontColor;
        s.color = o.color;
        s.alignment = o.alignment;
        s.wordWrap = o.wordWrap || o.stretch;
        s.penColor = o.penColor;
        s.penWidth = o.penWidth;
        s.brushColor = o.brushColor;
        s.barColor = o.barColor;
        s.shape = o.shape;
        s.displayFormat = o.displayFormat;
        m_out.styles.push_back(s);
        const int index = static_cast<int>(m_out.styles.size()) - 1;
        styles.insert(&o, index);
        return index;
    }

    struct Running {
        Aggregate total;
    };

    QString systemText(const ReportObject &o, int page) const
    {
        const QDateTime &moment = m_options.printMoment;
        switch (o.systemVariable) {
        case SystemVariableKind::PageNumber:
            return QString::number(page + 1);
        case SystemVariableKind::PageCount:
            return QString::number(m_pageCount);
        case SystemVariableKind::PageNofM: {
            const QString pattern = o.text.isEmpty() ? QStringLiteral("Page %1 of %2") : o.text;
            return pattern.arg(page + 1).arg(m_pageCount);
        }
        case SystemVariableKind::PrintDate:
            return o.displayFormat.isEmpty() ? formatShortDate(dayNumberFromDate(moment.date()))
                                             : moment.date().toString(o.displayFormat);
        case SystemVariableKind::PrintTime:
            return o.displayFormat.isEmpty() ? QLocale().toString(moment.time(), QLocale::ShortFormat)
                                             : moment.time().toString(o.displayFormat);
        case SystemVariableKind::PrintDateTime:
            return o.displayFormat.isEmpty()
                ? formatShortDate(dayNumberFromDate(moment.date())) + QLatin1Char(' ')
                      + QLocale().toString(moment.time(), QLocale::ShortFormat)
                : moment.toString(o.displayFormat);
        }
        return {};
    }

    // The second pass: the drawing items of every page.
    void build()
    {
        const ReportPage &page = m_report.page;
        const ReportBand *header = bandOf(BandKind::PageHeader);
        const ReportBand *footer = bandOf(BandKind::PageFooter);
        QHash<const ReportObject *, int> styles;
        QHash<const ReportObject *, Running> running;
        int instanceNumber = 0;

        auto resetRunning = [&](auto shouldReset) {
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (shouldReset(*it.key()))
                    it.value() = Running{};
            }
        };
        for (const ReportBand &band : m_report.bands) {
            for (const ReportObject &o : band.objects) {
                if (o.kind == ObjectKind::Variable)
                    running.insert(&o, Running{});
            }
        }

        auto emitBand = [&](GeneratedPage &out, const ReportBand &band, int record, double top, double height, int pageIndex) {
            const int instance = instanceNumber++;
            for (const ReportObject &o : band.objects) {
                DrawItem item;
                item.left = static_cast<float>(page.leftMargin + o.left);
                item.top = static_cast<float>(top + o.top);
                item.width = static_cast<float>(o.width);
                item.height = static_cast<float>(o.height);
                item.style = styleOf(o, styles);
                item.instance = instance;
                item.band = band.kind;
                ReportValue value;
                bool hasValue = false;
                switch (o.kind) {
                case ObjectKind::Label: case ObjectKind::Memo: case ObjectKind::BarCode:
                    item.text = o.text;
                    break;
                case ObjectKind::DBText: case ObjectKind::DBMemo: case ObjectKind::DBBarCode:
                    value = valueFor(o, record);
                    hasValue = true;
                    break;
                case ObjectKind::DBCalc:
                    value = calcValue(o, record, pageIndex);
                    hasValue = true;
                    break;
                case ObjectKind::Variable: {
                    const Aggregate &a = running[&o].total;
                    value = o.calc == CalcFunction::Count ? ReportValue(a.count) : a.result(CalcFunction::Sum);
                    if (o.calc != CalcFunction::Count && a.numbers == 0)
                        value = qint64(0);
                    hasValue = true;
                    break;
                }
                case ObjectKind::SystemVariable:
                    item.text = systemText(o, pageIndex);
                    break;
                case ObjectKind::Picture: {
                    auto it = m_pictureOfObject.constFind(&o);
                    if (it == m_pictureOfObject.constEnd()) {
                        m_out.images.push_back(o.picture);
                        it = m_pictureOfObject.insert(&o, static_cast<int>(m_out.images.size()) - 1);
                    }
                    item.image = it.value();
                    break;
                }
                case ObjectKind::DBPicture: {
                    const ReportValue picture = valueFor(o, record);
                    if (const auto *image = std::get_if<QImage>(&picture); image && !image->isNull()) {
                        m_out.images.push_back(*image);
                        item.image = static_cast<int>(m_out.images.size()) - 1;
                    }
                    break;
                }
                case ObjectKind::Shape: case ObjectKind::Line:
                    break;
                }
                if (hasValue) {
                    item.text = displayText(value, o.displayFormat);
                    item.valueKind = valueKindOf(value, item.number);
                }
                if (o.stretch && (o.kind == ObjectKind::Memo || o.kind == ObjectKind::DBMemo))
                    item.height = static_cast<float>(std::max(o.height, height - o.top));
                out.items.push_back(std::move(item));
            }
        };

        m_out.pages.clear();
        m_out.pages.reserve(m_pageCount);
        size_t next = 0;
        for (int p = 0; p < m_pageCount; ++p) {
            if (m_options.pageStarted)
                m_options.pageStarted(p + 1);
            resetRunning([](const ReportObject &o) { return o.reset == CalcScope::Page; });
            GeneratedPage out;
            int firstRecord = -1, lastRecord = -1;
            for (size_t i = next; i < m_instances.size() && m_instances[i].page == p; ++i) {
                if (m_instances[i].record >= 0) {
                    if (firstRecord < 0)
                        firstRecord = m_instances[i].record;
                    lastRecord = m_instances[i].record;
                }
            }
            if (header)
                emitBand(out, *header, firstRecord, page.topMargin, header->height, p);
            for (; next < m_instances.size() && m_instances[next].page == p; ++next) {
                const Instance &instance = m_instances[next];
                if (instance.band->kind == BandKind::GroupHeader) {
                    const int g = instance.band->group;
                    resetRunning([g](const ReportObject &o) { return o.reset == CalcScope::Group && o.group >= g; });
                }
                if (instance.band->kind == BandKind::Detail) {
                    for (auto it = running.begin(); it != running.end(); ++it) {
                        const ReportObject &o = *it.key();
                        if (o.reset == CalcScope::Group && o.group >= 0 && o.group < static_cast<int>(m_groupOf.size())
                            && groupStarts(o.group, instance.record) && !bandOf(BandKind::GroupHeader, o.group))
                            it.value() = Running{};
                        it.value().total.add(o.calc == CalcFunction::Count ? ReportValue{} : valueFor(o, instance.record));
                    }
                }
                emitBand(out, *instance.band, instance.record, instance.top, instance.height, p);
            }
            if (footer)
                emitBand(out, *footer, lastRecord, page.height - page.bottomMargin - footer->height, footer->height, p);
            m_out.pages.push_back(std::move(out));
            if (m_options.stopRequested && m_options.stopRequested())
                break;
        }
    }
};

} // namespace

bool generateReport(const ReportTemplate &report, const GenerationOptions &options, GeneratedReport &out,
                    QString &error)
{
    GeneratedReport fresh;
    fresh.name = report.name;
    fresh.page = report.page;
    Generator generator(report, options, fresh);
    if (!generator.run(error))
        return false;
    out = std::move(fresh);
    return true;
}
