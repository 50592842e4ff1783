/*
 * Builds the eBook setup dialog for one series: a scrolling column with one block per library
 * book, showing its PDF name, a reading status, an indicate check and a page box. The pages shown
 * at opening come from ebookPagesOfSeries and are kept in OrgList. OK reads every page box and
 * hands the old and new lists to applyEbookPages, whose answer becomes changedBooks, and it also
 * stores the scroll position. The indicate checks write to MainData at once, whether the dialog
 * ends with OK or Cancel. Every design size goes through scaled, so the dialog follows the Scale1
 * to Scale2 ratio.
 */
#include "output/ui/setup_ebook_form.h"

#include "collection/ebook_library.h"
#include "collection/main_data.h"
#include "collection/series_tree.h"
#include "output/ebooks.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 420;
constexpr int kDesignHeight = 360;
constexpr int kPageBoxWidth = 57;
constexpr int kNamePoints = 14;
constexpr int kSmallestNamePoints = 8;
constexpr int kStatusPoints = 9;
const QColor kActiveBookColour(128, 0, 128); // purple: the book in the viewer
const QColor kBookColour(0, 0, 255);

// Any status other than loaded or missing is reported as an error.
QString statusText(quint8 status)
{
    switch (status) {
    case EbookIndexLoaded: return QStringLiteral("Matching eBook file found");
    case EbookIndexMissing: return QStringLiteral("Matching eBook file NOT found");
    default: return QStringLiteral("Error encountered reading eBook file");
    }
}

// The PDF's name as the dialog shows it: the index's name with the extension ".PDF".
QString pdfName(const tEbook &book)
{
    // completeBaseName drops only the last extension: an index named "coins.v2.idx" is shown as
    // "coins.v2.PDF".
    return QFileInfo(book.FileName).completeBaseName() + QStringLiteral(".PDF");
}

// Leaving a page box that holds 0 empties it.
class PageBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // A box that reads zero on leaving, such as "0" or "000", is cleared, so a zero page looks the
    // same as a book with no page at opening; toInt on an empty box also gives 0 later.
    void focusOutEvent(QFocusEvent *event) override
    {
        if (!text().isEmpty() && text().toInt() == 0)
            clear();
        QLineEdit::focusOutEvent(event);
    }
};

} // namespace

TSetupEbook_Form::TSetupEbook_Form(MainData &data, const SeriesNode &series, int Scale1, int Scale2, QWidget *parent)
    : QDialog(parent)
    , HoldIndicateEBook(data.IndicateEBook)
    , SeriesNumber(series.info.CoinType)
    , m_data(data)
    , m_scale1(std::max(Scale1, 1))
    , m_scale2(std::max(Scale2, 1))
{
    setObjectName(QStringLiteral("SetupEbook_Form"));
    setWindowTitle(QStringLiteral("Edit eBook"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(scaled(kDesignWidth), scaled(kDesignHeight));

    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Edit eBook"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    heading->setFont(headingFont);
    column->addWidget(heading);
    SeriesLabel = new QLabel(series.text, this);
    SeriesLabel->setObjectName(QStringLiteral("SeriesLabel"));
    column->addWidget(SeriesLabel);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(ScrollBox1);
    auto *grid = new QGridLayout(content);
    grid->setHorizontalSpacing(scaled(8));
    grid->setVerticalSpacing(scaled(2));
    column->addWidget(ScrollBox1, 1);

    // OrgList gives one page per library book, in library order; the loop below reads
    // OrgList.at(i) for each book, so it must be at least as long as eLibrary.
    OrgList = ebookPagesOfSeries(data, SeriesNumber);
    // What the name may take: the scroll box less the page box, its label and the spacing.
    const int pageLabelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Page")) + scaled(6);
    // At scale 1, with content margins of 11, a scroll bar 17 wide and a Page label 30 wide, this
    // is 420 - 22 - 17 - 57 - 30 - 3 * 8 - 8 = 262 pixels.
    const int nameRoom = scaled(kDesignWidth) - 2 * column->contentsMargins().left() -
                         ScrollBox1->verticalScrollBar()->sizeHint().width() - scaled(kPageBoxWidth) -
                         pageLabelWidth - 3 * grid->horizontalSpacing() - 8;

    for (qsizetype i = 0; i < qsizetype(data.eLibrary.size()); ++i) {
        const tEbook &book = *data.eLibrary[i];
        // Books are numbered from 1 to match CurrentlyActiveBook and IndicateEBook, where 0 means
        // no book.
        const int number = int(i + 1);
        Block block;
        block.name = new QLabel(pdfName(book), content);
        QFont nameFont(QStringLiteral("Bookman Old Style"));
        // The font steps down one point at a time from 14 until the name fits nameRoom, stopping
        // at 8 points even if the name is still too wide.
        for (int points = kNamePoints;; --points) {
            nameFont.setPointSize(points);
            if (points == kSmallestNamePoints ||
                QFontMetrics(nameFont).horizontalAdvance(block.name->text()) <= nameRoom)
                break;
        }
        block.name->setFont(nameFont);
        QPalette namePalette = block.name->palette();
        namePalette.setColor(QPalette::WindowText, number == data.CurrentlyActiveBook ? kActiveBookColour : kBookColour);
        block.name->setPalette(namePalette);

        block.status = new QLabel(statusText(book.Status), content);
        QFont statusFont = block.status->font();
        statusFont.setPointSize(kStatusPoints);
        block.status->setFont(statusFont);
        QPalette statusPalette = block.status->palette();
        statusPalette.setColor(QPalette::WindowText, Qt::black);
        block.status->setPalette(statusPalette);

        block.indicate = new QCheckBox(QString::number(book.SeriesNumbers.size()) + QStringLiteral(" pages indexed"),
                                       content);
        block.indicate->setChecked(number == data.IndicateEBook);
        // Each lambda captures its own book number, so indicateClicked knows which block's check
        // was clicked.
        connect(block.indicate, &QCheckBox::clicked, this,
                [this, number](bool checked) { indicateClicked(number, checked); });

        block.page = new PageBox(content);
        block.page->setObjectName(QStringLiteral("PageEdit%1").arg(number));
        block.page->setFixedWidth(scaled(kPageBoxWidth));
        block.page->setMaxLength(4);
        // Pasted text too: at most four digits.
        block.page->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), block.page));
        // Only pages above 0 are filled in; a book without a page for this series shows an empty
        // box.
        if (OrgList.at(i) > 0)
            block.page->setText(QString::number(OrgList.at(i)));

        // Each book takes four grid rows. The name spans three columns; the status and the check
        // sit in column 0; the Page label and the box span both of those rows in columns 1 and 2;
        // the fourth row is an empty spacer. Book 3 (i = 2) starts at row 8.
        const int row = int(i) * 4;
        grid->addWidget(block.name, row, 0, 1, 3);
        grid->addWidget(block.status, row + 1, 0);
        grid->addWidget(block.indicate, row + 2, 0);
        grid->addWidget(new QLabel(QStringLiteral("Page"), content), row + 1, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(block.page, row + 1, 2, 2, 1, Qt::AlignVCenter);
        grid->setRowMinimumHeight(row + 3, scaled(8));
        m_blocks.append(block);
    }
    // Column 0 takes any spare width, and the row after the last block takes any spare height, so
    // the blocks stay packed at the top.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(int(data.eLibrary.size()) * 4, 1);
    ScrollBox1->setWidget(content);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSetupEbook_Form::OKButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

int TSetupEbook_Form::scaled(int designed) const
{
    // Multiplying before dividing keeps precision in integer arithmetic; the result is truncated,
    // so at 144/96 a width of 57 becomes 85.
    return designed * m_scale1 / m_scale2;
}

void TSetupEbook_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The scroll range is known once the blocks are laid out.
    QTimer::singleShot(0, this, [this] { ScrollBox1->verticalScrollBar()->setValue(m_data.EbookScrollPos); });
}

void TSetupEbook_Form::indicateClicked(int book, bool checked)
{
    // Every other check is cleared, so at most one book is indicated; the clicked check keeps
    // whatever state the user gave it.
    for (int i = 0; i < m_blocks.size(); ++i) {
        if (i + 1 != book)
            m_blocks[i].indicate->setChecked(false);
    }
    m_data.IndicateEBook = checked ? book : 0; // at once, whatever the dialog's answer
}

void TSetupEbook_Form::OKButtonClick()
{
    QList<qint32> pages;
    pages.reserve(m_blocks.size());
    for (const Block &block : std::as_const(m_blocks))
        pages.append(block.page->text().toInt()); // an empty box reads 0
    // The old and new lists are passed together, both in library order.
    m_changed = applyEbookPages(m_data, SeriesNumber, OrgList, pages);
    // The scroll position is stored only on OK; Cancel leaves EbookScrollPos as it was.
    m_data.EbookScrollPos = ScrollBox1->verticalScrollBar()->value();
    accept();
}
