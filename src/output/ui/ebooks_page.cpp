/*
 * Builds the eBooks page's toolbar and PDF viewer and keeps them in step with MainData. The book
 * list holds one item per book, with its book number and page in item roles. Choosing an item
 * loads the book only when it differs from MainData's CurrentlyActiveBook, turns to the item's
 * page, and copies the viewer's page into the page box. The zoom bar drives the viewer's zoom,
 * while the fit buttons and pageShown set the bar from the viewer with the bar's signals blocked.
 * Status text, notices and the status bar's placement go through the host's callbacks, and each
 * callback is checked for being set before use.
 */
#include "output/ui/ebooks_page.h"

#include "collection/ebook_library.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/ebooks.h"
#include "output/ui/search_ebook_form.h"
#include "platform/pdf/pdf_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Row height, in pixels, of the open list's items.
constexpr int kItemHeight = 20;
// The book list's type shrinks one point at a time from the larger size to the smaller one until
// the name fits.
constexpr int kLargestPoints = 12;
constexpr int kSmallestPoints = 8;
// The zoom bar's range; its value goes unchanged to the viewer's setZoom.
constexpr int kZoomMin = 30;
constexpr int kZoomMax = 400;
// The page box takes at most four digits, matching the validator's pattern.
constexpr int kPageDigits = 4;
const QColor kGreyText(128, 128, 128);

// The closed list shows its item as the open list draws it.
class BookListBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Draws the frame and arrow with the current text removed, so the style draws no text of its
    // own. The item is then drawn in the edit field through BookListDrawItem, always as
    // unselected.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QString text = option.currentText;
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.setClipRect(field); // a name too long even at 8 points stops at the arrow
        EbooksPage::BookListDrawItem(painter, field, text,
                                     currentData(EbooksPage::PageRole).toInt() > 0, false);
    }
};

// The zoom and search buttons' pictures: the desktop's own when it has them, else drawn here.
enum class ButtonPicture { WholePage, PageWidth, Search };

// A 32 by 32 drawn icon, which QIcon::fromTheme uses only when the desktop theme has no icon of
// that name.
QIcon drawnPicture(ButtonPicture kind)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    switch (kind) {
    case ButtonPicture::WholePage:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 26));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (int y = 8; y <= 24; y += 4)
            p.drawLine(12, y, 20, y);
        break;
    case ButtonPicture::PageWidth:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3, 16, 26));
        p.setPen(QPen(QColor(0, 70, 160), 2));
        p.drawLine(2, 16, 30, 16);
        p.drawLine(2, 16, 6, 12);
        p.drawLine(2, 16, 6, 20);
        p.drawLine(30, 16, 26, 12);
        p.drawLine(30, 16, 26, 20);
        break;
    case ButtonPicture::Search:
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(19, 19, 28, 28);
        break;
    }
    return QIcon(pixmap);
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setAutoRaise(false);
    return button;
}

QToolButton *makePictureButton(QWidget *parent, const char *name, const QString &themeIcon, ButtonPicture fallback,
                               const QString &hint)
{
    QToolButton *button = makeButton(parent, name, hint);
    button->setIcon(QIcon::fromTheme(themeIcon, drawnPicture(fallback)));
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

// The toolbar row lays out its widgets in the order added. The stretch factors, 1 for the zoom bar
// and 3 for the book list, share the spare width between those two.
EbooksPage::EbooksPage(MainData &data, EbooksPageHost host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("EbooksPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("EbookTopPanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    PrintEbookButton = makeButton(panel, "PrintEbookButton", QStringLiteral("Print the current page"));
    PrintEbookButton->setText(QStringLiteral("Print"));
    WholePageButton = makePictureButton(panel, "WholePageButton", QStringLiteral("zoom-fit-best"),
                                        ButtonPicture::WholePage, QStringLiteral("Show the whole page"));
    PageWideButton = makePictureButton(panel, "PageWideButton", QStringLiteral("zoom-fit-width"),
                                       ButtonPicture::PageWidth, QStringLiteral("Zoom to page width"));
    SearchButton = makePictureButton(panel, "SearchButton", QStringLiteral("edit-find"), ButtonPicture::Search,
                                     QStringLiteral("Search"));

    ScrollBar1 = new QScrollBar(Qt::Horizontal, panel);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(kZoomMin, kZoomMax);
    // The bar starts at the least zoom until pageShown or a fit button sets it from the viewer.
    ScrollBar1->setValue(kZoomMin);
    ScrollBar1->setPageStep(10);
    ScrollBar1->setMinimumWidth(90);

    BookList = new BookListBox(panel);
    BookList->setObjectName(QStringLiteral("BookList"));
    BookList->setItemDelegate(new BookListDelegate(BookList));
    BookList->setMinimumWidth(200);
    BookList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    eBookPageEdit = new QLineEdit(panel);
    eBookPageEdit->setObjectName(QStringLiteral("eBookPageEdit"));
    eBookPageEdit->setMaxLength(kPageDigits);
    // An empty box is accepted; Enter on it gives page 0, which turns no page and only rewrites
    // the box from the viewer.
    eBookPageEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), eBookPageEdit));
    // Wide enough for five zeros, one more than the box accepts, plus 12 pixels for the frame.
    eBookPageEdit->setFixedWidth(eBookPageEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);

    row->addWidget(PrintEbookButton);
    row->addWidget(WholePageButton);
    row->addWidget(PageWideButton);
    row->addWidget(new QLabel(QStringLiteral("Zoom"), panel));
    row->addWidget(ScrollBar1, 1);
    row->addWidget(new QLabel(QStringLiteral("Book and page number"), panel));
    row->addWidget(BookList, 3);
    row->addWidget(new QLabel(QStringLiteral("Page"), panel));
    row->addWidget(eBookPageEdit);
    row->addWidget(SearchButton);
    column->addWidget(panel);

    VSPDFViewer1 = new PdfViewer(this);
    VSPDFViewer1->setObjectName(QStringLiteral("VSPDFViewer1"));
    column->addWidget(VSPDFViewer1, 1);

    connect(PrintEbookButton, &QToolButton::clicked, this, &EbooksPage::PrintEbookButtonClick);
    // Both fit buttons share one handler, told apart by the viewer's zoom mode.
    connect(WholePageButton, &QToolButton::clicked, this, [this] { WholePageButtonClick(PdfViewer::WholePage); });
    connect(PageWideButton, &QToolButton::clicked, this, [this] { WholePageButtonClick(PdfViewer::FitWidth); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &EbooksPage::ScrollBar1Change);
    connect(eBookPageEdit, &QLineEdit::returnPressed, this, &EbooksPage::eBookPageEditKeyPress);
    connect(SearchButton, &QToolButton::clicked, this, &EbooksPage::SearchButtonClick);
    connect(VSPDFViewer1, &PdfViewer::pageChange, this, &EbooksPage::VSPDFViewer1PageChange);
    // The list reacts to activated, which Qt emits only for the user's own choice, so refilling
    // the list in SetUpBookList opens no book.
    attachBookList();
}

EbooksPage::~EbooksPage()
{
    VSPDFViewer1->disconnect(this); // its page changes while it goes must not reach freed boxes
}

void EbooksPage::attachBookList()
{
    m_bookListChanged = connect(BookList, &QComboBox::activated, this, [this] { BookListChange(); });
}

void EbooksPage::SetUpBookList(const SeriesNode *node)
{
    const BookListContents contents = ::SetUpBookList(m_data, node ? node->info.CoinType : 0);
    {
        // While the list is refilled and its selection set, it emits no signals, so nothing here
        // reaches BookListChange.
        const QSignalBlocker quiet(BookList);
        BookList->clear();
        for (const BookListItem &item : contents.items) {
            BookList->addItem(item.text);
            const int at = BookList->count() - 1;
            BookList->setItemData(at, item.book, BookRole);
            BookList->setItemData(at, item.page, PageRole);
        }
        BookList->setCurrentIndex(contents.selected);
    }
    // The status bar is placed again after each rebuild, since the list's contents can change the
    // toolbar's layout.
    if (m_host.placeStatusBar)
        m_host.placeStatusBar();
}

void EbooksPage::BookListChange()
{
    // An empty list has nothing to open, and the viewer keeps what it shows.
    if (BookList->count() == 0)
        return;
    // With no item current, the first item is chosen without a signal and used.
    if (BookList->currentIndex() < 0) {
        const QSignalBlocker quiet(BookList);
        BookList->setCurrentIndex(0);
    }
    const int book = BookList->currentData(BookRole).toInt();
    const int page = BookList->currentData(PageRole).toInt();
    // The viewer is reloaded only for another book; another page of the open book just turns the
    // page.
    if (book != m_data.CurrentlyActiveBook) {
        const tEbook *chosen = ebookAt(m_data, book);
        // A book number with no eBook behind it leaves the viewer and MainData as they were.
        if (!chosen)
            return;
        if (!VSPDFViewer1->Load(chosen->PdfFileName)) {
            // The viewer stays empty; choosing the book again tries once more.
            m_data.CurrentlyActiveBook = 0;
            eBookPageEdit->clear();
            if (m_host.showStatus)
                m_host.showStatus(QStringLiteral("The eBook \"%1\" could not be opened.")
                                      .arg(QFileInfo(chosen->PdfFileName).fileName()));
            return;
        }
        // The book is recorded only after a successful load, so a failed load never marks it as
        // open.
        m_data.CurrentlyActiveBook = book;
    }
    VSPDFViewer1->setCurrentPage(page); // a page of 0 or outside the book leaves the page shown
    // The page box is refreshed from the viewer, showing the page actually shown rather than the
    // one asked for.
    VSPDFViewer1PageChange();
}

void EbooksPage::pageShown()
{
    // Reapplies the current choice every time the page is shown. A book already loaded is not
    // loaded again, but the viewer turns back to the item's page.
    BookListChange();
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(VSPDFViewer1->Zoom());
}

void EbooksPage::WholePageButtonClick(int zoomMode)
{
    VSPDFViewer1->setZoomMode(zoomMode);
    const QSignalBlocker quiet(ScrollBar1); // the bar shows the fit's zoom; the fit stays
    ScrollBar1->setValue(VSPDFViewer1->Zoom());
}

void EbooksPage::ScrollBar1Change(int value)
{
    VSPDFViewer1->setZoom(value);
}

void EbooksPage::eBookPageEditKeyPress()
{
    // Text that is empty or zero turns no page. Either way the box is rewritten from the viewer,
    // so an entry the viewer does not accept is replaced by the page it stays on.
    const int page = eBookPageEdit->text().toInt();
    if (page > 0)
        VSPDFViewer1->setCurrentPage(page);
    VSPDFViewer1PageChange();
}

void EbooksPage::VSPDFViewer1PageChange()
{
    const int page = VSPDFViewer1->CurrentPage();
    // A page of 0 or less empties the box.
    eBookPageEdit->setText(page > 0 ? QString::number(page) : QString());
}

void EbooksPage::PrintEbookButtonClick()
{
    QString error;
    // A notice appears only when printing fails with a message; a failure with no message shows
    // nothing.
    if (!VSPDFViewer1->print(window(), &error) && !error.isEmpty() && m_host.showNotice)
        m_host.showNotice(error);
}

void EbooksPage::SearchButtonClick()
{
    // The dialog is modal; cancelling it leaves MainData's search settings as they were.
    TSearchEbookForm form(m_data.SearchEbookHistory, window());
    if (form.exec() != QDialog::Accepted)
        return;
    runSearch(form.text(), form.backwards(), form.caseSensitive());
}

void EbooksPage::runSearch(const QString &text, bool backwards, bool caseSensitive)
{
    if (text.isEmpty())
        return; // nothing to look for, nothing to remember
    // The search settings and history are stored before searching, so they are kept even when
    // nothing is found.
    m_data.SearchEbooktext = text;
    m_data.SearchEbookBackwards = backwards;
    m_data.SearchEbookCase = caseSensitive;
    rememberEbookSearch(m_data.SearchEbookHistory, text);
    if (m_host.showStatus)
        m_host.showStatus(QStringLiteral("Searching eBook for text..."));
    const bool found = VSPDFViewer1->findText(text, caseSensitive, backwards);
    if (!found && m_host.showNotice)
        m_host.showNotice(QStringLiteral("The text you specified was not found."));
    // The status text is cleared after the search, whether or not the text was found.
    if (m_host.showStatus)
        m_host.showStatus(QString());
}

void EbooksPage::BookListDrawItem(QPainter &painter, const QRect &rect, const QString &text, bool hasPage,
                                  bool selected)
{
    painter.save();
    // Selected items are white on blue; the rest are black when the book has a page and grey when
    // it has none.
    painter.fillRect(rect, selected ? QColor(Qt::blue) : QColor(Qt::white));
    painter.setPen(selected ? QColor(Qt::white) : hasPage ? QColor(Qt::black) : kGreyText);
    QFont font = painter.font();
    // The size is chosen for each item from its own text, so items in one list can be drawn at
    // different sizes.
    font.setPointSize(bookListPoints(font, text, rect.width()));
    painter.setFont(font);
    // Two pixels are left clear at each side, which bookListPoints allows for by taking 4 from the
    // width.
    const QRect textRect = rect.adjusted(2, 0, -2, 0);
    // Books with a page are left-aligned, and those without one are right-aligned.
    painter.drawText(textRect, Qt::AlignVCenter | (hasPage ? Qt::AlignLeft : Qt::AlignRight), text);
    painter.restore();
}

int EbooksPage::bookListPoints(QFont font, const QString &text, int width)
{
    // For example, with a width of 100, a text 110 pixels wide at 12 points and 95 wide at 10
    // gives 10. Size 8 is never measured: when 9 is still too wide, the loop ends at 8, whether or
    // not the text fits.
    int points = kLargestPoints;
    for (; points > kSmallestPoints; --points) {
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(text) <= width - 4)
            break;
    }
    return points;
}

void BookListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Items in the open list show the highlight; the closed box always draws its item unselected.
    EbooksPage::BookListDrawItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                                 index.data(EbooksPage::PageRole).toInt() > 0,
                                 option.state.testFlag(QStyle::State_Selected));
}

QSize BookListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the height is fixed; the width comes from the base delegate.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
}
