// The controls of the coin editor below the coin grid, laid out, with their texts. The panel
// shows nothing of a coin by itself: the main window fills the controls and reads them back.
// It reports a control being entered or left by the user, as the store step needs.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class BinSymbolPanel;
class QCheckBox;
class QPushButton;
struct tUDFfield;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QTextEdit;

class CoinEditorPanel : public QWidget
{
    Q_OBJECT
public:
    // The notes field is made by the window; the panel places it beside the other fields.
    CoinEditorPanel(QTextEdit *notes, QWidget *parent = nullptr);

    using TranslateText = std::function<QString(const char *section, const char *key, const char *english)>;
    // `paperMoney` titles the comment field for bank notes.
    void applyTexts(const TranslateText &translate, bool paperMoney);
    void setCommentTitle(const TranslateText &translate, bool paperMoney);

    // Every control that shows a field of the coin, in tab order.
    QList<QWidget *> fieldControls() const;

    // Limits of typed text and counts, and a date picker's day without a date.
    static constexpr int kGradedByLength = 10;
    static constexpr int kStoredLength = 20;
    static constexpr int kPriceLength = 9;
    static constexpr int kCommentLength = 25;
    static constexpr int kItemNoLength = 9;
    static constexpr int kMaxCount = 999;

    // Item data of the lists: the grade of a grade-box item, the modifier of a GM-box item, the
    // entry position of a year-and-mint item and whether a coin of it is owned.
    static constexpr int GradeRole = Qt::UserRole;
    static constexpr int ModifierRole = Qt::UserRole + 1;
    static constexpr int EntryRole = Qt::UserRole + 2;
    static constexpr int OwnedRole = Qt::UserRole + 3;

    // Sets a year-and-mint item's owned mark.
    void setOwnedMark(int index, bool owned);
    // Adds a grade-modifier item; a blank modifier reads "<none>".
    void addModifier(const QString &gm);

    // The year-and-mint list's type: the panel's size, made a point smaller at a time, down to
    // 8 points, until its widest item fits beside the owned mark. Runs by itself after the list
    // or the box's width changes; public for whoever needs the size at once.
    void fitDateMintFont();
    static constexpr int kSmallestDateMintPoints = 8;

    QScrollArea *ScrollBox2 = nullptr;
    QComboBox *DateMintBox = nullptr;
    QComboBox *GradeBox = nullptr;
    QComboBox *GMBox = nullptr;
    QSpinBox *HaveEdit = nullptr;
    QSpinBox *NeedEdit = nullptr;
    QSpinBox *SellEdit = nullptr;
    QSpinBox *SoldEdit = nullptr;
    QComboBox *GradedByBox = nullptr;
    QComboBox *StoredBox = nullptr;
    QDateEdit *DatePicker = nullptr;
    QLineEdit *PriceEdit = nullptr;
    QLineEdit *SellPriceEdit = nullptr;
    QCheckBox *BuyBox = nullptr;
    QCheckBox *SellBox = nullptr;
    QLineEdit *CommentEdit = nullptr;
    QCheckBox *ErrorBox = nullptr;
    QCheckBox *User1Box = nullptr;
    QLineEdit *ItemNoEdit = nullptr;
    QTextEdit *NotesMemo = nullptr;
    BinSymbolPanel *binSymbol = nullptr; // the report bin's symbol, between the fields and the notes

    QLabel *DateMintLabel = nullptr;
    QLabel *GradeLabel = nullptr;
    QLabel *GMLabel = nullptr;
    QLabel *HaveLabel = nullptr;
    QLabel *NeedLabel = nullptr;
    QLabel *SellLabel = nullptr;
    QLabel *SoldLabel = nullptr;
    QLabel *GradedByLabel = nullptr;
    QLabel *StoredLabel = nullptr;
    QLabel *DateLabel = nullptr;
    QLabel *CommentLabel = nullptr;
    QLabel *ItemNoLabel = nullptr;
    QLabel *NotesLabel = nullptr;

    QString noneText = QStringLiteral("none"); // the blank modifier's word, translated

    // --- User-defined fields and the enlarged notes. The panel owns the fields' controls and
    // labels: each field of the list gets a cell below the standard fields (none for an empty
    // space), and the cells are placed again whenever the panel's width changes.
    QPushButton *NoteMaxedBtn = nullptr;
    struct UserFieldWidgets {
        qint32 ID = 0;
        qint32 FieldType = 0;
        QLabel *label = nullptr;    // none for check boxes
        QWidget *control = nullptr; // none for an empty space
    };
    // Frees the fields' controls and labels, and makes them for `fields` in their cells;
    // `cellHeight` is the cell's designed height times the screen factor.
    void createUserFields(const std::vector<std::unique_ptr<tUDFfield>> &fields, int cellHeight);
    void clearUserFields();
    const QList<UserFieldWidgets> &userFields() const { return m_userFields; }
    // The fields' cells as last laid out, for whoever checks them.
    QRect userFieldCell(int position) const;
    // The enlarged notes hide every other field; `factor` scales the notes' sizes and type.
    void setNotesMaxed(bool maxed, double factor);
    bool notesMaxed() const { return m_notesMaxed; }
    // --- end of the user-field block

    // The height the panel needs to show the standard fields and the first user field whole
    // (0 without user fields); told again whenever it changes.
    int neededHeight() const { return m_neededHeight; }

signals:
    void neededHeightChanged(int height);
    // Focus moves given by the user; a pop-up or another window taking it is not a move.
    void controlEntered(QWidget *control);
    void controlLeft(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createFields();
    void layoutFields();
    QWidget *makeUserControl(const tUDFfield &field, QWidget *parent);
    void scheduleDateMintFit();

    bool m_dateMintFitPending = false;

    QWidget *m_fields = nullptr;         // the scrolled panel
    QWidget *m_standardFields = nullptr; // the standard fields and the notes
    QList<UserFieldWidgets> m_userFields;
    QList<QRect> m_userCells;
    int m_cellHeight = 58;
    bool m_notesMaxed = false;
    double m_notesFactor = 1.0;
    bool m_layingOut = false;
    int m_neededHeight = 0;
    static constexpr int kRowGap = 8; // between the standard fields and the first row, and below the last
};
