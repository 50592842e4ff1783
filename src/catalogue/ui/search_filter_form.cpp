#include "catalogue/ui/search_filter_form.h"

#include "catalogue/user_fields.h"
#include "collection/comma_text.h"
#include "foundation/day_number.h"
#include "collection/main_data.h"
#include "foundation/number_format.h"
#include "collection/series_tree.h"
#include "foundation/clock.h"
#include "platform/widgets/tool_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The designed client area and its parts, before the screen factor.
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 278;
constexpr int kMargin = 8;
constexpr int kScrollTop = 54;
constexpr int kScrollWidth = 316;
constexpr int kPanelWidth = 196;
constexpr int kPanelHeight = 180;
// The caption (LabelTexts) of each count line, Label3 to Label11: tracked, untracked and all
// coins, each followed by how many match and how many do not.
constexpr std::array<int, 9> kCountLineTexts{0, 3, 4, 1, 3, 4, 2, 3, 4};
constexpr int kButtonWidth = 94;
constexpr int kButtonHeight = 28;
constexpr int kRowLeft = 4;
constexpr int kRowTop = 4;
constexpr int kRowStep = 26;
constexpr int kBoxExtra = 23;   // a check box's width beyond its caption
constexpr int kEditorGap = 4;   // between a check box and its editor
constexpr int kPhoneWidth = 98;
constexpr int kNameRoom = 6;    // the series name keeps this much of its label free
// A count takes coins in slices and looks at the clock between them; a turn of the event loop
// ends once it has counted this long.
constexpr std::size_t kCountSlice = 8192;
constexpr qint64 kCountTurnMs = 40;
constexpr int kSmallestNamePoint = 8;

struct FixedRow {
    int tag;
    const char *caption;
};
// Language keys "Tracking": text 1 of each row below
constexpr std::array<FixedRow, 17> kFixedRows{{
    {0, "Minimum year"},
    {1, "Maximum year"},
    {2, "Graded by"},
    {3, "Stored in"},
    {4, "Minimum price"},
    {5, "Maximum price"},
    {15, "Minimum value"},
    {16, "Maximum value"},
    {6, "Minimum grade"},
    {7, "Maximum grade"},
    {8, "Minimum date purchased"},
    {9, "Maximum date purchased"},
    {10, "Minimum have quantity"},
    {11, "Minimum need quantity"},
    {12, "Minimum sell quantity"},
    {13, "Minimum sold quantity"},
    {14, "Mint error status"},
}};

constexpr int kYearLength = 4;
constexpr int kTextListLength = 20;
constexpr int kMoneyLength = 8;
constexpr int kCountLength = 6;
constexpr int kGradeLines = 10;
// A user field of length 0 takes any length of text, as its editor on the coin page does.
constexpr int kNoLimit = 32767;
int typingLimit(int length)
{
    return length > 0 ? length : kNoLimit;
}
// The width of a user field's criterion, in characters.
int shownLength(int length, int least)
{
    return length > 0 ? std::clamp(length, least, kTextListLength) : kTextListLength;
}

QString tidyAmpersands(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace

const std::array<int, 17> &TSortForm::fixedTags()
{
    static const std::array<int, 17> tags = [] {
        std::array<int, 17> t{};
        for (std::size_t i = 0; i < kFixedRows.size(); ++i)
            t[i] = kFixedRows[i].tag;
        return t;
    }();
    return tags;
}

TSortForm::TSortForm(MainData &data, SeriesNode &series, const TranslateText &translate, double factor,
                     std::function<void()> SetMainCaption, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
    , m_data(data)
    , m_series(series)
    , m_factor(factor)
    , m_setMainCaption(std::move(SetMainCaption))
    , m_filter(data)
{
    setObjectName(QStringLiteral("SortForm"));
    FormCreate(translate);
}

TSortForm::~TSortForm() = default;

void TSortForm::FormCreate(const TranslateText &translate)
{
    const auto scaled = [this](int designed) { return int(designed * m_factor); };
    setFixedSize(scaled(kClientWidth), scaled(kClientHeight));

    const QString title = tidyAmpersands(translate("Action", "Filter", "Search && Track"));
    setWindowTitle(title);
    Label1 = new QLabel(title, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 3);
    Label1->setFont(titleFont);
    Label1->setGeometry(scaled(kMargin), scaled(4), scaled(kScrollWidth), scaled(24));

    Label2 = new QLabel(m_series.text, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont nameFont = Label2->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 1);
    Label2->setFont(nameFont);
    Label2->setGeometry(scaled(kMargin), scaled(29), scaled(kScrollWidth), scaled(22));
    fitSeriesName();

    LabelTexts = {translate("Tracking", "Label1", "Coins already being tracked:"),
                  translate("Tracking", "Label2", "Coins not currently being tracked:"),
                  translate("Tracking", "Label3", "Total coins in selected series:"),
                  translate("Tracking", "Label4", "That match this filter:"),
                  translate("Tracking", "Label5", "That don't match this filter:")};

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(scaled(kMargin), scaled(kScrollTop), scaled(kScrollWidth),
                            scaled(kClientHeight - kMargin - kScrollTop));
    ScrollBox1->setWidgetResizable(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollContent"));
    createFixedRows(translate, content);
    createUserRows(translate, content);
    layoutRows(content);
    ScrollBox1->setWidget(content);
    // Tab goes from a row's check box to its editor, then on to the next row.
    QWidget *previous = nullptr;
    for (const Row &r : m_rows) {
        if (previous)
            setTabOrder(previous, r.box);
        setTabOrder(r.box, r.editor);
        previous = r.editor;
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const int panelLeft = kMargin + kScrollWidth + kMargin;
    Panel1->setGeometry(scaled(panelLeft), scaled(kScrollTop), scaled(kPanelWidth), scaled(kPanelHeight));
    auto *counts = new QVBoxLayout(Panel1);
    counts->setContentsMargins(scaled(4), 0, 0, 0);
    counts->setSpacing(0);
    for (std::size_t i = 0; i < CountLabels.size(); ++i) {
        QLabel *label = new QLabel(Panel1);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        // Each group's first line is its total; the two below it are indented.
        if (i % 3 == 0) {
            if (i > 0)
                counts->addSpacing(scaled(6));
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        } else {
            label->setIndent(scaled(12));
        }
        counts->addWidget(label);
        CountLabels[i] = label;
    }
    counts->addStretch(1);
    CountProgress = new QProgressBar(Panel1);
    CountProgress->setObjectName(QStringLiteral("CountProgress"));
    CountProgress->setRange(0, 100);
    CountProgress->setTextVisible(false);
    CountProgress->setMaximumHeight(scaled(8));
    // Its room is kept while hidden, so the counts do not move as a count starts and ends.
    QSizePolicy keepRoom = CountProgress->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    CountProgress->setSizePolicy(keepRoom);
    CountProgress->hide();
    counts->addWidget(CountProgress);
    counts->addSpacing(scaled(4));
    ClearButton = new QPushButton(translate("Tracking", "Clear existing", "Clear existing tracks"), Panel1);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setAutoDefault(false);
    ClearButton->setEnabled(false);
    counts->addWidget(ClearButton);
    // Longer count lines (other languages, large collections) widen the panel and the dialog
    // with it rather than being cut off.
    const int panelWidth = std::max(scaled(kPanelWidth), countsPanelWidth());
    const int extra = panelWidth - scaled(kPanelWidth);
    setFixedSize(scaled(kClientWidth) + extra, scaled(kClientHeight));
    Panel1->resize(panelWidth, Panel1->height());

    BitBtn2 = new QPushButton(translate("Form", "OK", "OK"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(translate("Quote", "Cancel", "Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    const int buttonTop = kClientHeight - kMargin - kButtonHeight;
    BitBtn2->setGeometry(scaled(panelLeft), scaled(buttonTop), scaled(kButtonWidth), scaled(kButtonHeight));
    BitBtn1->setGeometry(scaled(kClientWidth - kMargin - kButtonWidth) + extra, scaled(buttonTop),
                         scaled(kButtonWidth), scaled(kButtonHeight));

    m_countTimer = new QTimer(this);
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(0);
    connect(m_countTimer, &QTimer::timeout, this, &TSortForm::continueWork);
    connect(ClearButton, &QPushButton::clicked, this, &TSortForm::ClearButtonClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TSortForm::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSortForm::BitBtn1Click);

    ShowCriterionEditors();
    if (windowPositionsKnown()) {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect placed(QPoint(0, 0), size());
            placed.moveCenter(screen->geometry().center());
            move(placed.topLeft());
        }
    }
    m_creating = false;
    Recount();
}

QLineEdit *TSortForm::makeEdit(QWidget *content, int maxLength, Keys keys, int widthChars)
{
    auto *edit = new QLineEdit(content);
    edit->setMaxLength(maxLength);
    const QFontMetrics metrics(edit->font());
    edit->setFixedWidth(metrics.averageCharWidth() * widthChars + int(12 * m_factor));
    if (keys != Keys::Any) {
        m_keys.insert(edit, keys);
        edit->installEventFilter(this);
    }
    connect(edit, &QLineEdit::textChanged, this, &TSortForm::Edit1Change);
    return edit;
}

QWidget *TSortForm::makeDatePicker(QWidget *content, int monthsBack)
{
    // As the coin editor's purchase date: a calendar drop-down, day 0 the least date.
    auto *picker = new QDateEdit(content);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    picker->setDateRange(QDate(1899, 12, 30), QDate(9999, 12, 31));
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDate(Clock::today().addMonths(-monthsBack));
    const QFontMetrics metrics(picker->font());
    picker->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00/00/00000")) + int(34 * m_factor));
    connect(picker, &QDateEdit::dateChanged, this, &TSortForm::Edit1Change);
    return picker;
}

void TSortForm::createFixedRows(const TranslateText &translate, QWidget *content)
{
    // Filled once their texts are gathered; looking into one first finishes the gathering.
    const auto textList = [this, content] {
        auto *box = new QComboBox(content);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setMaxLength(kTextListLength);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        const QFontMetrics metrics(box->font());
        box->setFixedWidth(metrics.averageCharWidth() * kTextListLength + int(34 * m_factor));
        connect(box, &QComboBox::editTextChanged, this, &TSortForm::Edit1Change);
        return box;
    };
    const auto dropDown = [this, content](const QStringList &items, int chosen, int lines) {
        auto *box = new QComboBox(content);
        box->addItems(items);
        box->setCurrentIndex(chosen);
        box->setMaxVisibleItems(lines);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setFixedWidth(box->sizeHint().width());
        connect(box, &QComboBox::currentIndexChanged, this, &TSortForm::Edit1Change);
        return box;
    };
    const QStringList mintError{translate("Tracking", "Is checked", "Is checked"),
                                translate("Tracking", "Not checked", "Is not checked")};
    m_gathering = std::make_unique<CoinTextGathering>(QList<QString tCoinInfo::*>{&tCoinInfo::Gradedby, &tCoinInfo::Stored});
    for (const FixedRow &fixed : kFixedRows) {
        QWidget *editor = nullptr;
        switch (fixed.tag) {
        case 0:
        case 1: editor = makeEdit(content, kYearLength, Keys::Digits, kYearLength + 1); break;
        case 2: editor = textList(); break;
        case 3: editor = textList(); break;
        case 4:
        case 5:
        case 15:
        case 16: editor = makeEdit(content, kMoneyLength, Keys::Money, kMoneyLength + 1); break;
        case 6: editor = dropDown(filterGradeTitles(), 0, kGradeLines); break;
        case 7: editor = dropDown(filterGradeTitles(), int(filterGradeTitles().size()) - 1, kGradeLines); break;
        case 8: editor = makeDatePicker(content, 1); break;
        case 9: editor = makeDatePicker(content, 0); break;
        case 14: editor = dropDown(mintError, 0, mintError.size()); break;
        default: editor = makeEdit(content, kCountLength, Keys::Digits, kCountLength + 1); break;
        }
        editor->setObjectName(QStringLiteral("Editor%1").arg(fixed.tag));
        addRow(content, fixed.tag, translate("Tracking", fixed.caption, fixed.caption), editor);
    }
}

QStringList TSortForm::userEditorItems(const tSortUDF &row) const
{
    // The items of the field's own control on the coin page; without one, what it would hold.
    const std::size_t position = std::size_t(row.UDFline);
    if (position < m_data.UDFlist.size()) {
        if (auto *box = qobject_cast<QComboBox *>(m_data.UDFlist[position]->Control)) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            return items;
        }
    }
    if (row.UDFfield.FieldType == UserFieldType::HistoryDropDown) {
        for (const UserFieldHistory &history : FindUDFhistory(m_data))
            if (history.position == row.UDFline)
                return history.items;
        return {};
    }
    return fromCommaText(row.UDFfield.Options);
}

void TSortForm::createUserRows(const TranslateText &translate, QWidget *content)
{
    SortUDFlist = makeSortUDFlist(m_data.UDFlist);
    const QString contains = translate("Tracking", "Contains", "contains");
    const QString minimum = translate("Tracking", "Minimum", "Minimum");
    const QString maximum = translate("Tracking", "Maximum", "Maximum");
    const auto *mintError = qobject_cast<QComboBox *>(criterionEditor(14));
    int tag = kFirstUserTag;
    for (const auto &sort : SortUDFlist) {
        const tUDFfield &field = sort->UDFfield;
        QWidget *editor = nullptr;
        switch (sort->Sorttype) {
        case SortKind::TextContains:
            editor = makeEdit(content, typingLimit(field.Length), Keys::Any, shownLength(field.Length, 4));
            break;
        case SortKind::HistoryContains:
        case SortKind::TextPickContains: {
            auto *box = new QComboBox(content);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->lineEdit()->setMaxLength(typingLimit(field.Length));
            box->addItems(userEditorItems(*sort));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            const QFontMetrics metrics(box->font());
            box->setFixedWidth(metrics.averageCharWidth() * shownLength(field.Length, 4)
                               + int(34 * m_factor));
            connect(box, &QComboBox::editTextChanged, this, &TSortForm::Edit1Change);
            editor = box;
            break;
        }
        case SortKind::PickList:
        case SortKind::CheckBox: {
            auto *box = new QComboBox(content);
            if (sort->Sorttype == SortKind::PickList) {
                box->addItems(userEditorItems(*sort));
                box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                box->setFixedWidth(std::max(box->sizeHint().width(), int(60 * m_factor)));
            } else {
                for (int i = 0; i < mintError->count(); ++i)
                    box->addItem(mintError->itemText(i));
                box->setFixedWidth(mintError->width());
            }
            box->setCurrentIndex(0);
            connect(box, &QComboBox::currentIndexChanged, this, &TSortForm::Edit1Change);
            editor = box;
            break;
        }
        case SortKind::MoneyMin:
        case SortKind::MoneyMax: {
            QLineEdit *edit = makeEdit(content, kMoneyFieldLength, Keys::Money, kMoneyFieldLength + 1);
            edit->setText(QStringLiteral("$0.00"));
            editor = edit;
            break;
        }
        case SortKind::DateMin:
            editor = makeDatePicker(content, 1);
            break;
        case SortKind::DateMax:
            editor = makeDatePicker(content, 0);
            break;
        case SortKind::NumberMin:
        case SortKind::NumberMax:
            editor = makeEdit(content, typingLimit(field.Length), Keys::Digits,
                              (field.Length > 0 ? std::max(field.Length, 4) : kTextListLength) + 1);
            break;
        case SortKind::PhoneContains: {
            QLineEdit *edit = makeEdit(content, kPhoneFieldLength, Keys::Any, 0);
            edit->setFixedWidth(int(kPhoneWidth * m_factor));
            // The reformatted text comes back through textChanged and is counted then.
            disconnect(edit, &QLineEdit::textChanged, this, &TSortForm::Edit1Change);
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { FormatPhoneCriterion(edit); });
            editor = edit;
            break;
        }
        default:
            continue;
        }
        editor->setObjectName(QStringLiteral("Editor%1").arg(tag));
        sort->Control = editor;
        addRow(content, tag, sortUDFCaption(*sort, contains, minimum, maximum), editor, sort.get());
        ++tag;
    }
}

QCheckBox *TSortForm::addRow(QWidget *content, int tag, const QString &caption, QWidget *editor, tSortUDF *udf)
{
    auto *box = new QCheckBox(caption, content);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(tag));
    connect(box, &QCheckBox::toggled, this, &TSortForm::CheckBox1Click);
    m_rows.push_back({tag, box, editor, udf});
    return box;
}

void TSortForm::layoutRows(QWidget *content)
{
    // Rows one step apart; the step leaves room for the tallest editor.
    int step = int(kRowStep * m_factor);
    for (const Row &r : m_rows)
        step = std::max({step, r.editor->sizeHint().height() + 2, r.box->sizeHint().height() + 2});
    const int left = int(kRowLeft * m_factor);
    int top = int(kRowTop * m_factor);
    int right = 0;
    for (const Row &r : m_rows) {
        QString shown = r.box->text();
        shown.replace(QLatin1String("&&"), QLatin1String("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        const int width = std::max(r.box->fontMetrics().horizontalAdvance(shown) + int(kBoxExtra * m_factor),
                                   r.box->sizeHint().width());
        const int boxHeight = r.box->sizeHint().height();
        r.box->setGeometry(left, top + (step - boxHeight) / 2, width, boxHeight);
        const QSize editorSize(r.editor->width(), r.editor->sizeHint().height());
        const int editorLeft = r.box->geometry().right() + 1 + int(kEditorGap * m_factor);
        r.editor->setGeometry(editorLeft, r.box->geometry().center().y() - editorSize.height() / 2 + 1,
                              editorSize.width(), editorSize.height());
        right = std::max(right, editorLeft + editorSize.width());
        top += step;
    }
    // The scroll range ends where the row after the last would begin.
    content->resize(right + int(kRowLeft * m_factor), top);
}

int TSortForm::countsPanelWidth() const
{
    // A count never exceeds the collection's number of coins.
    const qsizetype digits = QString::number(std::max<std::size_t>(m_data.CoinList.size(), 1)).size();
    const QString widestCount(digits, QLatin1Char('0'));
    const int left = Panel1->layout()->contentsMargins().left();
    int width = ClearButton->sizeHint().width();
    for (std::size_t i = 0; i < CountLabels.size(); ++i) {
        const QLabel *label = CountLabels[i];
        const QString text = LabelTexts.value(kCountLineTexts[i]) + QLatin1Char(' ') + widestCount;
        width = std::max(width, std::max(0, label->indent()) + label->fontMetrics().horizontalAdvance(text) + 2);
    }
    return left + width;
}

void TSortForm::fitSeriesName()
{
    QFont font = Label2->font();
    while (QFontMetrics(font).horizontalAdvance(Label2->text()) > Label2->width() - int(kNameRoom * m_factor)
           && font.pointSizeF() > kSmallestNamePoint) {
        font.setPointSizeF(font.pointSizeF() - 1);
        if (font.pointSizeF() < kSmallestNamePoint)
            font.setPointSizeF(kSmallestNamePoint);
    }
    Label2->setFont(font);
}

const TSortForm::Row *TSortForm::row(int tag) const
{
    for (const Row &r : m_rows)
        if (r.tag == tag)
            return &r;
    return nullptr;
}

QCheckBox *TSortForm::criterionBox(int tag) const
{
    const Row *r = row(tag);
    return r ? r->box : nullptr;
}

QWidget *TSortForm::criterionEditor(int tag) const
{
    const Row *r = row(tag);
    return r ? r->editor : nullptr;
}

void TSortForm::ShowCriterionEditors()
{
    for (const Row &r : m_rows)
        r.editor->setVisible(r.box->isChecked());
}

void TSortForm::CheckBox1Click()
{
    ShowCriterionEditors();
    if (!m_creating)
        Recount();
}

void TSortForm::Edit1Change()
{
    if (!m_creating)
        Recount();
}

namespace {

QString editorText(const QWidget *editor)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(editor))
        return edit->text();
    if (const auto *box = qobject_cast<const QComboBox *>(editor))
        return box->currentText();
    return {};
}

qint64 editorDay(const QWidget *editor)
{
    if (const auto *picker = qobject_cast<const QDateEdit *>(editor))
        return dayNumberFromDate(picker->date());
    return 0;
}

int editorChoice(const QWidget *editor)
{
    if (const auto *box = qobject_cast<const QComboBox *>(editor))
        return box->currentIndex();
    return 0;
}

} // namespace

FilterCriteria TSortForm::readCriteria()
{
    FilterCriteria c;
    const auto checked = [this](int tag) { return criterionBox(tag)->isChecked(); };
    const auto text = [this](int tag) { return editorText(criterionEditor(tag)); };
    c.minYear = numberLimit(checked(0), text(0));
    c.maxYear = numberLimit(checked(1), text(1));
    if (checked(2))
        c.gradedBy = text(2).trimmed();
    if (checked(3))
        c.stored = text(3).trimmed();
    c.minPrice = moneyLimit(checked(4), text(4));
    c.maxPrice = moneyLimit(checked(5), text(5));
    c.minValue = moneyLimit(checked(15), text(15));
    c.maxValue = moneyLimit(checked(16), text(16));
    if (checked(6))
        c.minGrade = editorChoice(criterionEditor(6));
    if (checked(7))
        c.maxGrade = editorChoice(criterionEditor(7));
    if (checked(8))
        c.minPurchased = editorDay(criterionEditor(8));
    if (checked(9))
        c.maxPurchased = editorDay(criterionEditor(9));
    c.minHave = numberLimit(checked(10), text(10));
    c.minNeed = numberLimit(checked(11), text(11));
    c.minSell = numberLimit(checked(12), text(12));
    c.minSold = numberLimit(checked(13), text(13));
    if (checked(14))
        c.mintError = editorChoice(criterionEditor(14)) == 0;
    for (const Row &r : m_rows) {
        if (!r.udf)
            continue;
        const UserCriterionInput input{r.box->isChecked(), editorText(r.editor), editorChoice(r.editor),
                                       editorDay(r.editor)};
        if (std::optional<UserCriterion> criterion = userCriterion(*r.udf, input)) {
            r.udf->HoldCurrency = criterion->HoldCurrency;
            r.udf->HoldInteger = criterion->HoldInteger;
            c.user.push_back(std::move(*criterion));
        }
    }
    return c;
}

void TSortForm::ApplyFilter(bool Mark, bool Clear)
{
    // A count of the current criteria, finished or not, serves: only the marks change.
    m_countTimer->stop();
    m_counts = m_filter.ApplyFilter(m_series, readCriteria(), Mark, Clear);
    m_filter.endCount();
    if ((m_counts.newlyTracked || m_counts.cleared) && m_setMainCaption)
        m_setMainCaption();
    ClearButton->setEnabled(m_counts.anyTracked);
    showCounts();
}

void TSortForm::Recount()
{
    m_filter.beginCount(m_series, readCriteria());
    // The counts shown stay greyed while they are not yet those of the current criteria.
    for (QLabel *label : CountLabels)
        label->setEnabled(false);
    m_countTimer->stop();
    continueWork();
}

bool TSortForm::counting() const
{
    return m_filter.counting();
}

void TSortForm::continueWork()
{
    QElapsedTimer turn;
    turn.start();
    const auto timeLeft = [&turn] { return turn.elapsed() < kCountTurnMs; };
    if (m_filter.counting()) {
        bool done = false;
        while (!(done = m_filter.countStep(kCountSlice)) && timeLeft()) {
        }
        if (done) {
            CountProgress->hide();
            m_counts = m_filter.finishedCounts();
            ClearButton->setEnabled(m_counts.anyTracked);
            showCounts();
            for (QLabel *label : CountLabels)
                label->setEnabled(true);
        } else {
            CountProgress->setValue(int(m_filter.countProgress() * 100));
            CountProgress->show();
        }
    }
    if (m_gathering && timeLeft()) {
        bool done = false;
        while (!(done = m_gathering->step(m_data, kCountSlice)) && timeLeft()) {
        }
        if (done)
            fillTextLists();
    }
    if (m_filter.counting() || m_gathering)
        m_countTimer->start();
}

void TSortForm::finishGathering()
{
    if (!m_gathering)
        return;
    while (!m_gathering->step(m_data, m_data.CoinList.size())) {
    }
    fillTextLists();
}

void TSortForm::fillTextLists()
{
    const QList<QStringList> texts = m_gathering->texts();
    m_gathering.reset();
    for (int i = 0; i < 2; ++i) {
        auto *box = qobject_cast<QComboBox *>(criterionEditor(2 + i));
        // What is typed stays as it is, and is no change to count.
        const QString typed = box->currentText();
        const int caret = box->lineEdit()->cursorPosition();
        const QSignalBlocker quiet(box);
        box->addItems(texts.at(i));
        box->setCurrentIndex(-1);
        box->setEditText(typed);
        box->lineEdit()->setCursorPosition(caret);
    }
}

void TSortForm::showCounts()
{
    const std::array<qint64, 9> counts{
        m_counts.tracked(),   m_counts.trackedMatch,   m_counts.trackedMiss,
        m_counts.untracked(), m_counts.untrackedMatch, m_counts.untrackedMiss,
        m_counts.total(),     m_counts.matching(),     m_counts.missing(),
    };
    for (std::size_t i = 0; i < counts.size(); ++i)
        CountLabels[i]->setText(LabelTexts.value(kCountLineTexts[i]) + QLatin1Char(' ') + QString::number(counts[i]));
}

void TSortForm::Edit6Exit(QLineEdit *edit)
{
    const QString shown = moneyEditorText(edit->text());
    if (shown != edit->text())
        edit->setText(shown);
}

void TSortForm::FormatPhoneCriterion(QLineEdit *edit)
{
    const QString formatted = ::FormatPhoneCriterion(edit->text());
    if (formatted != edit->text()) {
        edit->setText(formatted); // the caret goes to the end; the change comes back here
        return;
    }
    Edit1Change();
}

void TSortForm::BitBtn2Click()
{
    ApplyFilter(true, false);
    accept();
}

void TSortForm::BitBtn1Click()
{
    reject();
}

void TSortForm::ClearButtonClick()
{
    ApplyFilter(false, true);
}

void TSortForm::done(int result)
{
    m_countTimer->stop();
    m_filter.endCount();
    m_gathering.reset();
    QDialog::done(result);
}

void TSortForm::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    keepToolWindowOnScreen(*this);
}

bool TSortForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_gathering && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        for (int tag : {2, 3}) {
            auto *box = qobject_cast<QComboBox *>(criterionEditor(tag));
            if (box && (watched == box || watched == box->lineEdit()))
                finishGathering();
        }
    }
    const auto rule = m_keys.constFind(watched);
    if (rule == m_keys.cend())
        return QDialog::eventFilter(watched, event);
    auto *edit = static_cast<QLineEdit *>(watched);
    if (event->type() == QEvent::KeyPress) {
        // Typed characters only: navigation, shortcuts, Enter and Escape keep their meaning,
        // and a paste reaches the editor's reader, which takes any text.
        const auto *key = static_cast<QKeyEvent *>(event);
        QChar typed;
        if (key->key() == Qt::Key_Backspace)
            typed = QChar(8);
        else if (key->text().size() == 1 && key->text().at(0).isPrint()
                 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            typed = key->text().at(0);
        else
            return QDialog::eventFilter(watched, event);
        const bool accepted = *rule == Keys::Digits
            ? digitKeyAccepted(typed)
            : moneyKeyAccepted(edit->text(), edit->cursorPosition(), typed, numberLocale().decimalPoint);
        if (!accepted)
            return true;
    } else if (event->type() == QEvent::FocusOut && *rule == Keys::Money) {
        Edit6Exit(edit);
    }
    return QDialog::eventFilter(watched, event);
}
