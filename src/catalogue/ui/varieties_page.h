// The varieties page: the selected series' variety pictures, a caption and a description each,
// viewed sorted by caption or edited in the file's order.
#pragma once

#include "collection/varieties_file.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

// What the page asks of the window around it.
struct VarietiesPageHost {
    std::function<QString(const QString &section, const QString &key, const QString &defaultText)> translate;
    std::function<void(const QString &)> showNotice; // the program's message box with its OK
};

class VarietiesPage : public QWidget
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit VarietiesPage(VarietiesPageHost host, QWidget *parent = nullptr);

    // The list's area, and the panel of the picture, the description and the buttons.
    QWidget *VarietyListPanel = nullptr;
    QWidget *VarietyPanel = nullptr;
    QWidget *VarietyImagePanel = nullptr;
    QListWidget *VarietyList = nullptr;
    QLabel *GradeImage = nullptr;
    QTextEdit *VarietyMemo = nullptr;
    QPushButton *BitBtn6 = nullptr;  // Add an image
    QPushButton *BitBtn12 = nullptr; // Remove image

    qint32 CurrentVariety = -1; // id of the entry shown; -1 for an empty list
    bool CurrentVarietyModified = false;
    VarietyJpeg VisibleJpeg;

    // Fills the page from the series' file; every later write goes to that series.
    void LoadVarieties(qint32 seriesNumber);
    // Writes the list and the shown entry; false (the change still pending) when it failed.
    bool SaveVarieties();
    // The user chose an entry: a pending change written, then the entry shown.
    void VarietyListClick();
    void SetupVarieties(bool editing);
    bool LoadVarietyImage();
    void BitBtn6Click();
    void BitBtn12Click();
    void GradeImageClick();
    void VarietyListHidingEditor();
    void applyTexts();

    std::optional<qint32> loadedSeries() const { return m_series; }
    bool editing() const { return m_editing; }
    // The list's items in the list's order.
    QList<VarietyItem> items() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString translate(const char *section, const char *key, const char *english) const;
    void layOutPanel();
    void fillList(const QList<VarietyItem> &items);
    // Selects a row as the program: no handler runs.
    void selectRow(int row);
    int rowOfId(qint32 id) const;
    void showEntry(const QList<VarietyEntry> &entries, qint32 id);
    void showPicture();
    void setDescription(const QString &text);
    void enableControls();

    VarietiesPageHost m_host;
    std::optional<qint32> m_series;
    bool m_editing = false;
    bool m_programChange = false;
    int m_shownRow = -1; // the row the user last chose, put back when its change could not be written
};
