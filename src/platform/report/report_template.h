// A report template as the engine holds it: the page, the pipeline, and the bands with their
// objects, every position and size in millimetres from the band's top-left corner.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

enum class ObjectKind {
    Label, DBText, DBCalc, Memo, DBMemo, SystemVariable, Variable,
    Shape, Line, BarCode, DBBarCode, Picture, DBPicture
};

enum class CalcFunction { Sum, Count, Average, Minimum, Maximum };
enum class CalcScope { Group, Page, Report };
enum class SystemVariableKind { PageNumber, PageCount, PageNofM, PrintDate, PrintTime, PrintDateTime };
enum class ShapeKind { Rectangle, RoundRect, Ellipse };

struct ReportFont {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

// Whether objects of this kind are drawn as text with a font.
bool isTextKind(ObjectKind kind);

struct ReportObject {
    ObjectKind kind = ObjectKind::Label;
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // mm, within the band
    QString text;      // labels and memos
    QString pipeline;  // data objects: empty means the report's pipeline
    QString field;     // data objects
    QString displayFormat;
    ReportFont font;
    QColor fontColor = Qt::black;
    QColor color;      // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool stretch = false;     // memos: a longer text stretches the band
    QColor penColor = Qt::black;
    double penWidth = 0.25;   // mm
    QColor brushColor;        // invalid: no fill
    QColor barColor = Qt::black;
    CalcFunction calc = CalcFunction::Sum;
    CalcScope scope = CalcScope::Report;
    int group = -1;           // group scope and resets
    CalcScope reset = CalcScope::Report; // variables: when the running value starts again
    SystemVariableKind systemVariable = SystemVariableKind::PageNumber;
    ShapeKind shape = ShapeKind::Rectangle;
    QByteArray pictureData;   // picture objects: the file bytes as stored in the layout
    QImage picture;           // and the picture read from them

    bool readsField() const; // asks its pipeline for a field of each record
    bool isText() const; // drawn as text with a font
    friend bool operator==(const ReportObject &, const ReportObject &) = default;
};

struct ReportBand {
    BandKind kind = BandKind::Detail;
    double height = 0; // mm
    int group = -1;    // group header and footer: the index in ReportTemplate::groups
    std::vector<ReportObject> objects;
    friend bool operator==(const ReportBand &, const ReportBand &) = default;
};

struct ReportGroup {
    QString field; // a new value of this field of the report's pipeline starts a new group
    friend bool operator==(const ReportGroup &, const ReportGroup &) = default;
};

struct ReportPage {
    double width = 215.9, height = 279.4; // letter, mm
    double leftMargin = 6.35, topMargin = 6.35, rightMargin = 6.35, bottomMargin = 6.35;
    friend bool operator==(const ReportPage &, const ReportPage &) = default;
};

struct ReportTemplate {
    static constexpr int kVersion = 1;
    QString name;
    QString pipeline;     // the report's data pipeline, by user name
    QString textFileName; // not empty: the report writes a comma-delimited file
    ReportPage page;
    std::vector<ReportGroup> groups; // outermost first
    std::vector<ReportBand> bands;
    friend bool operator==(const ReportTemplate &, const ReportTemplate &) = default;
};

const char *bandKindName(BandKind kind);
const char *objectKindName(ObjectKind kind);
