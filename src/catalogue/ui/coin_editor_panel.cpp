#include "catalogue/ui/coin_editor_panel.h"

#include "catalogue/ui/bin_symbol.h"
#include "catalogue/user_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QAction>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarkSize = 12;
constexpr int kMarkGap = 3; // between the owned mark and a year-and-mint item's text

// The owned and not-owned marks of the year-and-mint list: a ticked and an empty box.
QIcon ownedMark(bool owned)
{
    QPixmap picture(kMarkSize, kMarkSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(QRectF(0.5, 0.5, kMarkSize - 1, kMarkSize - 1));
    if (owned) {
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.drawPolyline(QPolygonF({QPointF(2.5, 6), QPointF(5, 9), QPointF(9.5, 2.5)}));
    }
    painter.end();
    return QIcon(picture);
}

QLabel *makeLabel(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QComboBox *makeList(QWidget *parent, const char *name, bool editable, int maxLength = 0)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    if (editable) {
        // New texts join the list through the store step, not on Enter.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setMaxLength(maxLength);
    }
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(4);
    return box;
}

QSpinBox *makeCount(QWidget *parent, const char *name)
{
    auto *count = new QSpinBox(parent);
    count->setObjectName(QString::fromLatin1(name));
    count->setRange(0, CoinEditorPanel::kMaxCount);
    count->setAlignment(Qt::AlignRight);
    return count;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox *makeCheck(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

CoinEditorPanel::CoinEditorPanel(QTextEdit *notes, QWidget *parent)
    : QWidget(parent)
    , NotesMemo(notes)
{
    setObjectName(QStringLiteral("CoinEditorPanel"));
    createFields();
    for (QWidget *control : fieldControls())
        control->installEventFilter(this);

    // The list is filled in one go by the window; one fit after the fill measures each item once.
    QAbstractItemModel *items = DateMintBox->model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &CoinEditorPanel::scheduleDateMintFit);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &CoinEditorPanel::scheduleDateMintFit);
    connect(items, &QAbstractItemModel::modelReset, this, &CoinEditorPanel::scheduleDateMintFit);
    connect(items, &QAbstractItemModel::dataChanged, this, &CoinEditorPanel::scheduleDateMintFit);
}

void CoinEditorPanel::scheduleDateMintFit()
{
    if (m_dateMintFitPending)
        return;
    m_dateMintFitPending = true;
    QMetaObject::invokeMethod(this, &CoinEditorPanel::fitDateMintFont, Qt::QueuedConnection);
}

void CoinEditorPanel::fitDateMintFont()
{
    m_dateMintFitPending = false;
    // Every fit starts again from the panel's size, so a wider box or shorter items grow it back.
    QFont font = DateMintBox->font();
    const qreal start = this->font().pointSizeF();
    font.setPointSizeF(start);

    QString widest;
    int widestWidth = -1;
    const QFontMetrics startMetrics(font);
    for (int i = 0; i < DateMintBox->count(); ++i) {
        const QString text = DateMintBox->itemText(i);
        const int width = startMetrics.horizontalAdvance(text);
        if (width > widestWidth) {
            widestWidth = width;
            widest = text;
        }
    }

    // The item's room: the box's text field less the mark and its gap.
    QStyleOptionComboBox option;
    option.initFrom(DateMintBox);
    const QRect field = DateMintBox->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, DateMintBox);
    const int room = field.width() - DateMintBox->iconSize().width() - kMarkGap;
    qreal points = start;
    while (widestWidth >= 0 && points > kSmallestDateMintPoints
           && QFontMetrics(font).horizontalAdvance(widest) > room) {
        points = std::max<qreal>(kSmallestDateMintPoints, points - 1);
        font.setPointSizeF(points);
    }
    if (DateMintBox->font() != font)
        DateMintBox->setFont(font);
}

void CoinEditorPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        scheduleDateMintFit();
}

void CoinEditorPanel::createFields()
{
    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    // The panel's size follows the view here, so the user fields' cells can reach below it.
    ScrollBox2->setWidgetResizable(false);
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fields = new QWidget(ScrollBox2);
    m_fields->setObjectName(QStringLiteral("CoinFields"));
    ScrollBox2->setWidget(m_fields);
    ScrollBox2->viewport()->installEventFilter(this);
    m_standardFields = new QWidget(m_fields);
    m_standardFields->setObjectName(QStringLiteral("StandardFields"));
    auto *gridHolder = new QWidget(m_standardFields);
    gridHolder->setObjectName(QStringLiteral("StandardGrid"));
    QWidget *fields = gridHolder;

    DateMintBox = makeList(fields, "DateMintBox", false);
    QFont bold = DateMintBox->font();
    bold.setBold(true);
    DateMintBox->setFont(bold);
    DateMintBox->setIconSize(QSize(kMarkSize, kMarkSize));
    GradeBox = makeList(fields, "GradeBox", false);
    GMBox = makeList(fields, "GMBox", false);
    HaveEdit = makeCount(fields, "HaveEdit");
    NeedEdit = makeCount(fields, "NeedEdit");
    SellEdit = makeCount(fields, "SellEdit");
    SoldEdit = makeCount(fields, "SoldEdit");
    GradedByBox = makeList(fields, "GradedByBox", true, kGradedByLength);
    StoredBox = makeList(fields, "StoredBox", true, kStoredLength);
    DatePicker = new QDateEdit(fields);
    DatePicker->setObjectName(QStringLiteral("DatePicker"));
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    // Day 0 is the picker's least date and shows as an empty box.
    DatePicker->setDateRange(QDate(1899, 12, 30), QDate(9999, 12, 31));
    DatePicker->setSpecialValueText(QStringLiteral(" "));
    PriceEdit = makeEdit(fields, "PriceEdit", kPriceLength);
    SellPriceEdit = makeEdit(fields, "SellPriceEdit", kPriceLength);
    for (QLineEdit *price : {PriceEdit, SellPriceEdit}) {
        price->setText(QStringLiteral("$0.00"));
        price->setAlignment(Qt::AlignRight);
    }
    BuyBox = makeCheck(fields, "BuyBox");
    SellBox = makeCheck(fields, "SellBox");
    CommentEdit = makeEdit(fields, "CommentEdit", kCommentLength);
    ErrorBox = makeCheck(fields, "ErrorBox");
    User1Box = makeCheck(fields, "User1Box");
    ItemNoEdit = makeEdit(fields, "ItemNoEdit", kItemNoLength);
    ItemNoEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ItemNoEdit));
    ItemNoEdit->setAlignment(Qt::AlignRight);
    // The item number reads like a caption until the box is entered.
    ItemNoEdit->setFrame(false);
    QPalette caption = ItemNoEdit->palette();
    caption.setColor(QPalette::Base, caption.color(QPalette::Button));
    ItemNoEdit->setPalette(caption);

    DateMintLabel = makeLabel(fields, "DateMintLabel", DateMintBox);
    GradeLabel = makeLabel(fields, "GradeLabel", GradeBox);
    GMLabel = makeLabel(fields, "GMLabel", GMBox);
    HaveLabel = makeLabel(fields, "HaveLabel", HaveEdit);
    NeedLabel = makeLabel(fields, "NeedLabel", NeedEdit);
    SellLabel = makeLabel(fields, "SellLabel", SellEdit);
    SoldLabel = makeLabel(fields, "SoldLabel", SoldEdit);
    for (QLabel *count : {HaveLabel, NeedLabel, SellLabel, SoldLabel})
        count->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    GradedByLabel = makeLabel(fields, "GradedByLabel", GradedByBox);
    StoredLabel = makeLabel(fields, "StoredLabel", StoredBox);
    DateLabel = makeLabel(fields, "DateLabel", DatePicker);
    CommentLabel = makeLabel(fields, "CommentLabel", CommentEdit);
    ItemNoLabel = makeLabel(fields, "ItemNoLabel", ItemNoEdit);
    ItemNoLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);

    // Four columns: year and mint over two of them with grade and modifier beside it; the four
    // counts; the grading service, storage place, purchase date and item number; the prices with
    // their locks, the comment, and the mint-error and track marks.
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    grid->addWidget(DateMintLabel, 0, 0, 1, 2);
    grid->addWidget(GradeLabel, 0, 2);
    grid->addWidget(GMLabel, 0, 3);
    grid->addWidget(DateMintBox, 1, 0, 1, 2);
    grid->addWidget(GradeBox, 1, 2);
    grid->addWidget(GMBox, 1, 3);
    grid->addWidget(HaveLabel, 2, 0);
    grid->addWidget(NeedLabel, 2, 1);
    grid->addWidget(SellLabel, 2, 2);
    grid->addWidget(SoldLabel, 2, 3);
    grid->addWidget(HaveEdit, 3, 0);
    grid->addWidget(NeedEdit, 3, 1);
    grid->addWidget(SellEdit, 3, 2);
    grid->addWidget(SoldEdit, 3, 3);
    grid->addWidget(GradedByLabel, 4, 0);
    grid->addWidget(StoredLabel, 4, 1);
    grid->addWidget(DateLabel, 4, 2);
    grid->addWidget(ItemNoLabel, 4, 3);
    grid->addWidget(GradedByBox, 5, 0);
    grid->addWidget(StoredBox, 5, 1);
    grid->addWidget(DatePicker, 5, 2);
    grid->addWidget(ItemNoEdit, 5, 3);
    grid->addWidget(BuyBox, 6, 0);
    grid->addWidget(SellBox, 6, 1);
    grid->addWidget(CommentLabel, 6, 2);
    grid->addWidget(ErrorBox, 6, 3);
    grid->addWidget(PriceEdit, 7, 0);
    grid->addWidget(SellPriceEdit, 7, 1);
    grid->addWidget(CommentEdit, 7, 2);
    grid->addWidget(User1Box, 7, 3);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    // Spare height goes above each row of titles, whose texts sit on their boxes, so the fields
    // spread over the whole panel instead of leaving a band below them.
    for (int labelRow = 0; labelRow < 8; labelRow += 2)
        grid->setRowStretch(labelRow, 1);
    for (QLabel *title : {DateMintLabel, GradeLabel, GMLabel, GradedByLabel, StoredLabel, DateLabel, CommentLabel})
        title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    for (QWidget *check : {static_cast<QWidget *>(BuyBox), static_cast<QWidget *>(SellBox), static_cast<QWidget *>(ErrorBox)})
        grid->setAlignment(check, Qt::AlignBottom);

    auto *notesColumn = new QVBoxLayout;
    notesColumn->setContentsMargins(0, 2, 4, 2);
    notesColumn->setSpacing(1);
    NotesLabel = makeLabel(m_standardFields, "NotesLabel", NotesMemo);
    NoteMaxedBtn = new QPushButton(m_standardFields);
    NoteMaxedBtn->setObjectName(QStringLiteral("NoteMaxedBtn"));
    NoteMaxedBtn->setFocusPolicy(Qt::NoFocus);
    NoteMaxedBtn->setIcon(QIcon::fromTheme(QStringLiteral("view-fullscreen"),
                                           style()->standardIcon(QStyle::SP_TitleBarMaxButton)));
    NoteMaxedBtn->setFixedSize(18, 18);
    NoteMaxedBtn->setFlat(true);
    NotesMemo->setParent(m_standardFields);
    NotesMemo->setAcceptRichText(false);
    auto *notesTitle = new QHBoxLayout;
    notesTitle->setSpacing(2);
    notesTitle->addWidget(NoteMaxedBtn);
    notesTitle->addWidget(NotesLabel, 1);
    notesColumn->addLayout(notesTitle);
    notesColumn->addWidget(NotesMemo, 1);
    notesColumn->addStretch(0);

    auto *standardRow = new QHBoxLayout(m_standardFields);
    standardRow->setContentsMargins(0, 0, 0, 0);
    standardRow->setSpacing(4);
    standardRow->addWidget(gridHolder, 2);
    binSymbol = new BinSymbolPanel(m_standardFields);
    standardRow->addWidget(binSymbol, 0);
    standardRow->addLayout(notesColumn, 1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ScrollBox2);

    setTabOrder(DateMintBox, GradeBox);
    QWidget *previous = DateMintBox;
    for (QWidget *control : fieldControls()) {
        if (control != DateMintBox)
            setTabOrder(previous, control);
        previous = control;
    }
}

QList<QWidget *> CoinEditorPanel::fieldControls() const
{
    return {DateMintBox, GradeBox,     GMBox,   HaveEdit,    NeedEdit,      SellEdit,
            SoldEdit,    GradedByBox,  StoredBox, DatePicker, ItemNoEdit,   PriceEdit,
            BuyBox,      SellPriceEdit, SellBox, CommentEdit, ErrorBox,     User1Box,
            NotesMemo};
}

void CoinEditorPanel::applyTexts(const TranslateText &translate, bool paperMoney)
{
    const auto form = [&](const char *key, const char *english) { return translate("Form", key, english); };
    const auto hint = [&](const char *key, const char *english) { return translate("Hints", key, english); };
    DateMintLabel->setText(form("YMV", "Year, Mint && Variety"));
    GradeLabel->setText(form("Grade", "Grade"));
    GMLabel->setText(form("GM", "GM"));
    HaveLabel->setText(form("Have", "Have"));
    NeedLabel->setText(form("Need", "Need"));
    SellLabel->setText(form("Sell", "Sell"));
    SoldLabel->setText(form("Sold", "Sold"));
    GradedByLabel->setText(form("Graded by", "Graded by"));
    StoredLabel->setText(form("Stored in", "Stored in"));
    DateLabel->setText(form("Date purchased", "Date purchased"));
    BuyBox->setText(form("Buy price", "Buy price"));
    SellBox->setText(form("Sell price", "Sell price"));
    ErrorBox->setText(form("Mint error", "Mint error"));
    User1Box->setText(form("Track", "Track"));
    NotesLabel->setText(form("Notes", "Notes"));
    ItemNoLabel->setText(QStringLiteral("Item number"));
    setCommentTitle(translate, paperMoney);

    const auto setHint = [](QWidget *control, const QString &text) {
        control->setToolTip(text);
        control->setStatusTip(text);
    };
    setHint(DateMintBox, hint("Date and mint", "Indicate what coin you've got here"));
    setHint(GradeBox, hint("Grade", "The grade of this coin"));
    setHint(GMBox, hint("Modifier", "The grade modifier of this coin"));
    setHint(GradedByBox, hint("Graded by", "The service that graded this coin"));
    setHint(StoredBox, hint("Stored", "Where this coin is kept"));
    setHint(DatePicker, hint("Purchased", "The date this coin was bought"));
    setHint(PriceEdit, hint("Buy price", "The price paid for this coin"));
    setHint(SellPriceEdit, hint("Sell price", "The price asked for this coin"));
    setHint(BuyBox, hint("LockBuy", "Check to lock value at buy price"));
    setHint(SellBox, hint("LockSell", "Check to lock value at sell price"));
    setHint(CommentEdit, hint("Comment", "A short comment or serial number"));
    setHint(ErrorBox, hint("Mint error", "Check when this coin has a mint error"));
    setHint(User1Box, hint("Track", "Check to track this coin"));
    setHint(HaveEdit, hint("Have", "How many of this coin you have"));
    setHint(NeedEdit, hint("Need", "How many of this coin you need"));
    setHint(SellEdit, hint("Sell", "How many of this coin are for sale"));
    setHint(SoldEdit, hint("Sold", "How many of this coin you have sold"));
    noneText = translate("Quote", "None", "none");
    // The blank modifier already listed follows the language too.
    const QSignalBlocker quiet(GMBox);
    for (int i = 0; i < GMBox->count(); ++i) {
        if (GMBox->itemData(i, ModifierRole).toString().trimmed().isEmpty())
            GMBox->setItemText(i, QLatin1Char('<') + noneText + QLatin1Char('>'));
    }
}

void CoinEditorPanel::setCommentTitle(const TranslateText &translate, bool paperMoney)
{
    CommentLabel->setText(paperMoney ? translate("Form", "Serial", "Serial number/Comment")
                                     : translate("Form", "Comment", "Comment"));
}

void CoinEditorPanel::setOwnedMark(int index, bool owned)
{
    static const QIcon ticked = ownedMark(true);
    static const QIcon empty = ownedMark(false);
    DateMintBox->setItemData(index, owned, OwnedRole);
    DateMintBox->setItemIcon(index, owned ? ticked : empty);
}

void CoinEditorPanel::addModifier(const QString &gm)
{
    const QString shown = gm.trimmed().isEmpty() ? QLatin1Char('<') + noneText + QLatin1Char('>') : gm;
    GMBox->addItem(shown);
    GMBox->setItemData(GMBox->count() - 1, gm, ModifierRole);
}

bool CoinEditorPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DateMintBox && event->type() == QEvent::Resize)
        scheduleDateMintFit();
    if (ScrollBox2 && watched == ScrollBox2->viewport() && event->type() == QEvent::Resize)
        layoutFields();
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            auto *control = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::FocusIn)
                emit controlEntered(control);
            else
                emit controlLeft(control);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- User-defined fields and the enlarged notes

namespace {

QLineEdit *makeUserEdit(QWidget *parent, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    // A length of 0 sets no limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QValidator *digitsOnly(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

QWidget *CoinEditorPanel::makeUserControl(const tUDFfield &field, QWidget *parent)
{
    const int length = field.Length;
    switch (field.FieldType) {
    case UserFieldType::HistoryDropDown:
    case UserFieldType::PickList:
    case UserFieldType::TextAndPickList: {
        auto *box = new QComboBox(parent);
        box->setMaxVisibleItems(10);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(4);
        if (field.FieldType != UserFieldType::PickList) {
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            if (length > 0)
                box->lineEdit()->setMaxLength(length);
        }
        if (field.FieldType != UserFieldType::HistoryDropDown)
            box->addItems(UserFieldDesigner::optionLines(field.Options));
        box->setCurrentIndex(-1);
        return box;
    }
    case UserFieldType::CheckBox: {
        auto *check = new QCheckBox(field.FieldLabel, parent);
        QFont font = StoredLabel->font();
        check->setFont(font);
        return check;
    }
    case UserFieldType::DollarAmount: {
        QLineEdit *edit = makeUserEdit(parent, kMoneyFieldLength);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    case UserFieldType::Date: {
        auto *date = new QDateEdit(parent);
        date->setFont(DatePicker->font());
        date->setCalendarPopup(true);
        date->setDisplayFormat(DatePicker->displayFormat());
        date->setDateRange(DatePicker->minimumDate(), DatePicker->maximumDate());
        date->setSpecialValueText(DatePicker->specialValueText());
        return date;
    }
    case UserFieldType::Number: {
        if (length >= 1 && length <= kNumberUpDownLength) {
            auto *spin = new QSpinBox(parent);
            int top = 1;
            for (int i = 0; i < length; ++i)
                top *= 10;
            spin->setRange(0, top - 1);
            spin->setGroupSeparatorShown(false);
            spin->setAlignment(Qt::AlignRight);
            return spin;
        }
        QLineEdit *edit = makeUserEdit(parent, length);
        edit->setValidator(digitsOnly(edit));
        return edit;
    }
    case UserFieldType::Phone:
        return makeUserEdit(parent, kPhoneFieldLength);
    case UserFieldType::Attachment:
    case UserFieldType::CoinFacts: {
        QLineEdit *edit = makeUserEdit(parent, length);
        const bool facts = field.FieldType == UserFieldType::CoinFacts;
        if (facts)
            edit->setValidator(digitsOnly(edit));
        const QIcon icon = facts ? QIcon::fromTheme(QStringLiteral("internet-web-browser"),
                                                    QIcon::fromTheme(QStringLiteral("go-jump")))
                                 : QIcon::fromTheme(QStringLiteral("document-open"));
        QAction *button = edit->addAction(icon.isNull() ? style()->standardIcon(facts ? QStyle::SP_ArrowRight
                                                                                      : QStyle::SP_DirOpenIcon)
                                                        : icon,
                                          QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("UserFieldButton"));
        return edit;
    }
    case UserFieldType::EmptySpace:
        return nullptr;
    default:
        return makeUserEdit(parent, length);
    }
}

void CoinEditorPanel::clearUserFields()
{
    for (const UserFieldWidgets &made : std::as_const(m_userFields)) {
        delete made.label;
        delete made.control;
    }
    m_userFields.clear();
    m_userCells.clear();
    layoutFields();
}

void CoinEditorPanel::createUserFields(const std::vector<std::unique_ptr<tUDFfield>> &fields, int cellHeight)
{
    clearUserFields();
    m_cellHeight = cellHeight;
    ScrollBox2->verticalScrollBar()->setValue(0);
    const bool enabled = DateMintBox->isEnabled();
    for (const auto &field : fields) {
        UserFieldWidgets made;
        made.ID = field->ID;
        made.FieldType = field->FieldType;
        made.control = makeUserControl(*field, m_fields);
        if (made.control && field->FieldType != UserFieldType::CheckBox) {
            made.label = new QLabel(m_fields);
            made.label->setTextFormat(Qt::PlainText);
            made.label->setText(field->FieldLabel);
            made.label->setFont(StoredLabel->font());
        }
        if (made.control) {
            made.control->setProperty("Tag", field->ID);
            made.control->setEnabled(enabled);
            made.control->installEventFilter(this);
            made.control->setVisible(!m_notesMaxed);
        }
        if (made.label) {
            made.label->setEnabled(enabled);
            made.label->setVisible(!m_notesMaxed);
        }
        m_userFields.append(made);
    }
    layoutFields();
}

QRect CoinEditorPanel::userFieldCell(int position) const
{
    return m_userCells.value(position);
}

void CoinEditorPanel::setNotesMaxed(bool maxed, double factor)
{
    m_notesMaxed = maxed;
    m_notesFactor = factor;
    setUpdatesEnabled(false);
    ScrollBox2->verticalScrollBar()->setValue(0);
    findChild<QWidget *>(QStringLiteral("StandardGrid"))->setVisible(!maxed);
    binSymbol->setVisible(!maxed);
    for (const UserFieldWidgets &made : std::as_const(m_userFields)) {
        if (made.label)
            made.label->setVisible(!maxed);
        if (made.control)
            made.control->setVisible(!maxed);
    }
    QFont font = NotesMemo->font();
    font.setPointSize(std::max(1, int((maxed ? 10 : 8) * factor)));
    NotesMemo->setFont(font);
    if (maxed) {
        NotesMemo->setFixedSize(int(514 * factor), int(154 * factor));
    } else {
        NotesMemo->setMinimumSize(0, 0);
        NotesMemo->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    layoutFields();
    setUpdatesEnabled(true);
}

void CoinEditorPanel::layoutFields()
{
    if (m_layingOut || !m_fields || !m_standardFields)
        return;
    m_layingOut = true;
    const QWidget *view = ScrollBox2->viewport();
    const int width = view->width();
    const int height = view->height();
    const bool cells = !m_userFields.isEmpty() && !m_notesMaxed;

    // With user fields the standard fields keep their natural height and the cells follow;
    // without, they fill the view.
    int standardHeight = height;
    QWidget *grid = findChild<QWidget *>(QStringLiteral("StandardGrid"));
    if (cells) // the notes take the height of the fields beside them
        standardHeight = grid->sizeHint().height();
    else if (m_notesMaxed)
        standardHeight = std::max(height, NotesMemo->height() + NotesLabel->sizeHint().height() + 16);
    m_standardFields->setGeometry(0, 0, width, standardHeight);
    if (QLayout *outer = m_standardFields->layout())
        outer->setGeometry(m_standardFields->rect());
    if (grid->layout())
        grid->layout()->setGeometry(grid->rect());

    int contentHeight = standardHeight;
    int fieldsBottom = 0;
    int firstBottom = 0;
    m_userCells.clear();
    if (cells) {
        UserFieldFrame frame;
        frame.notes = QRect(NotesMemo->mapTo(m_fields, QPoint(0, 0)), NotesMemo->size());
        frame.dateMintLeft = DateMintBox->mapTo(m_fields, QPoint(0, 0)).x();
        frame.clientWidth = width;
        frame.cellHeight = m_cellHeight;
        // The rows keep the graded-by label's step, but one of them starts just below the notes,
        // so no band of a cell's height is left between the standard fields and the first row.
        const int gradedByTop = GradedByLabel->mapTo(m_fields, QPoint(0, 0)).y();
        const int firstBelow = frame.notes.top() + frame.notes.height() + kRowGap;
        const int step = std::max(1, m_cellHeight);
        frame.gradedByTop = firstBelow - (std::max(0, firstBelow - gradedByTop) + step - 1) / step * step;
        const UserFieldCells layout = layoutUserFields(frame, m_userFields.size());
        const int w = layout.cellWidth;
        for (qsizetype i = 0; i < m_userFields.size(); ++i) {
            const QPoint cell = layout.cells.at(i);
            m_userCells.append(QRect(cell, QSize(w, m_cellHeight)));
            const UserFieldWidgets &made = m_userFields.at(i);
            int top = cell.y();
            if (made.label) {
                const int labelHeight = made.label->sizeHint().height();
                made.label->setGeometry(cell.x(), top, std::max(1, w - 8), labelHeight);
                top += labelHeight;
            }
            if (!made.control)
                continue;
            const int controlHeight = made.control->sizeHint().height();
            int controlWidth = std::max(1, w - 8);
            if (made.FieldType == UserFieldType::Date)
                controlWidth = DatePicker->width();
            if (made.FieldType == UserFieldType::CheckBox)
                top = cell.y() + (m_cellHeight - controlHeight) / 2;
            made.control->setGeometry(cell.x(), top, controlWidth, controlHeight);
            fieldsBottom = std::max(fieldsBottom, top + controlHeight);
            if (i == 0)
                firstBottom = top + controlHeight;
        }
        // The range ends below the lowest control, not below its cell's spare height: the
        // scroll bar shows only while a control is out of sight.
        contentHeight = std::max(standardHeight, fieldsBottom + kRowGap);
    }
    m_fields->resize(width, std::max(contentHeight, height));
    m_layingOut = false;
    // The height the panel needs to show the standard fields and its first user field whole.
    const int needed = firstBottom > 0 ? firstBottom + kRowGap + (ScrollBox2->height() - height) : 0;
    if (needed != m_neededHeight) {
        m_neededHeight = needed;
        emit neededHeightChanged(needed);
    }
}
