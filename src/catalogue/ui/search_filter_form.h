// The Search & Track dialog: criteria on the coins of the selected series and its sub-series,
// one row each (a check box and its editor), the fixed coin fields first and then the
// collection's user fields; the counts of tracked and untracked coins that match follow every
// change, counted in turns of the event loop when the collection is large, as are the lists of
// the graded-by and stored-in boxes, so the window shows at once. OK tracks the
// matching coins; "Clear existing tracks" takes the subtree's tracks away.
#pragma once

#include "catalogue/search_filter.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MainData;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class SeriesNode;

class TSortForm : public QDialog
{
    Q_OBJECT
public:
    using TranslateText = std::function<QString(const char *section, const char *key, const char *english)>;
    // `factor` scales the designed sizes; `SetMainCaption` runs when the dialog changed a
    // coin's track.
    TSortForm(MainData &data, SeriesNode &series, const TranslateText &translate, double factor,
              std::function<void()> SetMainCaption, QWidget *owner = nullptr);
    ~TSortForm() override;

    // The fixed criteria's tags, in their rows' order from the top.
    static const std::array<int, 17> &fixedTags();
    static constexpr int kFirstUserTag = 1000;

    QLabel *Label1 = nullptr; // the title
    QLabel *Label2 = nullptr; // the series' name
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    std::array<QLabel *, 9> CountLabels{}; // Label3 to Label11
    QProgressBar *CountProgress = nullptr; // shown while a count is under way
    QPushButton *ClearButton = nullptr;
    QPushButton *BitBtn2 = nullptr; // OK
    QPushButton *BitBtn1 = nullptr; // Cancel
    QStringList LabelTexts;
    std::vector<std::unique_ptr<tSortUDF>> SortUDFlist;

    // The check box and the editor of the criterion with this tag; nullptr when there is none.
    QCheckBox *criterionBox(int tag) const;
    QWidget *criterionEditor(int tag) const;
    const FilterCounts &counts() const { return m_counts; }

    // Counts (and with Mark or Clear changes the tracks of) the subtree's coins for the current
    // criteria, whole, before returning; a count under way is dropped.
    void ApplyFilter(bool Mark, bool Clear);
    // Counts for the current criteria in turns of the event loop: as much as one turn allows
    // at once, the rest in later turns while the window keeps answering, the counts shown when
    // done. A new change starts the count over.
    void Recount();
    bool counting() const;
    // Whether the graded-by and stored-in lists are still being gathered.
    bool gathering() const { return m_gathering != nullptr; }
    void ShowCriterionEditors();
    void CheckBox1Click();
    void Edit1Change();
    void Edit6Exit(QLineEdit *edit);
    void FormatPhoneCriterion(QLineEdit *edit);
    void BitBtn2Click();
    void BitBtn1Click();
    void ClearButtonClick();
    // The criteria as the editors hold them.
    FilterCriteria readCriteria();

    void done(int result) override;

protected:
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Keys { Any, Digits, Money };
    struct Row {
        int tag = 0;
        QCheckBox *box = nullptr;
        QWidget *editor = nullptr;
        tSortUDF *udf = nullptr; // the user field's row
    };

    void FormCreate(const TranslateText &translate);
    void createFixedRows(const TranslateText &translate, QWidget *content);
    void createUserRows(const TranslateText &translate, QWidget *content);
    QCheckBox *addRow(QWidget *content, int tag, const QString &caption, QWidget *editor, tSortUDF *udf = nullptr);
    QLineEdit *makeEdit(QWidget *content, int maxLength, Keys keys, int widthChars);
    QWidget *makeDatePicker(QWidget *content, int monthsBack);
    QStringList userEditorItems(const tSortUDF &row) const;
    void layoutRows(QWidget *content);
    int countsPanelWidth() const;
    void fitSeriesName();
    void showCounts();
    // One turn of the work left: the count under way, then the gathering of the lists.
    void continueWork();
    void fillTextLists();
    void finishGathering();
    const Row *row(int tag) const;

    MainData &m_data;
    SeriesNode &m_series;
    double m_factor;
    std::function<void()> m_setMainCaption;
    SearchFilter m_filter;
    std::vector<Row> m_rows; // in row order from the top
    QHash<QObject *, Keys> m_keys;
    FilterCounts m_counts;
    QTimer *m_countTimer = nullptr; // the next turn of the work left
    // The graded-by and stored-in lists while they are gathered.
    std::unique_ptr<CoinTextGathering> m_gathering;
    bool m_creating = true;
};
