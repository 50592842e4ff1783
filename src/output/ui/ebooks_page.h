// The eBooks page: the book list of the selected series, the PDF viewer and its zoom, page,
// search and print controls.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class MainData;
class PdfViewer;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;
class SeriesNode;

// What the page asks of the window around it.
struct EbooksPageHost {
    std::function<void(const QString &)> showStatus; // the status bar's text; empty clears it
    std::function<void(const QString &)> showNotice; // the program's message box with its OK
    std::function<void()> placeStatusBar;            // SetHelpPos
};

class EbooksPage : public QWidget
{
    Q_OBJECT
public:
    enum Role {
        BookRole = Qt::UserRole + 1, // the book's number in eLibrary
        PageRole,                    // its page for the series, 0 for none
    };

    EbooksPage(MainData &data, EbooksPageHost host, QWidget *parent = nullptr);
    ~EbooksPage() override;

    // Rebuilds the list for a series (nullptr: every book without a page). The viewer stays.
    void SetUpBookList(const SeriesNode *node);
    // Opens the chosen book (loading it unless it is in the viewer) and turns to its page.
    void BookListChange();
    // The page was turned to: the book choice applied, the zoom bar set from the viewer.
    void pageShown();
    // The zoom buttons: 1 the page's width, 2 the whole page.
    void WholePageButtonClick(int zoomMode);
    void ScrollBar1Change(int value);
    // Enter in the page box.
    void eBookPageEditKeyPress();
    void VSPDFViewer1PageChange();
    void PrintEbookButtonClick();
    void SearchButtonClick();
    // The search after the dialog's OK: the history, the status text meanwhile and the notice
    // when nothing was found.
    void runSearch(const QString &text, bool backwards, bool caseSensitive);

    // Draws one item of the book list.
    // The type of an item: 12 points, smaller while the text is wider than `width` less 4
    // pixels, 8 points at the least.
    static int bookListPoints(QFont font, const QString &text, int width);
    static void BookListDrawItem(QPainter &painter, const QRect &rect, const QString &text, bool hasPage,
                                 bool selected);

    QToolButton *PrintEbookButton = nullptr;
    QToolButton *WholePageButton = nullptr;
    QToolButton *PageWideButton = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QComboBox *BookList = nullptr;
    QLineEdit *eBookPageEdit = nullptr;
    QToolButton *SearchButton = nullptr;
    PdfViewer *VSPDFViewer1 = nullptr;

private:
    MainData &m_data;
    EbooksPageHost m_host;
    QMetaObject::Connection m_bookListChanged;
    void attachBookList();
};

// The book list's items: 20 pixels high, drawn by BookListDrawItem.
class BookListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
