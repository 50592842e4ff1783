/*
 * Shows the statistics as a column of plain labels placed by hand inside a scroll box, with a
 * "Calculating..." notice shown in their place while the figures are worked out. The labels are
 * made once from kDesign, in its order, and get the fixed captions where given. showResults fills
 * in the others by name. layOut then shrinks the fitted labels to the tab's width and stacks them;
 * if the column is taller than the tab, it does both again with the scroll bar's width taken off.
 * showNotice and hideResults switch between the notice and the results.
 */
#include "output/ui/statistics_tab.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargin = 8;          // from the box's left and right edges
constexpr int kLargestPoints = 12;  // fitted labels start here
constexpr int kSmallestPoints = 8;  // and shrink no further
constexpr int kGroupGap = 6;        // extra room above a new group of lines

// A Line is fitted and has no gap above it; a Group is fitted and gets extra room above it; a
// Heading is bold, gets room above it and keeps its own font size.
enum Kind { Line, Group, Heading };

struct Design {
    const char *name;
    // The indent counts steps of two average character widths from the left margin.
    int indent;
    Kind kind;
    const char *caption; // fixed captions; the others are filled by each run
};

// Top to bottom: price list, series number, contents, entries, folders, money, gross weight,
// the four metals, the melt value, and the Have, Need, Sell and Sold blocks.
const Design kDesign[] = {
    {"Label27", 0, Line, nullptr},
    {"Label25", 1, Line, nullptr},
    {"Label97", 1, Line, nullptr},
    {"Label46", 0, Group, nullptr},
    {"Label45", 0, Group, nullptr},
    {"Label35", 1, Line, nullptr},
    {"Label36", 1, Line, nullptr},
    {"Label74", 1, Group, nullptr},
    {"Label72", 1, Line, nullptr},
    {"Label76", 1, Line, nullptr},
    {"Label77", 1, Line, nullptr},
    {"Label100", 0, Group, "Total gross Weight:"},
    {"Label101", 1, Line, nullptr},
    {"Label113", 1, Line, "- or -"},
    {"Label102", 1, Line, nullptr},
    {"Label37", 0, Group, nullptr},
    {"Label67", 1, Line, nullptr},
    {"Label105", 1, Line, "Gross weight of silver coins:"},
    {"Label106", 2, Line, nullptr},
    {"Label73", 1, Line, nullptr},
    {"Label64", 0, Group, nullptr},
    {"Label68", 1, Line, nullptr},
    {"Label107", 1, Line, "Gross weight of gold coins:"},
    {"Label108", 2, Line, nullptr},
    {"Label75", 1, Line, nullptr},
    {"Label65", 0, Group, nullptr},
    {"Label69", 1, Line, nullptr},
    {"Label109", 1, Line, "Gross weight of Palladium coins:"},
    {"Label111", 2, Line, nullptr},
    {"Label103", 1, Line, nullptr},
    {"Label66", 0, Group, nullptr},
    {"Label70", 1, Line, nullptr},
    {"Label110", 1, Line, "Gross weight of Platinum coins:"},
    {"Label112", 2, Line, nullptr},
    {"Label104", 1, Line, nullptr},
    {"Label71", 0, Group, nullptr},
    {"Label11", 0, Group, nullptr},
    {"Label22", 1, Line, nullptr},
    {"Label43", 1, Line, nullptr},
    {"Label16", 1, Heading, "Duplicates:"},
    {"Label14", 2, Line, nullptr},
    {"Label15", 2, Line, nullptr},
    {"Label10", 0, Group, nullptr},
    {"Label12", 1, Line, nullptr},
    {"Label13", 1, Line, nullptr},
    {"Label17", 1, Heading, "Duplicates:"},
    {"Label18", 2, Line, nullptr},
    {"Label19", 2, Line, nullptr},
    {"Label20", 0, Group, nullptr},
    {"Label21", 1, Line, nullptr},
    {"Label23", 1, Line, nullptr},
    {"Label31", 1, Heading, "Duplicates:"},
    {"Label32", 2, Line, nullptr},
    {"Label33", 2, Line, nullptr},
    {"Label34", 0, Group, nullptr},
    {"Label42", 1, Line, nullptr},
    {"Label44", 1, Line, nullptr},
    {"Label61", 1, Heading, "Duplicates:"},
    {"Label62", 2, Line, nullptr},
    {"Label63", 2, Line, nullptr},
};

// Translated captions may carry a menu mark ("&Münzen"); a label shows the letter without it.
QString withoutMnemonic(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each '&' is dropped and the character after it is kept, so "Save &As" shows as "Save As"
        // and "&&" as a single '&'; a trailing '&' has nothing after it and stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

void setPoints(QLabel *label, int points)
{
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    // The label is resized after the font change because placement reads its width and height.
    label->adjustSize();
}

} // namespace

StatisticsTab::StatisticsTab(QWidget *parent)
    : QWidget(parent)
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The content is not stretched to the box; placeLabels sets its size.
    ScrollBox1->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("ScrollBox1Contents"));
    for (const Design &design : kDesign) {
        auto *label = new QLabel(m_content);
        label->setObjectName(QString::fromLatin1(design.name));
        label->setTextFormat(Qt::PlainText);
        if (design.caption)
            label->setText(QString::fromLatin1(design.caption));
        if (design.kind == Heading) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        label->adjustSize();
        // The row keeps its label, its indent, whether a gap goes above it and whether its font is
        // fitted.
        m_rows.append({label, design.indent, design.kind != Line, design.kind != Heading});
        // Looked up by name in label() and placeLabels.
        m_labels.insert(label->objectName(), label);
    }
    ScrollBox1->setWidget(m_content);
    ScrollBox1->hide();
    fill->addWidget(ScrollBox1);

    Label49 = new QLabel(this);
    Label49->setObjectName(QStringLiteral("Label49"));
    Label49->setText(QStringLiteral("Calculating..."));
    setPoints(Label49, kLargestPoints);
    Label49->move(kMargin, kMargin);
    Label49->hide();
}

QLabel *StatisticsTab::label(const QString &name) const
{
    // The notice is also found by name, so a result can set its text; any other unknown name gives
    // null and is skipped by showResults.
    return name == Label49->objectName() ? Label49 : m_labels.value(name);
}

QStringList StatisticsTab::labelNames() const
{
    QStringList names;
    for (const Row &row : m_rows)
        names << row.label->objectName();
    return names;
}

void StatisticsTab::showNotice()
{
    ScrollBox1->hide();
    Label49->show();
    Label49->raise();
    // repaint draws the notice at once instead of waiting for a later pass of the event loop.
    Label49->repaint();
}

void StatisticsTab::hideResults()
{
    ScrollBox1->hide();
    Label49->hide();
}

void StatisticsTab::showResults(const QList<StatisticsLabel> &labels)
{
    for (const StatisticsLabel &text : labels) {
        if (QLabel *shown = label(text.name))
            shown->setText(withoutMnemonic(text.text));
    }
    // The notice is resized in case a result changed its text.
    Label49->adjustSize();
    Label49->hide();
    layOut();
    ScrollBox1->show();
}

void StatisticsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // While hidden the results are not laid out on resize; showResults lays them out when it shows
    // them.
    if (ScrollBox1->isVisible())
        layOut();
}

void StatisticsTab::fitFonts(int clientWidth)
{
    // This step must match the one in placeLabels, since both compute the same indent.
    const int step = fontMetrics().averageCharWidth() * 2;
    for (const Row &row : m_rows) {
        if (!row.fitted) {
            row.label->adjustSize(); // sized again once its font is the one it is shown with
            continue;
        }
        int points = kLargestPoints;
        setPoints(row.label, points);
        const int left = kMargin + row.indent * step;
        // For example, with a client width of 300 and an indent of one 14-pixel step, left is 22;
        // a label 290 wide at 12 points gives 22 + 290 > 292, so it is tried at 11 points, and so
        // on down to 8 at the lowest.
        while (left + row.label->width() > clientWidth - kMargin && points > kSmallestPoints)
            setPoints(row.label, --points);
    }
}

int StatisticsTab::placeLabels()
{
    const int step = fontMetrics().averageCharWidth() * 2;
    const QLabel *weight = m_labels.value(QStringLiteral("Label101"));
    const QLabel *orLabel = m_labels.value(QStringLiteral("Label113"));
    int top = kMargin;
    int right = 0;
    for (const Row &row : m_rows) {
        // The first row gets no gap, because top is still at the margin.
        if (row.gap && top > kMargin)
            top += kGroupGap;
        int left = kMargin + row.indent * step;
        // "- or -" stands centred under the weight in grams.
        if (row.label == orLabel)
            left = weight->x() + (weight->width() - orLabel->width()) / 2;
        row.label->move(left, top);
        top += row.label->height();
        right = std::max(right, left + row.label->width());
    }
    // The content is made as wide as the furthest right edge plus a margin and as tall as the
    // stacked rows plus a margin.
    m_content->resize(right + kMargin, top + kMargin);
    return top + kMargin;
}

void StatisticsTab::layOut()
{
    // The box fills the tab; it is measured by the tab, as the box itself is not laid out
    // while hidden. The vertical scroll bar takes its width only when the labels need it.
    const int fullWidth = width();
    fitFonts(fullWidth);
    // A column taller than the tab brings up the vertical scroll bar, so the fonts are fitted
    // again to the narrower width and the labels placed once more; this second pass happens only
    // once.
    if (placeLabels() > height()) {
        fitFonts(fullWidth - ScrollBox1->verticalScrollBar()->sizeHint().width());
        placeLabels();
    }
}
