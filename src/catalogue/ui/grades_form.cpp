/*
 * The user grade-scales dialog. A tab bar picks the kind, and a QTableWidget shows it; its
 * headers, corner and cells are all painted by GridDrawCell, and one QLineEdit is laid over the
 * current user cell. The form numbers cells with heading row 0 and column 0, so a grid index is
 * always the form's column or row minus one. Every change of current cell (a click, keys,
 * setCurrentCell or a tab change) ends in GridClick, which hides, reloads and places the editor,
 * while each change of the editor's text goes to both the grid item and m_copy through
 * Edit1Change. The constructor sizes the grid before FormCreate reads its width, and the dialog is
 * then placed over the main window and kept over it and on the screen while moved.
 */
#include "catalogue/ui/grades_form.h"

#include "platform/widgets/tool_window.h"
#include "platform/widgets/window_placement.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <algorithm>

namespace {

constexpr int kDesignedClientWidth = 404; // four columns of 100 and the lines
// Designed sizes are multiplied by the factor and are only raised, never lowered, to make room for
// the font.
constexpr int kDesignedGridHeight = 400;
constexpr int kDesignedRowHeight = 24;
// A point size, so it is not multiplied by the factor.
constexpr int kCellPoints = 12;
constexpr int kTextInset = 2; // a user cell's text starts this far in

// Draws the heading cells of one header: the column headings (horizontal) or the built-in
// titles (vertical). A press only tells which heading was hit: the grid selects nothing.
class GradeHeader : public QHeaderView
{
public:
    // Sections have a fixed size and are never highlighted, since the current cell is shown only
    // by the editor.
    GradeHeader(Qt::Orientation orientation, TGradesForm *form, QWidget *parent)
        : QHeaderView(orientation, parent)
        , m_form(form)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        painter->save();
        // logicalIndex is a grid index, so one is added to get the form's numbering; the other
        // coordinate 0 marks the heading row or column.
        if (orientation() == Qt::Horizontal)
            m_form->GridDrawCell(*painter, rect, logicalIndex + 1, 0);
        else
            m_form->GridDrawCell(*painter, rect, 0, logicalIndex + 1);
        painter->restore();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press past the last section gives -1 and is ignored.
        const int section = logicalIndexAt(event->position().toPoint());
        if (section < 0)
            return;
        // The base class's press handling is not called, so no column or row gets selected; the
        // heading only becomes the form's current cell.
        if (orientation() == Qt::Horizontal)
            m_form->setCurrentCell(section + 1, 0);
        else
            m_form->setCurrentCell(0, section + 1);
    }
    // Moves, releases and double clicks are swallowed too, so nothing is dragged, resized or
    // selected from a header.
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}
    void mouseDoubleClickEvent(QMouseEvent *) override {}

private:
    TGradesForm *m_form;
};

// Every body cell is drawn by GridDrawCell, so no selection highlight or focus frame of the view
// is painted.
class GradeCellDelegate : public QStyledItemDelegate
{
public:
    GradeCellDelegate(TGradesForm *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        m_form->GridDrawCell(*painter, option.rect, index.column() + 1, index.row() + 1);
        painter->restore();
    }

private:
    TGradesForm *m_form;
};

} // namespace

// A factor of zero or less falls back to 1.0.
TGradesForm::TGradesForm(const GradeTitleTable &titles, double factor, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_copy(titles)
    , m_factor(factor > 0 ? factor : 1.0)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("GradesForm"));
    setWindowTitle(QStringLiteral("User defined grading scales"));
    m_cellFont = QFont(QStringLiteral("Arial"));
    // Liberation Sans is the fallback where Arial is not installed.
    m_cellFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    m_cellFont.setPointSize(kCellPoints);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setDrawBase(false);
    TabControl1->addTab(QStringLiteral("Coin grades"));
    TabControl1->addTab(QStringLiteral("Paper money grades"));

    // The tab control's client area, framed, holding the grid.
    auto *page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    page->setFrameShadow(QFrame::Raised);

    // The body has one row and one column fewer than the form's grid, because row 0 and column 0
    // are its headers.
    Grid = new QTableWidget(kGradeGridRows - 1, kGradeGridColumns - 1, page);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeader(new GradeHeader(Qt::Horizontal, this, Grid));
    Grid->setVerticalHeader(new GradeHeader(Qt::Vertical, this, Grid));
    Grid->setItemDelegate(new GradeCellDelegate(this, Grid));
    // The items are never edited by the view: all typing goes into the Edit1 overlay.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of moving between cells.
    Grid->setTabKeyNavigation(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The scroll bar is always shown, so its width can be subtracted again in gridClientWidth.
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid->setFont(m_cellFont);
    for (int row = 0; row < Grid->rowCount(); ++row) {
        for (int column = 0; column < Grid->columnCount(); ++column) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            Grid->setItem(row, column, item);
        }
    }
    // The first button child of the view is taken as its corner button; the filter paints it as
    // heading 0, 0 and keeps its clicks.
    if (auto *corner = Grid->findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    // The editor is a child of the viewport, so visualRect's viewport coordinates can be used as
    // its geometry as they are.
    Edit1 = new QLineEdit(Grid->viewport());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kGradeTitleLength);
    Edit1->setFrame(true); // shows which cell takes the typing, also while it is empty
    Edit1->setFont(m_cellFont);
    Edit1->hide();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *button : {OKBtn, CancelBtn})
        button->setMinimumWidth(scaled(80));

    // The columns have room for the widest heading and title in the cells' font.
    const QFontMetrics plain(m_cellFont);
    QFont bold = m_cellFont;
    bold.setBold(true);
    const QFontMetrics heavy(bold);
    int widest = 0;
    for (int column = 1; column < kGradeGridColumns; ++column)
        widest = std::max(widest, heavy.horizontalAdvance(gradeColumnHeading(column)));
    // Headings are bold, so the built-in titles are measured in the bold font as well.
    for (const auto &kind : DefaultGradeTitles()) {
        for (const QString &title : kind)
            widest = std::max(widest, heavy.horizontalAdvance(title));
    }
    // Each column gets the widest text plus three insets, 6 pixels; for example with factor 1.5
    // the width is 606 unless the columns times (widest + 6) plus 4 is larger.
    const int clientWidth = std::max(scaled(kDesignedClientWidth), kGradeGridColumns * (widest + 3 * kTextInset) + 4);
    // With factor 1 a row is 24 pixels unless the taller of the two fonts' line heights plus 4 is
    // larger.
    const int rowHeight = std::max(scaled(kDesignedRowHeight), std::max(plain.height(), heavy.height()) + 2 * kTextInset);
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    Grid->horizontalHeader()->setFixedHeight(rowHeight);
    const int frame = 2 * Grid->frameWidth();
    // The fixed width is the client width plus frame and scroll bar, the same parts
    // gridClientWidth subtracts; the height holds at least eight rows.
    Grid->setFixedSize(clientWidth + frame + Grid->verticalScrollBar()->sizeHint().width(),
                       std::max(scaled(kDesignedGridHeight), 8 * rowHeight));

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(scaled(6), scaled(6), scaled(6), scaled(6));
    pageLayout->addWidget(Grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
    layout->setSpacing(0);
    layout->addWidget(TabControl1);
    layout->addWidget(page);
    layout->addSpacing(scaled(10));
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // While setCurrentCell moves the grid it sets m_col and m_row and calls GridClick itself,
        // so the signal is ignored; -1 comes when the current index is cleared.
        if (m_moving || row < 0 || column < 0)
            return;
        m_col = column + 1;
        m_row = row + 1;
        GridClick();
    });
    // A click on the cell already current places the editor again.
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        m_col = column + 1;
        m_row = row + 1;
        GridClick();
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    // A scroll moves the cell under the editor, so the editor is placed again.
    connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate reads the grid's fixed width, and placeOver needs the size from adjustSize, hence
    // this order.
    FormCreate();
    adjustSize();
    placeOver(mainWindow);
}

int TGradesForm::scaled(int designed) const
{
    // The product is truncated toward zero.
    return int(designed * m_factor);
}

int TGradesForm::kind() const
{
    // Any tab other than 1, also -1 when none is current, counts as coin grades.
    return TabControl1->currentIndex() == 1 ? 1 : 0;
}

int TGradesForm::gridClientWidth() const
{
    // Recovers clientWidth from the fixed width set in the constructor.
    return Grid->width() - 2 * Grid->frameWidth() - Grid->verticalScrollBar()->sizeHint().width();
}

void TGradesForm::FormCreate()
{
    const int width = gradeColumnWidth(gridClientWidth());
    // The heading column gets the same width as the user columns.
    Grid->verticalHeader()->setFixedWidth(width);
    for (int column = 0; column < Grid->columnCount(); ++column)
        Grid->setColumnWidth(column, width);
    // The first user cell is made current before the texts are filled; the GridClick at the end of
    // TabControl1Change then loads the editor with the filled text.
    setCurrentCell(1, 1);
    TabControl1Change();
}

void TGradesForm::TabControl1Change()
{
    // Grid rows are grade indexes, while title takes the form's column number.
    for (int grade = 0; grade < kGradeCount; ++grade) {
        for (int column = 1; column < kGradeGridColumns; ++column)
            Grid->item(grade, column - 1)->setText(m_copy.title(kind(), column, grade));
    }
    // Column 0 shows the built-in titles of the new kind.
    Grid->verticalHeader()->viewport()->update();
    // The editor gets the current cell's text of the new kind.
    GridClick();
}

void TGradesForm::setCurrentCell(int column, int row)
{
    // Out-of-range numbers are pulled onto the nearest edge cell.
    column = std::clamp(column, 0, kGradeGridColumns - 1);
    row = std::clamp(row, 0, kGradeGridRows - 1);
    m_col = column;
    m_row = row;
    // Only body cells exist in the table, so for a heading cell the table's current cell stays
    // where it was.
    if (column > 0 && row > 0) {
        m_moving = true;
        Grid->setCurrentCell(row - 1, column - 1);
        m_moving = false;
    }
    GridClick();
}

QRect TGradesForm::cellRect(int column, int row) const
{
    // The corner cell 0, 0 matches no branch and gives an empty rectangle; all other rectangles
    // are in global coordinates.
    QRect rect;
    if (column > 0 && row > 0) {
        rect = Grid->visualRect(Grid->model()->index(row - 1, column - 1));
        rect.moveTopLeft(Grid->viewport()->mapToGlobal(rect.topLeft()));
    } else if (row == 0 && column > 0) {
        const QHeaderView *header = Grid->horizontalHeader();
        // Section positions are in the header's viewport coordinates, so they are mapped from that
        // viewport.
        rect = QRect(header->sectionViewportPosition(column - 1), 0, header->sectionSize(column - 1), header->height());
        rect.moveTopLeft(header->viewport()->mapToGlobal(rect.topLeft()));
    } else if (column == 0 && row > 0) {
        const QHeaderView *header = Grid->verticalHeader();
        rect = QRect(0, header->sectionViewportPosition(row - 1), header->width(), header->sectionSize(row - 1));
        rect.moveTopLeft(header->viewport()->mapToGlobal(rect.topLeft()));
    }
    return rect;
}

void TGradesForm::GridClick()
{
    // Hiding the focused editor would pass the focus on, and the grid takes that as a move to
    // the next cell: the grid takes the focus first.
    if (Edit1->hasFocus())
        Grid->setFocus(Qt::OtherFocusReason);
    Edit1->hide();
    // Only user cells get the editor; for a heading cell it stays hidden.
    if (!isUserGradeCell(m_col, m_row))
        return;
    // This setText sends textChanged, so Edit1Change writes the same text back to the item and
    // m_copy.
    Edit1->setText(Grid->item(m_row - 1, m_col - 1)->text());
    placeEditor();
    Edit1->show();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TGradesForm::placeEditor()
{
    if (!isUserGradeCell(m_col, m_row))
        return;
    Edit1->setGeometry(Grid->visualRect(Grid->model()->index(m_row - 1, m_col - 1)));
}

void TGradesForm::Edit1Change()
{
    if (!isUserGradeCell(m_col, m_row))
        return;
    // The item keeps the text shown in the grid, and m_copy keeps the value the caller commits;
    // store takes the grade index, the form row minus one.
    Grid->item(m_row - 1, m_col - 1)->setText(Edit1->text());
    m_copy.store(kind(), m_col, m_row - 1, Edit1->text());
}

void TGradesForm::GridDrawCell(QPainter &painter, const QRect &rect, int column, int row) const
{
    // Used for body cells by the delegate, for headings by GradeHeader and for the corner by
    // eventFilter.
    const QPalette &colours = palette();
    QFont font = m_cellFont;
    painter.setPen(colours.color(QPalette::WindowText));
    // User cells are drawn plain on the base colour, their text left aligned two pixels in.
    if (isUserGradeCell(column, row)) {
        painter.fillRect(rect, colours.color(QPalette::Base));
        painter.setFont(font);
        const QString text = Grid->item(row - 1, column - 1)->text();
        painter.drawText(rect.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    font.setBold(true);
    painter.setFont(font);
    // A raised one-pixel panel on the button brush.
    qDrawShadePanel(&painter, rect, colours, false, 1, &colours.brush(QPalette::Button));
    const QString text = gradeCellText(m_copy, kind(), column, row);
    // Empty or blank heading texts draw nothing over the panel.
    if (!text.trimmed().isEmpty()) {
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(rect, Qt::AlignCenter, text);
    }
}

bool TGradesForm::eventFilter(QObject *watched, QEvent *event)
{
    // The corner is heading cell 0, 0: drawn as the others, and a click on it only hides the editor.
    if (auto *corner = qobject_cast<QAbstractButton *>(watched)) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(corner);
            GridDrawCell(painter, corner->rect(), 0, 0);
            // Returning true skips the button's own painting.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // Swallowing the press keeps the view's select-all of the corner button from running;
            // the release is swallowed too, so no click follows.
            setCurrentCell(0, 0);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TGradesForm::placeOver(QWidget *mainWindow)
{
    // Without a main window, or when windowPositionsKnown is false, the dialog is not moved.
    if (!mainWindow || !windowPositionsKnown())
        return;
    // Frame to frame; the dialog has no frame before it is shown, so it gets one like the window's.
    const QSize size = frameGeometry().size() + (mainWindow->frameGeometry().size() - mainWindow->geometry().size());
    QRect placed(toolWindowPosition(mainWindow->frameGeometry(), size), size);
    // The placed rectangle is kept on the main window's screen.
    if (const QScreen *shownOn = mainWindow->screen())
        placed = keepOnScreen(placed, shownOn->geometry());
    move(placed.topLeft());
}

void TGradesForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    const QScreen *shownOn = screen();
    // Moves before the dialog is shown are not corrected.
    if (!isVisible() || !m_mainWindow || !shownOn || !windowPositionsKnown())
        return;
    const QRect frame = frameGeometry();
    // The frame is first kept over the main window and then on the screen, so the screen wins when
    // both cannot hold.
    const QRect kept = keepOnScreen(keepOnScreen(frame, m_mainWindow->frameGeometry()), shownOn->geometry());
    if (kept != frame)
        move(kept.topLeft());
}
