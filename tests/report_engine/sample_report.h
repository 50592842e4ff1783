// Small templates built in code for the report engine's tests and bench: a coin list grouped
// by series, with totals ahead of and after their records and "page N of M".
#pragma once

#include "platform/report/report_template.h"

// Builds report templates in code: textObject and calcObject make single objects, and
// coinsTemplate assembles from them a coin list grouped on one field. Objects are placed by left,
// top, width and height within their band. calcObject fixes top 0, width 30 and height 5, and
// right-aligns the result. In coinsTemplate the group header carries a sum over Value that stands
// ahead of the records it totals, while the group footer repeats that sum with a count. The title
// and the summary both sum Value over the whole report.
inline ReportObject textObject(ObjectKind kind, const QString &name, double left, double top, double width,
                               double height, const QString &textOrField = {})
{
    ReportObject o;
    o.kind = kind;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    // Only labels, memos and bar codes take fixed text. Every other kind, lines and system
    // variables included, reads the argument as a field name, which stays empty when none is
    // given.
    if (kind == ObjectKind::Label || kind == ObjectKind::Memo || kind == ObjectKind::BarCode)
        o.text = textOrField;
    else
        o.field = textOrField;
    return o;
}

inline ReportObject calcObject(const QString &name, double left, const QString &field, CalcFunction calc,
                               CalcScope scope, int group = -1)
{
    ReportObject o = textObject(ObjectKind::DBCalc, name, left, 0, 30, 5, field);
    o.calc = calc;
    o.scope = scope;
    // Report-scope totals keep the default -1. Group-scope ones pass 0, the index of the only
    // entry pushed onto t.groups.
    o.group = group;
    o.alignment = Qt::AlignRight;
    return o;
}

// Title 20 mm, page header and footer 10 mm each, group header and footer 8 mm, detail
// `detailHeight`, summary 10 mm: the body of a letter page is 246.7 mm high.
inline ReportTemplate coinsTemplate(double detailHeight = 5)
{
    ReportTemplate t;
    t.name = QStringLiteral("Coins list");
    t.pipeline = QStringLiteral("Coins");
    // The group header and footer bands refer to this entry through the 0 in their third brace
    // value; every other band has -1 there.
    t.groups.push_back({QStringLiteral("Series")});

    ReportBand title{BandKind::Title, 20, -1, {}};
    title.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("Caption"), 0, 0, 120, 8, QStringLiteral("My coins")));
    title.objects.back().font.pointSize = 16;
    title.objects.back().font.bold = true;
    // Sitting in the title, this sum covers every record of the report although it is printed
    // before any of them.
    title.objects.push_back(calcObject(QStringLiteral("GrandTotal"), 150, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Report));
    title.objects.back().displayFormat = QStringLiteral("#,##0.00");

    ReportBand header{BandKind::PageHeader, 10, -1, {}};
    header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("YearTitle"), 0, 2, 20, 5, QStringLiteral("Year")));
    header.objects.push_back(textObject(ObjectKind::Label, QStringLiteral("NameTitle"), 20, 2, 80, 5, QStringLiteral("Coin")));
    // The rule lies at top 9, inside the 10-high header band and below the column titles, which
    // end at 7.
    ReportObject rule = textObject(ObjectKind::Line, QStringLiteral("Rule"), 0, 9, 203.2, 0);
    header.objects.push_back(rule);

    ReportBand groupHeader{BandKind::GroupHeader, 8, 0, {}};
    groupHeader.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("SeriesName"), 0, 1, 100, 6, QStringLiteral("Series")));
    groupHeader.objects.back().font.bold = true;
    groupHeader.objects.push_back(calcObject(QStringLiteral("SeriesAhead"), 150, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Group, 0));

    ReportBand detail{BandKind::Detail, detailHeight, -1, {}};
    detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("Year"), 0, 0, 20, 5, QStringLiteral("Year")));
    detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("Name"), 20, 0, 80, 5, QStringLiteral("Name")));
    detail.objects.push_back(textObject(ObjectKind::DBText, QStringLiteral("Value"), 150, 0, 30, 5, QStringLiteral("Value")));
    detail.objects.back().alignment = Qt::AlignRight;

    ReportBand groupFooter{BandKind::GroupFooter, 8, 0, {}};
    // With an empty field, this counts the records of each series rather than the values of a
    // field.
    groupFooter.objects.push_back(calcObject(QStringLiteral("SeriesCount"), 100, QString(), CalcFunction::Count, CalcScope::Group, 0));
    groupFooter.objects.push_back(calcObject(QStringLiteral("SeriesTotal"), 150, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Group, 0));

    ReportBand summary{BandKind::Summary, 10, -1, {}};
    summary.objects.push_back(calcObject(QStringLiteral("ReportTotal"), 150, QStringLiteral("Value"), CalcFunction::Sum, CalcScope::Report));

    ReportBand footer{BandKind::PageFooter, 10, -1, {}};
    // Page N of M needs the count of all pages, so it depends on the whole report having been laid
    // out.
    ReportObject pageOf = textObject(ObjectKind::SystemVariable, QStringLiteral("PageOf"), 80, 3, 50, 5);
    pageOf.systemVariable = SystemVariableKind::PageNofM;
    pageOf.alignment = Qt::AlignHCenter;
    footer.objects.push_back(pageOf);

    // Each band is copied into t in this order.
    for (ReportBand *band : {&title, &header, &groupHeader, &detail, &groupFooter, &summary, &footer})
        t.bands.push_back(*band);
    return t;
}
