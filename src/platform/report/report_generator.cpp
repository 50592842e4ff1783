/*
 * Turns a report template and its records into pages of positioned draw items in two passes.
 * start() resolves the pipelines, finds the first band of each kind and gives every field read a
 * column, split into those layOut() needs (group fields, running totals, variables, stretching
 * memos) and those makePage() needs. layOut() reads the main pipeline's records in batches,
 * placing title, group, detail, footer and summary band instances down the pages and completing
 * totals, and records each page's first instance, record and bookmark. makePage() then seeks back
 * to that bookmark, re-reads the page's records and emits its items; page() keeps the recently
 * made pages for viewers, and generateReport() runs the whole sequence.
 */
#include "platform/report/report_generator.h"

#include "foundation/day_number.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_pipeline.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// A band taller than this is never pushed to a new page: it would not fit on any.
constexpr double kFitTolerance = 1e-6;
// Pages a viewer keeps made, so paging back and forth does not read them again.
constexpr std::size_t kRecentPages = 6;

// A double that is not finite and a day number that maps to no valid date are reported as Text, so
// exports do not write them as numbers; `number` still holds the raw value.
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

QString pictureKey(const QString &field, bool picture)
{
    // The prefix gives a field read as a picture a key of its own, so a DBPicture and a DBText on
    // the same field get two columns.
    return (picture ? QStringLiteral("\x01") : QString()) + field;
}

ItemStyle styleOf(const ReportObject &o)
{
    ItemStyle s;
    s.kind = o.kind;
    s.font = o.font;
    s.fontColor = o.fontColor;
    s.color = o.color;
    s.alignment = o.alignment;
    // A stretching object is always word-wrapped, since its height is measured with wrapping in
    // instanceHeight().
    s.wordWrap = o.wordWrap || o.stretch;
    s.penColor = o.penColor;
    s.penWidth = o.penWidth;
    s.brushColor = o.brushColor;
    s.barColor = o.barColor;
    s.shape = o.shape;
    s.displayFormat = o.displayFormat;
    return s;
}

bool isStretchingMemo(const ReportObject &o)
{
    return o.stretch && (o.kind == ObjectKind::Memo || o.kind == ObjectKind::DBMemo);
}

} // namespace

void ReportAggregate::add(const ReportValue &v)
{
    // `count` counts every value, empty or text ones included, while `numbers` counts only the
    // numeric ones that feed the sums and extremes.
    ++count;
    if (!isNumberValue(v))
        return;
    ++numbers;
    const double n = numberOf(v);
    sum += n;
    // The sum keeps its kind while every number shares it: adding qint64 2 and 3 gives integerSum
    // 5, returned as qint64; a following double 1.5 clears allInteger, and Sum returns the double
    // 6.5.
    if (const auto *c = std::get_if<Currency>(&v))
        moneySum += *c;
    else
        allMoney = false;
    if (const auto *i = std::get_if<qint64>(&v))
        integerSum += *i;
    else
        allInteger = false;
    // The original values are kept beside their numbers, so Minimum and Maximum return a Currency
    // or date as it came, not its double.
    if (n < minimum) {
        minimum = n;
        minimumValue = v;
    }
    if (n > maximum) {
        maximum = n;
        maximumValue = v;
    }
}

ReportValue ReportAggregate::result(CalcFunction function) const
{
    switch (function) {
    case CalcFunction::Count:
        return count;
    case CalcFunction::Sum:
        // With no numbers, allMoney and allInteger are still true, so the checks on `numbers` make
        // an empty Sum fall through to `sum`.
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

ReportRun::ReportRun(ReportTemplate report, GenerationOptions options)
    : m_report(std::move(report))
    , m_options(std::move(options))
{
    // The output starts with the template's name and page; styles are added in start() and pages
    // by the caller.
    m_out.name = m_report.name;
    m_out.page = m_report.page;
}

ReportRun::~ReportRun() = default;

int ReportRun::addColumn(const QString &field, bool picture)
{
    // Columns are shared: every object reading the same field (and the same picture flag) reads
    // one column of the row.
    const QString key = pictureKey(field, picture);
    auto it = m_columnOfField.constFind(key);
    if (it != m_columnOfField.constEnd())
        return it.value();
    m_columns.push_back({field, picture});
    const int column = static_cast<int>(m_columns.size()) - 1;
    m_columnOfField.insert(key, column);
    return column;
}

bool ReportRun::start(QString &error)
{
    // Repeated calls are harmless, as layOut() calls start() itself when the caller has not.
    if (m_started)
        return true;
    if (!m_report.pipeline.isEmpty()) {
        m_main = m_options.pipeline ? m_options.pipeline(m_report.pipeline) : nullptr;
        if (!m_main) {
            error = QStringLiteral("the pipeline \"%1\" is not available").arg(m_report.pipeline);
            return false;
        }
    }
    const int groups = static_cast<int>(m_report.groups.size());
    // Slots of -1 mean no such band; place() skips a band index below 0.
    m_groupHeaderBand.assign(groups, -1);
    m_groupFooterBand.assign(groups, -1);
    for (int b = 0; b < static_cast<int>(m_report.bands.size()); ++b) {
        const ReportBand &band = m_report.bands[b];
        const bool inGroup = band.group >= 0 && band.group < groups;
        // The first band of a kind is the one printed, as a template has one of each.
        auto first = [b](int &slot) {
            if (slot < 0)
                slot = b;
        };
        switch (band.kind) {
        case BandKind::Title: first(m_titleBand); break;
        case BandKind::PageHeader: first(m_pageHeaderBand); break;
        case BandKind::Detail: first(m_detailBand); break;
        case BandKind::Summary: first(m_summaryBand); break;
        case BandKind::PageFooter: first(m_pageFooterBand); break;
        // Group bands naming a group outside the template's groups are ignored.
        case BandKind::GroupHeader: if (inGroup) first(m_groupHeaderBand[band.group]); break;
        case BandKind::GroupFooter: if (inGroup) first(m_groupFooterBand[band.group]); break;
        }
    }
    // Group columns are added before any object's so layOut() can compare each record's group
    // values with the previous one's.
    for (const ReportGroup &group : m_report.groups)
        m_groupColumn.push_back(addColumn(group.field, false));
    std::vector<int> layout(m_groupColumn);
    std::vector<int> display;
    QHash<QString, std::vector<std::pair<QString, bool>>> others;
    m_objects.resize(m_report.bands.size());
    for (int b = 0; b < static_cast<int>(m_report.bands.size()); ++b) {
        for (int i = 0; i < static_cast<int>(m_report.bands[b].objects.size()); ++i) {
            const ReportObject &o = m_report.bands[b].objects[i];
            ObjectInfo info;
            m_out.styles.push_back(styleOf(o));
            info.style = static_cast<int>(m_out.styles.size()) - 1;
            if (o.readsField() && !o.field.isEmpty()) {
                const bool picture = o.kind == ObjectKind::DBPicture;
                info.main = o.pipeline.isEmpty() || o.pipeline.compare(m_report.pipeline, Qt::CaseInsensitive) == 0;
                if (info.main) {
                    info.column = addColumn(o.field, picture);
                    // Totals beyond a page, variables and stretching memos must be known while
                    // laying out (for totals and band heights), so their columns are read in the
                    // first pass; the rest wait until a page is made.
                    const bool total = o.kind == ObjectKind::DBCalc && o.scope != CalcScope::Page;
                    const bool firstPass = total || o.kind == ObjectKind::Variable || (isStretchingMemo(o));
                    (firstPass ? layout : display).push_back(info.column);
                    // Variables are followed again in makePage() and DBMemo texts are shown there,
                    // so their columns are read in both passes; duplicates are removed below.
                    if (o.kind == ObjectKind::Variable || o.kind == ObjectKind::DBMemo)
                        display.push_back(info.column);
                } else {
                    // An object on another pipeline keeps a key of the lower-cased pipeline name,
                    // a line feed and its picture key, matching the keys of m_otherValues filled
                    // below.
                    info.otherKey = o.pipeline.toLower() + QLatin1Char('\n') + pictureKey(o.field, picture);
                    others[o.pipeline].push_back({o.field, picture});
                }
            } else if (o.kind == ObjectKind::Variable || o.kind == ObjectKind::DBCalc) {
                info.main = o.pipeline.isEmpty() || o.pipeline.compare(m_report.pipeline, Qt::CaseInsensitive) == 0;
            }
            if (o.kind == ObjectKind::DBCalc && o.scope != CalcScope::Page) {
                Total total;
                total.band = b;
                total.object = i;
                total.group = o.scope == CalcScope::Group && o.group >= 0 && o.group < groups;
                // Totals are found by their object's address, which stays valid because m_report
                // is not changed after start().
                m_totalOf.insert(&o, static_cast<int>(m_totals.size()));
                m_totals.push_back(std::move(total));
            }
            if (o.kind == ObjectKind::Variable)
                m_variables.push_back({&o, info.column, info.main, info.otherKey});
            m_objects[b].push_back(std::move(info));
        }
    }
    auto unique = [](std::vector<int> &columns) {
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    };
    unique(layout);
    unique(display);
    m_layoutColumns = std::move(layout);
    m_displayColumns = std::move(display);
    m_running.assign(m_variables.size(), {});

    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        ReportPipeline *pipeline = m_options.pipeline ? m_options.pipeline(it.key()) : nullptr;
        if (!pipeline) {
            error = QStringLiteral("the pipeline \"%1\" is not available").arg(it.key());
            return false;
        }
        // Other pipelines are read once, from their first record; an empty pipeline leaves every
        // one of its values empty.
        pipeline->open();
        const bool hasRecord = !pipeline->atEnd();
        for (const auto &[field, picture] : it.value()) {
            ReportValue value;
            if (hasRecord)
                value = picture ? ReportValue(pipeline->fieldPicture(field)) : pipeline->fieldValue(field);
            m_otherValues.insert(it.key().toLower() + QLatin1Char('\n') + pictureKey(field, picture), value);
        }
    }
    m_groupOf.assign(groups, {});
    // Both rows have a slot for every column, so a column index can be used without a bounds
    // check.
    m_row.assign(m_columns.size(), ReportValue{});
    m_previousRow.assign(m_columns.size(), ReportValue{});
    const ReportPage &page = m_report.page;
    // Layout starts just below the page header's space, where every body band is placed.
    m_y = page.topMargin + (m_pageHeaderBand >= 0 ? m_report.bands[m_pageHeaderBand].height : 0);
    m_started = true;
    return true;
}

void ReportRun::readRow(const std::vector<int> &columns, std::vector<ReportValue> &row)
{
    for (int c : columns) {
        const Column &column = m_columns[c];
        if (column.picture)
            row[c] = ReportValue(m_main->fieldPicture(column.field));
        else
            row[c] = m_main->fieldValue(column.field);
    }
}

bool ReportRun::groupStarts(int group, int record) const
{
    // Group ordinals change exactly where a group breaks, so a record starts a group when it is
    // the first or its ordinal differs from the previous record's.
    return record == 0 || m_groupOf[group][record] != m_groupOf[group][record - 1];
}

ReportValue ReportRun::valueFor(int band, int object, const std::vector<ReportValue> *row) const
{
    const ObjectInfo &info = m_objects[band][object];
    // Values of other pipelines do not depend on the record.
    if (!info.main)
        return m_otherValues.value(info.otherKey);
    if (!row || info.column < 0)
        return ReportValue{};
    return (*row)[info.column];
}

double ReportRun::instanceHeight(int b, const std::vector<ReportValue> *row) const
{
    const ReportBand &band = m_report.bands[b];
    double height = band.height;
    for (int i = 0; i < static_cast<int>(band.objects.size()); ++i) {
        const ReportObject &o = band.objects[i];
        if (!isStretchingMemo(o))
            continue;
        // Only stretching memos can make a band taller: for a 10 mm band with a memo at top 2,
        // height 5, whose text needs 12, the instance is max(10, 2 + max(12, 5)) = 14 mm tall.
        const QString text = o.kind == ObjectKind::DBMemo ? displayText(valueFor(b, i, row), o.displayFormat) : o.text;
        const double needed = textHeightMm(o.font, o.width, text, true);
        height = std::max(height, o.top + std::max(needed, o.height));
    }
    return height;
}

void ReportRun::followVariables(const Instance &instance, const std::vector<ReportValue> *row)
{
    const ReportBand &band = m_report.bands[instance.band];
    // A group header starts its group and all inner ones, so variables reset by that group or a
    // deeper one begin again.
    if (band.kind == BandKind::GroupHeader) {
        for (std::size_t v = 0; v < m_variables.size(); ++v) {
            const ReportObject &o = *m_variables[v].object;
            if (o.reset == CalcScope::Group && o.group >= band.group)
                m_running[v] = {};
        }
    }
    if (band.kind != BandKind::Detail)
        return;
    for (std::size_t v = 0; v < m_variables.size(); ++v) {
        const Variable &variable = m_variables[v];
        const ReportObject &o = *variable.object;
        // A group without a header band has no instance to reset on, so the reset happens at the
        // first detail record of the group.
        if (o.reset == CalcScope::Group && o.group >= 0 && o.group < static_cast<int>(m_groupOf.size())
            && groupStarts(o.group, instance.record) && m_groupHeaderBand[o.group] < 0)
            m_running[v] = {};
        ReportValue value;
        // A Count variable adds an empty value, which still raises its count.
        if (o.calc != CalcFunction::Count)
            value = !variable.main ? m_otherValues.value(variable.otherKey)
                                   : (row && variable.column >= 0 ? (*row)[variable.column] : ReportValue{});
        m_running[v].add(value);
    }
}

// Places one band instance on the current page or, when it does not fit below what the page
// holds, at the top of the next.
void ReportRun::place(int band, int record, const std::vector<ReportValue> *row)
{
    if (band < 0)
        return;
    const ReportPage &page = m_report.page;
    const double bodyTop = page.topMargin + (m_pageHeaderBand >= 0 ? m_report.bands[m_pageHeaderBand].height : 0);
    const double bodyBottom = page.height - page.bottomMargin
        - (m_pageFooterBand >= 0 ? m_report.bands[m_pageFooterBand].height : 0);
    const double height = instanceHeight(band, row);
    // A band goes to a new page only when the current one already holds something, so a band
    // taller than the body is placed on an empty page rather than pushed on without end.
    const bool newPage = m_pages.empty() || (!m_pageEmpty && m_y + height > bodyBottom + kFitTolerance);
    if (newPage) {
        if (!m_pages.empty())
            m_y = bodyTop;
        // A group footer is placed for the previous record after the current one's bookmark was
        // taken, so the bookmark of the last counted record is m_bookmark and that of any earlier
        // one is m_previousBookmark.
        const int bookmark = record < 0 ? -1 : (record == m_recordCount - 1 ? m_bookmark : m_previousBookmark);
        m_pages.push_back({static_cast<int>(m_instances.size()), record, bookmark});
        if (!m_variables.empty()) {
            // The running values are saved as they stand at the page's start, before page-reset
            // variables are cleared, so makePage() can replay the page from them.
            m_pageRunning.push_back(m_running);
            for (std::size_t v = 0; v < m_variables.size(); ++v) {
                if (m_variables[v].object->reset == CalcScope::Page)
                    m_running[v] = {};
            }
        }
        m_pageEmpty = true;
    }
    Instance instance{record, static_cast<qint16>(band), static_cast<float>(m_y), static_cast<float>(height)};
    m_y += height;
    m_pageEmpty = false;
    m_instances.push_back(instance);
    if (!m_variables.empty())
        followVariables(instance, row);
}

// The groups from `fromGroup` inward end with the previous record: their totals are complete.
void ReportRun::closeGroups(int fromGroup)
{
    for (Total &total : m_totals) {
        const ReportObject &o = m_report.bands[total.band].objects[total.object];
        // Group results are appended in the order the groups end, so the n-th result of a total
        // belongs to the group whose ordinal is n.
        if (total.group && o.group >= fromGroup) {
            total.groupResults.push_back(total.running.result(o.calc));
            total.running = {};
        }
    }
}

bool ReportRun::layOut(int records)
{
    if (m_laidOut)
        return true;
    if (!m_started) {
        QString error;
        // On a failed start, layout is marked done, leaving no pages.
        if (!start(error))
            return m_laidOut = true;
    }
    if (!m_opened) {
        if (m_main)
            m_main->open();
        m_opened = true;
    }
    const int groups = static_cast<int>(m_report.groups.size());
    // At most maxRecords records are laid out even when the pipeline holds more.
    const int limit = m_main ? std::min(m_main->RecordCount, m_options.maxRecords) : 0;
    std::vector<char> broken(groups, 0);
    for (; records > 0; --records) {
        if (!m_main || m_recordCount >= limit || m_main->atEnd()) {
            finishLayout();
            return true;
        }
        // The previous record's values stay available for its group footers and for the comparison
        // below.
        std::swap(m_row, m_previousRow);
        m_previousBookmark = m_bookmark;
        m_bookmark = m_main->bookmark();
        readRow(m_layoutColumns, m_row);
        const int r = m_recordCount++;
        int firstBroken = groups;
        if (r > 0) {
            // With groups Region and City, going from (North, A) to (North, B) breaks only City:
            // firstBroken is 1, City's footer and totals close, and City's header is placed for
            // the new record.
            bool any = false; // an outer break breaks every inner group too
            for (int g = 0; g < groups; ++g) {
                any = any || !sameGroupValue(m_row[m_groupColumn[g]], m_previousRow[m_groupColumn[g]]);
                broken[g] = any;
                if (any && firstBroken == groups)
                    firstBroken = g;
            }
            // Footers go inner group first, each with the previous record's values, since they end
            // that record's groups.
            for (int g = groups - 1; g >= firstBroken; --g)
                place(m_groupFooterBand[g], r - 1, &m_previousRow);
            if (firstBroken < groups)
                closeGroups(firstBroken);
        } else {
            place(m_titleBand, 0, &m_row);
            // The first record starts every group, so all group headers are placed after the
            // title.
            firstBroken = 0;
        }
        for (int g = 0; g < groups; ++g)
            m_groupOf[g].push_back(r == 0 ? 0 : m_groupOf[g].back() + (g >= firstBroken ? 1 : 0));
        for (Total &total : m_totals) {
            const ObjectInfo &info = m_objects[total.band][total.object];
            total.running.add(info.main && info.column >= 0 ? m_row[info.column] : ReportValue{});
        }
        for (int g = firstBroken; g < groups; ++g)
            place(m_groupHeaderBand[g], r, &m_row);
        place(m_detailBand, r, &m_row);
        m_main->next();
    }
    // The batch of `records` is used up with records still to come; the caller calls again to go
    // on.
    return false;
}

void ReportRun::finishLayout()
{
    const int groups = static_cast<int>(m_report.groups.size());
    if (m_recordCount == 0) {
        // Without records the title is still placed, with no record and no row.
        place(m_titleBand, -1, nullptr);
    } else {
        for (int g = groups - 1; g >= 0; --g)
            place(m_groupFooterBand[g], m_recordCount - 1, &m_row);
    }
    if (m_recordCount > 0)
        closeGroups(0);
    for (Total &total : m_totals) {
        // Totals over the whole report are complete only now; the group totals were closed above.
        if (!total.group)
            total.result = total.running.result(m_report.bands[total.band].objects[total.object].calc);
    }
    place(m_summaryBand, m_recordCount - 1, m_recordCount > 0 ? &m_row : nullptr);
    if (m_pages.empty())
        m_pages.push_back({0, -1, -1}); // a template without bands still has its page
    m_laidOut = true;
}

QString ReportRun::systemText(const ReportObject &o, int page) const
{
    const QDateTime &moment = m_options.printMoment;
    const int pageCount = this->pageCount();
    switch (o.systemVariable) {
    case SystemVariableKind::PageNumber:
        // `page` counts from 0, the printed numbers from 1.
        return QString::number(page + 1);
    case SystemVariableKind::PageCount:
        return QString::number(pageCount);
    case SystemVariableKind::PageNofM: {
        // The object's text serves as the pattern when given, with %1 the page number and %2 the
        // page count.
        const QString pattern = o.text.isEmpty() ? QStringLiteral("Page %1 of %2") : o.text;
        return pattern.arg(page + 1).arg(pageCount);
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

ReportValue ReportRun::calcValue(int band, int object, int record, const std::vector<int> &pageRecords,
                                 const std::vector<std::vector<ReportValue>> &rows, int firstRecord) const
{
    const ReportObject &o = m_report.bands[band].objects[object];
    const ObjectInfo &info = m_objects[band][object];
    // A page total sums just the detail records on this page, from the rows makePage() read again.
    if (o.scope == CalcScope::Page) {
        ReportAggregate total;
        for (int r : pageRecords) {
            const int at = r - firstRecord;
            total.add(info.main && info.column >= 0 && at >= 0 && at < static_cast<int>(rows.size())
                          ? rows[at][info.column] : ReportValue{});
        }
        return total.result(o.calc);
    }
    const auto it = m_totalOf.constFind(&o);
    if (it == m_totalOf.cend())
        return ReportValue{};
    const Total &total = m_totals[it.value()];
    if (!total.group)
        return total.result;
    // A group total depends on which group the record falls in; a record outside the laid-out ones
    // shows empty.
    if (record < 0 || record >= m_recordCount)
        return ReportValue{};
    const int ordinal = m_groupOf[o.group][record];
    return ordinal < static_cast<int>(total.groupResults.size()) ? total.groupResults[ordinal] : ReportValue{};
}

GeneratedPage ReportRun::makePage(int index)
{
    GeneratedPage out;
    // A page can be made only after layout is complete; otherwise, or for an index out of range,
    // the page is empty.
    if (!m_laidOut || index < 0 || index >= pageCount())
        return out;
    const ReportPage &page = m_report.page;
    const int from = m_pages[index].instance;
    const int to = index + 1 < pageCount() ? m_pages[index + 1].instance : static_cast<int>(m_instances.size());
    int firstRecord = -1, lastRecord = -1;
    std::vector<int> pageRecords;
    for (int i = from; i < to; ++i) {
        const Instance &instance = m_instances[i];
        // Instances are placed in record order, so the first and last records met bound all the
        // page's records.
        if (instance.record >= 0) {
            if (firstRecord < 0)
                firstRecord = instance.record;
            lastRecord = instance.record;
        }
        if (m_report.bands[instance.band].kind == BandKind::Detail)
            pageRecords.push_back(instance.record);
    }

    // The page's records read afresh, in order from the first one's bookmark.
    std::vector<std::vector<ReportValue>> rows;
    if (m_main && firstRecord >= 0) {
        // The page's bookmark is that of its first record, so stepping on from it reaches each
        // record from firstRecord to lastRecord in turn.
        m_main->gotoRecord(m_pages[index].bookmark, firstRecord);
        rows.reserve(lastRecord - firstRecord + 1);
        for (int r = firstRecord; r <= lastRecord; ++r) {
            // A row is added for each record even when nothing is read, so rows[record -
            // firstRecord] stays aligned.
            rows.emplace_back(m_columns.size());
            if (m_main->atEnd())
                continue; // the records changed under the report: the rest shows empty
            // Only the display columns are read here; the layout columns of these rows stay empty.
            readRow(m_displayColumns, rows.back());
            if (r < lastRecord)
                m_main->next();
        }
    }
    const auto rowOf = [&](int record) -> const std::vector<ReportValue> * {
        const int at = record - firstRecord;
        return record >= 0 && at >= 0 && at < static_cast<int>(rows.size()) ? &rows[at] : nullptr;
    };

    std::vector<ReportAggregate> running;
    if (!m_variables.empty()) {
        // The variables restart from their values at the page's start, so the page shows the same
        // values however often or in whatever order it is made.
        running = m_pageRunning[index];
        for (std::size_t v = 0; v < m_variables.size(); ++v) {
            if (m_variables[v].object->reset == CalcScope::Page)
                running[v] = {};
        }
    }
    QHash<qint64, int> imageOf; // template pictures once per page
    // Each page's header and footer take ids beside its body instances: for a first page holding
    // instances 0 to 4, its header is 0, its bands 1 to 5 and its footer 6, and the next page's
    // header 7.
    int instanceNumber = from + 2 * index;

    auto emitBand = [&](int b, int record, double top, double height) {
        const ReportBand &band = m_report.bands[b];
        const int instanceId = instanceNumber++;
        const std::vector<ReportValue> *row = rowOf(record);
        for (int i = 0; i < static_cast<int>(band.objects.size()); ++i) {
            const ReportObject &o = band.objects[i];
            const ObjectInfo &info = m_objects[b][i];
            DrawItem item;
            item.left = static_cast<float>(page.leftMargin + o.left);
            item.top = static_cast<float>(top + o.top);
            item.width = static_cast<float>(o.width);
            item.height = static_cast<float>(o.height);
            item.style = info.style;
            item.instance = instanceId;
            item.band = band.kind;
            ReportValue value;
            bool hasValue = false;
            switch (o.kind) {
            case ObjectKind::Label: case ObjectKind::Memo: case ObjectKind::BarCode:
                item.text = o.text;
                break;
            case ObjectKind::DBText: case ObjectKind::DBMemo: case ObjectKind::DBBarCode:
                value = valueFor(b, i, row);
                hasValue = true;
                break;
            case ObjectKind::DBCalc:
                value = calcValue(b, i, record, pageRecords, rows, firstRecord);
                hasValue = true;
                break;
            case ObjectKind::Variable: {
                std::size_t v = 0;
                // Variables are matched to their objects by address, since the variables list
                // holds a pointer to each.
                while (v < m_variables.size() && m_variables[v].object != &o)
                    ++v;
                const ReportAggregate &a = running[v];
                value = o.calc == CalcFunction::Count ? ReportValue(a.count) : a.result(CalcFunction::Sum);
                if (o.calc != CalcFunction::Count && a.numbers == 0)
                    value = qint64(0);
                hasValue = true;
                break;
            }
            case ObjectKind::SystemVariable:
                item.text = systemText(o, index);
                break;
            case ObjectKind::Picture: {
                // A template picture repeated on a page, in the page header or a detail band, is
                // held in the page's images once, found by its cache key.
                auto it = imageOf.constFind(o.picture.cacheKey());
                if (it == imageOf.constEnd()) {
                    out.images.push_back(o.picture);
                    it = imageOf.insert(o.picture.cacheKey(), static_cast<int>(out.images.size()) - 1);
                }
                item.image = it.value();
                break;
            }
            case ObjectKind::DBPicture: {
                const ReportValue picture = valueFor(b, i, row);
                if (const auto *image = std::get_if<QImage>(&picture); image && !image->isNull()) {
                    out.images.push_back(*image);
                    item.image = static_cast<int>(out.images.size()) - 1;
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
            if (isStretchingMemo(o))
                item.height = static_cast<float>(std::max(o.height, height - o.top));
            out.items.push_back(std::move(item));
        }
    };

    if (m_pageHeaderBand >= 0)
        emitBand(m_pageHeaderBand, firstRecord, page.topMargin, m_report.bands[m_pageHeaderBand].height);
    for (int i = from; i < to; ++i) {
        const Instance &instance = m_instances[i];
        const ReportBand &band = m_report.bands[instance.band];
        if (!m_variables.empty() && (band.kind == BandKind::GroupHeader || band.kind == BandKind::Detail)) {
            // followVariables() works on m_running, so the page's copy is swapped in and back,
            // leaving the layout's values as they were.
            std::swap(running, m_running);
            followVariables(instance, rowOf(instance.record));
            std::swap(running, m_running);
        }
        emitBand(instance.band, instance.record, instance.top, instance.height);
    }
    if (m_pageFooterBand >= 0) {
        const double height = m_report.bands[m_pageFooterBand].height;
        // The footer id comes after the body's ids, as counted at instanceNumber's start.
        instanceNumber = to + 2 * index + 1;
        emitBand(m_pageFooterBand, lastRecord, page.height - page.bottomMargin - height, height);
    }
    return out;
}

const GeneratedPage &ReportRun::page(int index)
{
    // A page found in the cache moves to the front, so the cache drops the page used longest ago.
    for (auto it = m_recentPages.begin(); it != m_recentPages.end(); ++it) {
        if (it->first == index) {
            if (it != m_recentPages.begin()) {
                auto kept = std::move(*it);
                m_recentPages.erase(it);
                m_recentPages.push_front(std::move(kept));
            }
            return m_recentPages.front().second;
        }
    }
    m_recentPages.emplace_front(index, makePage(index));
    if (m_recentPages.size() > kRecentPages)
        m_recentPages.pop_back();
    return m_recentPages.front().second;
}

bool generateReport(const ReportTemplate &report, const GenerationOptions &options, GeneratedReport &out,
                    QString &error)
{
    ReportRun run(report, options);
    if (!run.start(error))
        return false;
    // Layout runs in batches of 65536 records until layOut() reports it finished.
    while (!run.layOut(1 << 16)) {
    }
    GeneratedReport fresh = run.report();
    fresh.pages.reserve(run.pageCount());
    for (int p = 0; p < run.pageCount(); ++p) {
        if (options.pageStarted)
            options.pageStarted(p + 1);
        fresh.pages.push_back(run.makePage(p));
        // A stop keeps the pages made so far and still counts as success.
        if (options.stopRequested && options.stopRequested())
            break;
    }
    // `out` is replaced only here, so a failed start leaves it as it was.
    out = std::move(fresh);
    return true;
}
