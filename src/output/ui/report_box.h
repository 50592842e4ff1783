// The report list on the reports page: a drop-down of graphs and templates drawn with a
// picture for each kind, and the description tab that shows what the chosen entry gives.
#pragma once

#include "output/report_list.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

// Pictures 0 (graph) and 1 (template) of the small picture list, 16 by 16.
QPixmap reportListPicture(int index);

class ReportBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 24;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class ReportBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ReportBox(QWidget *parent = nullptr);

    // Takes the entries in their list order and selects `selected` without telling anyone.
    void setEntries(std::vector<ReportEntry> entries, int selected);
    const std::vector<ReportEntry> &entries() const { return m_entries; }
    const tReportInfo *currentInfo() const;
    // The graph entries' texts in the new language, in their places until the next filling.
    void retranslate(const Translator &translate);

protected:
    // The wheel does not step through the reports while the list is closed.
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<ReportEntry> m_entries;
};

// The drop-down above the report pages, with the description tab.
class ReportChoice : public QWidget
{
    Q_OBJECT
public:
    explicit ReportChoice(QWidget *parent = nullptr);

    ReportBox *reportBox() const { return m_box; }
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet11 = nullptr; // "Description"
    QPlainTextEdit *DescriptionMemo = nullptr;
    QWidget *Panel8 = nullptr;  // the bottom panel
    QWidget *Panel10 = nullptr; // the controls, centred in Panel8
    // Centres Panel10 in Panel8.
    void Panel8Resize();

    void applyTexts(const Translator &translate);
    // Shows the chosen entry's description and its tab; answers the entry's text, empty when
    // none is chosen.
    QString ReportBoxChange();

signals:
    // The user chose an entry; its text is the report last viewed.
    void reportChosen(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    class QHBoxLayout *panelLayout = nullptr; // Panel10's row of controls
    // Panel10 at the size its controls ask for, Panel8 as high.
    void fitPanel10();

private:
    ReportBox *m_box = nullptr;
};
