// A generated report: each page as a list of drawing items that each device draws or writes.
// Items are small (the style lives once per template object) so a thousand pages stay light.
#pragma once

#include "platform/report/report_template.h"

#include <QImage>
#include <QString>

#include <vector>

struct ItemStyle {
    ObjectKind kind = ObjectKind::Label;
    ReportFont font;
    QColor fontColor = Qt::black;
    QColor color;       // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    QColor penColor = Qt::black;
    double penWidth = 0.25; // mm
    QColor brushColor;
    QColor barColor = Qt::black;
    ShapeKind shape = ShapeKind::Rectangle;
    QString displayFormat;
};

// What a cell of a spreadsheet export holds; the number beside it carries the value.
enum class ItemValueKind : quint8 { Text, Integer, Real, Money, Date, Boolean };

struct DrawItem {
    float left = 0, top = 0, width = 0, height = 0; // mm from the page's top-left corner
    qint32 style = 0;     // index into GeneratedReport::styles
    qint32 instance = 0;  // the band printed: items of one band share it
    qint32 image = -1;    // index into the page's images
    BandKind band = BandKind::Detail;
    ItemValueKind valueKind = ItemValueKind::Text;
    double number = 0;    // numbers, money (as units) and dates (day number)
    QString text;         // as displayed
};

struct GeneratedPage {
    std::vector<DrawItem> items;
    std::vector<QImage> images; // shared with the template and the pipelines, not copied
};

struct GeneratedReport {
    QString name;
    ReportPage page;
    std::vector<ItemStyle> styles;
    std::vector<GeneratedPage> pages; // empty while pages are made one at a time

    int pageCount() const { return static_cast<int>(pages.size()); }
};
