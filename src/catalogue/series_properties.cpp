/*
 * Supplies the series-properties dialog's item lists and measure labels, turns typed measures into
 * numbers and back, and writes the dialog's values into a series node. propertiesOf reads a node
 * into a SeriesProperties, replacing out-of-range codes with defaults. applySeriesProperties
 * writes such values back, passing a changed grade scale down the branch through ApplyGradeScale.
 * addNewSeries picks the parent, makes the node with a new series number and then applies the same
 * values; both writers set DataModified.
 */
#include "catalogue/series_properties.h"

#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_pictures.h"
#include "collection/series_tree.h"

#include <cmath>
#include <vector>

namespace {

QStringList latinList(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

} // namespace

const QStringList &FaceValueItems()
{
    static const QStringList items = latinList(
        {"Not applicable", "Half cent", "One cent", "Two cents", "Three cents", "Five cents", "Ten cents",
         "Twenty cents", "Twenty five cents", "Fifty cents", "One dollar", "Two & one half dollars", "Three dollars",
         "Four dollars", "Five dollars", "Ten Dollars", "Twenty dollars", "Twenty five dollars", "Fifty dollars",
         "One hundred dollars"});
    return items;
}

const QStringList &ShapeItems()
{
    static const QStringList items =
        latinList({"Round", "Square", "Rectangle", "Polygon", "Scallop", "Paper money"});
    return items;
}

const QStringList &SideItems()
{
    // Built once on first use, from kFirstSideCount to 20, so item i stands for i +
    // kFirstSideCount sides.
    static const QStringList items = [] {
        QStringList list;
        for (int sides = kFirstSideCount; sides <= 20; ++sides)
            list.append(QString::number(sides));
        return list;
    }();
    return items;
}

const QStringList &GradeScaleItems()
{
    static const QStringList items = latinList(
        {"Sheldon Scale (default)", "User defined scale 1", "User defined scale 2", "User defined scale 3"});
    return items;
}

MeasureLabels measureLabelsFor(int shape)
{
    const QString diameter = QStringLiteral("Diameter");
    const QString width = QStringLiteral("Width");
    // Shape codes follow ShapeItems: 1 Square shows one width; 2 Rectangle and 5 Paper money add a
    // second measure called Height; 3 Polygon and 4 Scallop show the sides box as Sides or Bumps;
    // 0 Round and any other code show Diameter alone.
    switch (shape) {
    case 1:
        return {width, {}, false, false};
    case 2:
    case 5:
        return {width, QStringLiteral("Height"), true, false};
    case 3:
        return {diameter, QStringLiteral("Sides"), false, true};
    case 4:
        return {diameter, QStringLiteral("Bumps"), false, true};
    default:
        return {diameter, {}, false, false};
    }
}

double readMeasure(const QString &text)
{
    QString plain = text.trimmed();
    const QString point = numberLocale().decimalPoint;
    if (!point.isEmpty() && point != QLatin1String("."))
        plain.replace(point, QStringLiteral("."));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Text that does not parse, and a non-finite result, give 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

double roundMeasure(double value)
{
    // Values above 500 become 500. For 12.25: times 10 is 122.5, rounded to even gives 122, so the
    // result is 12.2.
    const double capped = std::min(value, double(kMeasureCap));
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(capped * 10.0) / 10.0;
}

QString measureText(double value)
{
    return formatNumber(QStringLiteral("#.#"), value);
}

QString normalizedMeasureText(const QString &text)
{
    return measureText(roundMeasure(readMeasure(text)));
}

SeriesProperties propertiesOf(const SeriesNode &node)
{
    const tnodeinfo &info = node.info;
    SeriesProperties properties;
    properties.name = node.text;
    // Shape codes above 5 read as shape 0.
    properties.shape = info.CoinShape <= 5 ? info.CoinShape : 0;
    // The stored value is a side count: below 3, or past the list's end at 20 sides, it reads as
    // item 0; 8 sides gives index 5.
    properties.sidesIndex = info.CoinSubShape < kFirstSideCount ? 0 : info.CoinSubShape - kFirstSideCount;
    if (properties.sidesIndex >= SideItems().size())
        properties.sidesIndex = 0;
    // A face value outside the list reads as -1, no item chosen.
    properties.faceValue = info.FaceValue >= 0 && info.FaceValue < FaceValueItems().size() ? info.FaceValue : -1;
    properties.measure1 = measureText(info.Measure1);
    properties.measure2 = measureText(info.Measure2);
    // Only the two low bits are kept, so the scale lands in 0 to 3.
    properties.gradeScale = info.GradeScale & 3;
    return properties;
}

void ApplyGradeScale(SeriesNode &node, quint8 scale)
{
    // Without recursion: a branch may be deep.
    std::vector<SeriesNode *> pending{&node};
    // Order does not matter here, since every node of the branch gets the same scale.
    while (!pending.empty()) {
        SeriesNode *current = pending.back();
        pending.pop_back();
        current->info.GradeScale = scale;
        for (int i = 0; i < current->childCount(); ++i)
            pending.push_back(current->child(i));
    }
}

void applySeriesProperties(MainData &data, SeriesNode &node, const SeriesProperties &properties)
{
    tnodeinfo &info = node.info;
    node.text = properties.name;
    const quint8 scale = quint8(std::clamp(properties.gradeScale, 0, 3));
    // The branch is walked only on a change, so an unchanged scale leaves the series below with
    // whatever scales they already hold.
    if (scale != info.GradeScale)
        ApplyGradeScale(node, scale);
    info.CoinShape = quint8(std::clamp(properties.shape, 0, 5));
    // A negative index (no item chosen) stores 0; otherwise the side count, so index 5 stores 8.
    info.CoinSubShape = properties.sidesIndex < 0 ? 0 : quint8(properties.sidesIndex + kFirstSideCount);
    info.FaceValue = properties.faceValue;
    info.Measure1 = float(readMeasure(properties.measure1));
    info.Measure2 = float(readMeasure(properties.measure2));
    // Runs after the shape is written, since the picture follows the shape.
    setSeriesPicture(node, data.Alternate);
    data.DataModified = true;
}

SeriesNode *newSeriesParent(SeriesNode &node, bool inside)
{
    // The returned node is the parent of the new series; "after its last sibling" means appended
    // to the node's own parent.
    if (inside || !node.parent())
        return &node;
    return node.parent();
}

SeriesNode *addNewSeries(MainData &data, SeriesNode &node, bool inside, const SeriesProperties &properties,
                         const AddSeriesNode &add)
{
    SeriesNode *parent = newSeriesParent(node, inside);
    // Taken before the node exists, from the tree and the numbers in use.
    const qint32 number = NewSeriesNumber(data.Tree, data.SeriesNumbers);
    // Without a callback the tree adds the node itself; with one, whoever shows the tree adds it.
    SeriesNode *made = add ? add(parent, properties.name) : data.Tree.addNode(parent, properties.name);
    made->info.CoinType = number;
    applySeriesProperties(data, *made, properties);
    // The parent has just gained a child, so its picture is chosen again.
    setSeriesPicture(*parent, data.Alternate);
    data.DataModified = true;
    return made;
}
