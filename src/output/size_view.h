// The coin-size view: a series' coin or bank note drawn to scale over a picture of reference
// coins (or of a reference note). The geometry is worked out here as plain numbers, points and
// rectangles; drawing it into a picture is the last, thin step.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

struct tnodeinfo;

namespace SizeView {

inline constexpr int PolygonSideLimit = 64;
inline constexpr int PolygonCornerLimit = 20;
inline constexpr int ScallopLimit = 100;
inline constexpr double SmoothFactor = 0.5;
inline constexpr int StackCount = 3; // the entries of the stack picker
inline constexpr double BillLength = 155.956;
inline constexpr double BillHeight = 66.294;

} // namespace SizeView

// One stack of reference coins: its picture, its overlay and the size its full width stands for.
struct SizeStack {
    QString stackFile; // in the program folder
    QString maskFile;  // empty for the bank note
    double reference = 0; // millimetres
};
// Entry 0 "Australia", 1 "Euro", 2 "United States"; any other index gives the United States.
SizeStack coinStack(int pickerIndex);
SizeStack billStack();

// Whether "View coin size" can draw the series: a first measure of at least 1, and a second of
// at least 1 unless the shape needs none (rectangle and paper money need both).
bool viewSizeEnabled(const tnodeinfo &info);

// " Size: 24.3mm", with " by ..." for squares, rectangles and notes; "0.0" through the
// program's number formatter.
QString sizeLabel(const tnodeinfo &info);

// Rounding as the drawing needs it: to the nearest whole pixel, halves to even.
int roundPixel(double value);

// The pieces of a smooth closed outline.
struct OutlineSegment {
    enum Kind { Line, Bezier } kind = Line;
    QPoint from;
    QPoint control1; // Bezier only
    QPoint control2;
    QPoint to;
    bool operator==(const OutlineSegment &other) const = default;
};

// Turns (x, y) about the origin by `degrees` and moves it to the centre; each component is cut
// toward zero.
QPoint RotatePoint(QPoint centre, double x, double y, double degrees);
// The corners of a regular polygon from the top, going round, the first repeated at the end.
// Fewer than 2 sides give none; more than the limit are drawn with the limit.
QList<QPoint> polygonPoints(QPoint centre, int radius, int sides);
// Four points per scallop; fewer than 2 scallops give none.
QList<QPoint> scallopPoints(QPoint centre, int radius, int scallops);
// A closed outline through the points: straight middles of the edges joined by cubic curves
// round each corner. An edge of no length has no direction and adds nothing to its corners.
std::vector<OutlineSegment> DrawSmoothOutline(const QList<QPoint> &points, double factor, double limit);

// What the size view draws on a picture of the stack picture's size.
struct SizeViewLayout {
    bool note = false;
    QRect stackRect; // where the stack (or bill) picture is stretched to
    enum Shape { Ellipse, RoundRect, Smooth, Frame, NoOutline } shape = NoOutline;
    // Ellipse, RoundRect and Frame: the corners as the drawing takes them (left, top) to
    // (right, bottom), the right and bottom edges not included.
    QPoint topLeft;
    QPoint bottomRight;
    int corner = 0; // RoundRect: the corner ellipse's width and height
    std::vector<OutlineSegment> segments; // Smooth
    // Numbers of the working, for the label and the tests.
    double size = 0;  // D: the larger measure of the coin
    double base = 0;  // the larger of D and the stack's reference
    int centre = 0;   // c
    int e = 0;
    int f = 0;
    double k = 1;     // notes: the scale below the bill picture
};

// The layout for a coin drawn against `stack`, or a note against the bill, on a picture of
// `bitmap` size (the stack picture's own size).
SizeViewLayout sizeViewLayout(const tnodeinfo &info, const SizeStack &stack, QSize bitmap);

// Draws the layout: white, the stack stretched into its rectangle, the outline in a red pen 3
// pixels wide with no fill, and with `legend` the overlay stretched over the stack, its pure red
// transparent.
QImage drawSizeView(const SizeViewLayout &layout, const QImage &stack, const QImage &overlay, bool legend);
