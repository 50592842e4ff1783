// The Stats tab of the series page: the "Calculating..." notice and the results box with the
// labels of a run, top to bottom, each sized to its text and fitted to the box's width.
#pragma once

#include "output/statistics.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QScrollArea;

class StatisticsTab : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsTab(QWidget *parent = nullptr);

    QScrollArea *ScrollBox1 = nullptr; // the results
    QLabel *Label49 = nullptr;         // the notice shown while a run is under way

    // A label of the results box by its name, or nullptr.
    QLabel *label(const QString &name) const;
    // The names of the results box's labels, top to bottom.
    QStringList labelNames() const;

    // Results hidden, the notice shown and painted at once (the run that follows keeps the
    // event loop busy).
    void showNotice();
    // Neither results nor notice: no series is selected.
    void hideResults();
    // The texts of a finished run placed, the fonts fitted, the results shown.
    void showResults(const QList<StatisticsLabel> &labels);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row {
        QLabel *label;
        int indent;  // steps of the indent
        bool gap;    // a little room above: a new group starts
        bool fitted; // the font is fitted to the box (tag 0); else it keeps its own
    };
    void fitFonts(int clientWidth);
    // Places every label below the one before it; the content's height.
    int placeLabels();
    void layOut();

    QWidget *m_content = nullptr;
    QList<Row> m_rows;
    QHash<QString, QLabel *> m_labels;
};
