// The series-properties dialog's logic apart from its widgets: its item lists, the measure
// labels of each shape, the reading of a typed measure, and creating a series or editing one
// with the values the dialog hands back.
#pragma once

#include "collection/records.h"

#include <QString>
#include <QStringList>

#include <functional>

class MainData;
class SeriesNode;

// The dialog's face values 0 "Not applicable" to 19 "One hundred dollars"; the reports print
// the same words for a series' face value.
const QStringList &FaceValueItems();
const QStringList &ShapeItems();        // shapes 0 to 5
const QStringList &SideItems();         // "3" to "20"
const QStringList &GradeScaleItems();   // scales 0 to 3
constexpr int kFirstSideCount = 3;      // item 0 of the sides box
constexpr int kMeasureCap = 500;        // millimetres

// What the measure boxes are called for a shape, and which of the second measure and the sides
// box are shown.
struct MeasureLabels {
    QString first;
    QString second; // the second measure's or the sides box's label; empty when neither shows
    bool secondMeasureShown = false;
    bool sidesShown = false;
};
MeasureLabels measureLabelsFor(int shape);

// A typed measure as a number: 0 when it is not one (the user's or a plain decimal point).
double readMeasure(const QString &text);
// A measure as the boxes show it: capped at 500, one decimal (halves to even), pattern "#.#";
// 0 shows as nothing.
double roundMeasure(double value);
QString measureText(double value);
// The box's text after the user left it.
QString normalizedMeasureText(const QString &text);

// The dialog's values. An index of -1 means no item is chosen.
struct SeriesProperties {
    QString name; // trimmed by the dialog
    int shape = 0;
    int sidesIndex = 0;
    int faceValue = -1;
    QString measure1;
    QString measure2;
    int gradeScale = 0;
};
// The dialog's values for editing an existing series.
SeriesProperties propertiesOf(const SeriesNode &node);

// Gives the node and every series below it this grade scale.
void ApplyGradeScale(SeriesNode &node, quint8 scale);

// The dialog's codes written into a node: its name, shape, sides, face value and measures, and
// the grade scale for it and every series below it when the scale changed. The node's picture
// follows its shape.
void applySeriesProperties(MainData &data, SeriesNode &node, const SeriesProperties &properties);

// Where a new series goes: inside the node (as its last child), or after its last sibling. A
// node without a parent always takes the new series inside.
SeriesNode *newSeriesParent(SeriesNode &node, bool inside);

// Makes a node below `parent` with this name and tells whoever shows the tree; the default adds
// it to the tree alone.
using AddSeriesNode = std::function<SeriesNode *(SeriesNode *parent, const QString &text)>;

// A new series made with the dialog's values, placed as newSeriesParent says, with a new series
// number and the scale the dialog shows. The parent's picture follows its new child. Marks the
// collection modified.
SeriesNode *addNewSeries(MainData &data, SeriesNode &node, bool inside, const SeriesProperties &properties,
                         const AddSeriesNode &add = {});
