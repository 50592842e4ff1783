#include "catalogue/ui/udf_form.h"

#include "collection/main_data.h"
#include "platform/widgets/tool_window.h"

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

UDFFieldList::UDFFieldList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListBox1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

void UDFFieldList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void UDFFieldList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void UDFFieldList::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int from = currentRow();
    const QModelIndex under = indexAt(event->position().toPoint());
    const int to = under.isValid() ? under.row() : count() - 1;
    // The list is refilled from the designer; the view moves nothing by itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from >= 0)
        emit itemDropped(from, to);
}

TUDFform::TUDFform(MainData &data, const TranslateText &translate, double factor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_data(data)
    , m_designer(data.UDFlist)
{
    setObjectName(QStringLiteral("UDFform"));
    createControls(factor);
    applyTexts(translate);
    fillFieldList(m_designer.fields().isEmpty() ? -1 : 0);
    ListBox2->setCurrentRow(0);
    DeleteCoinBtn->setEnabled(!m_designer.fields().isEmpty());
    ListBox1Click();
    setFixedSize(sizeHint());
    if (owner && windowPositionsKnown())
        move(toolWindowPosition(owner->frameGeometry(), size()));
}

void TUDFform::createControls(double factor)
{
    const auto scaled = [factor](int designed) { return int(designed * factor); };
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox1 = new UDFFieldList(this);
    for (QListWidget *list : {static_cast<QListWidget *>(ListBox1), ListBox2})
        list->setFixedSize(scaled(150), scaled(220));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(kFieldLabelLength);
    LengthEdit = new QSpinBox(this);
    LengthEdit->setObjectName(QStringLiteral("LengthEdit"));
    LengthEdit->setRange(0, kMaxFieldLength);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->installEventFilter(this);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    LabelLabel = new QLabel(this);
    LengthLabel = new QLabel(this);
    OptionsLabel = new QLabel(this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    AddCoinBtn = new QPushButton(this);
    AddCoinBtn->setObjectName(QStringLiteral("AddCoinBtn"));
    DeleteCoinBtn = new QPushButton(this);
    DeleteCoinBtn->setObjectName(QStringLiteral("DeleteCoinBtn"));
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *button : {AddCoinBtn, DeleteCoinBtn, BitBtn1, CancelBtn})
        button->setAutoDefault(false);

    auto *typesTitle = new QLabel(this);
    typesTitle->setObjectName(QStringLiteral("TypesTitle"));
    auto *fieldsTitle = new QLabel(this);
    fieldsTitle->setObjectName(QStringLiteral("FieldsTitle"));

    auto *addDelete = new QVBoxLayout;
    addDelete->addStretch(1);
    addDelete->addWidget(AddCoinBtn);
    addDelete->addWidget(DeleteCoinBtn);
    addDelete->addStretch(1);

    auto *editors = new QVBoxLayout;
    editors->addWidget(Label5);
    editors->addWidget(LabelLabel);
    editors->addWidget(Edit1);
    editors->addWidget(LengthLabel);
    editors->addWidget(LengthEdit);
    editors->addWidget(OptionsLabel);
    editors->addWidget(Memo1, 1);
    editors->addWidget(CheckBox1);
    editors->addStretch(0);
    auto *editorBox = new QWidget(this);
    editorBox->setLayout(editors);
    editorBox->setFixedWidth(scaled(180));
    editors->setContentsMargins(0, 0, 0, 0);

    auto *grid = new QGridLayout;
    grid->addWidget(typesTitle, 0, 0);
    grid->addWidget(fieldsTitle, 0, 2);
    grid->addWidget(ListBox2, 1, 0);
    grid->addLayout(addDelete, 1, 1);
    grid->addWidget(ListBox1, 1, 2);
    grid->addWidget(editorBox, 0, 3, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(CancelBtn);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);
    column->addWidget(StatusBar1);

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ListBox1, &UDFFieldList::itemDropped, this, [this](int from, int to) {
        commitEditors();
        m_designer.move(from, to);
        m_shown = -1;
        fillFieldList(std::clamp(to, 0, int(m_designer.fields().size()) - 1));
        ListBox1Click();
    });
    connect(ListBox2, &QListWidget::itemClicked, this, [this] { ListBox2Click(); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] { ListBox2Click(); });
    connect(AddCoinBtn, &QPushButton::clicked, this, &TUDFform::AddCoinBtnClick);
    connect(DeleteCoinBtn, &QPushButton::clicked, this, &TUDFform::DeleteCoinBtnClick);
    connect(Edit1, &QLineEdit::editingFinished, this, &TUDFform::Edit1Exit);
    connect(LengthEdit, &QSpinBox::valueChanged, this, &TUDFform::Edit2Exit);
    connect(CheckBox1, &QCheckBox::clicked, this, &TUDFform::CheckBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TUDFform::BitBtn1Click);
    connect(CancelBtn, &QPushButton::clicked, this, &TUDFform::CancelBtnClick);

    Q_UNUSED(typesTitle);
}

void TUDFform::applyTexts(const TranslateText &translate)
{
    setWindowTitle(translate("UDF", "FormLabel", "User defined fields"));
    findChild<QLabel *>(QStringLiteral("TypesTitle"))->setText(translate("UDF", "Field types", "Field types"));
    findChild<QLabel *>(QStringLiteral("FieldsTitle"))->setText(translate("UDF", "Custom Fields", "Custom Fields"));
    LabelLabel->setText(translate("UDF", "Label", "Label"));
    LengthLabel->setText(translate("UDF", "Length", "Length"));
    OptionsLabel->setText(translate("UDF", "Options", "Options"));
    AddCoinBtn->setText(translate("Form", "Add price", "Add"));
    DeleteCoinBtn->setText(translate("Form", "Delete price", "Delete"));
    CancelBtn->setText(translate("Quote", "Cancel", "Cancel"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    CheckBox1->setText(QStringLiteral("Display as top 10 list"));
    for (qint32 type = 0; type < UserFieldType::Count; ++type) {
        const UserFieldTypeInfo &info = userFieldType(type);
        m_typeNames.append(*info.nameKey ? translate("UDF", info.nameKey, info.name) : QString::fromUtf8(info.name));
    }
    ListBox2->addItems(m_typeNames);
}

QString TUDFform::typeName(qint32 type) const
{
    return m_typeNames.value(type < 0 || type >= UserFieldType::Count ? 0 : type);
}

void TUDFform::fillFieldList(int select)
{
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const tUDFfield &field : m_designer.fields())
        ListBox1->addItem(BlankLabel(field.FieldLabel));
    ListBox1->setCurrentRow(select);
}

void TUDFform::commitEditors()
{
    if (m_shown < 0 || m_shown >= m_designer.fields().size())
        return;
    Edit1Exit();
    Memo1Exit();
    Edit2Exit();
}

void TUDFform::ListBox1Click()
{
    // Leaving the editors of the field shown before stores them there.
    if (m_shown != ListBox1->currentRow())
        commitEditors();
    m_shown = -1;
    const int index = ListBox1->currentRow();
    const bool any = index >= 0 && index < m_designer.fields().size();
    for (QWidget *editor : std::initializer_list<QWidget *>{Label5, LabelLabel, Edit1, LengthLabel, LengthEdit,
                                                             OptionsLabel, Memo1, CheckBox1})
        editor->setVisible(false);
    if (!any)
        return;
    const tUDFfield &field = m_designer.fields().at(index);
    const int flags = userFieldType(field.FieldType).flags;
    Label5->setText(typeName(field.FieldType));
    Label5->setVisible(true);
    const bool labelled = field.FieldType != UserFieldType::CoinFacts;
    LabelLabel->setVisible(labelled);
    Edit1->setVisible(labelled);
    Edit1->setText(field.FieldLabel);
    LengthLabel->setVisible(flags & EditsLength);
    LengthEdit->setVisible(flags & EditsLength);
    {
        const QSignalBlocker quiet(LengthEdit);
        LengthEdit->setMaximum(UserFieldDesigner::maxLength(field.FieldType));
        LengthEdit->setValue(field.Length);
    }
    OptionsLabel->setVisible(flags & EditsOptions);
    Memo1->setVisible(flags & EditsOptions);
    Memo1->setPlainText(UserFieldDesigner::optionLines(field.Options).join(QLatin1Char('\n')));
    CheckBox1->setVisible(flags & OffersTop10);
    {
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(field.BitByte & 1);
    }
    m_shown = index;
}

void TUDFform::ListBox2Click()
{
    const int type = ListBox2->currentRow();
    if (type >= 0 && type < UserFieldType::Count)
        StatusBar1->showMessage(QString::fromUtf8(userFieldType(type).help));
}

void TUDFform::AddCoinBtnClick()
{
    const int type = ListBox2->currentRow();
    if (type < 0)
        return;
    commitEditors();
    m_shown = -1;
    const int index = m_designer.add(type);
    fillFieldList(index);
    ListBox1Click();
    if (!Edit1->isHidden()) {
        Edit1->setFocus();
        Edit1->selectAll();
    }
    DeleteCoinBtn->setEnabled(true);
}

void TUDFform::DeleteCoinBtnClick()
{
    const int index = ListBox1->currentRow();
    if (index < 0)
        return;
    m_shown = -1; // the removed field's editors are not stored
    m_designer.remove(index);
    const int left = int(m_designer.fields().size());
    fillFieldList(left == 0 ? -1 : std::min(index, left - 1));
    ListBox1Click();
    DeleteCoinBtn->setEnabled(left > 0);
}

void TUDFform::Edit1Exit()
{
    if (m_shown < 0 || Edit1->isHidden())
        return;
    m_designer.setLabel(m_shown, Edit1->text());
    if (QListWidgetItem *item = ListBox1->item(m_shown))
        item->setText(m_designer.fields().at(m_shown).FieldLabel);
}

void TUDFform::Memo1Exit()
{
    if (m_shown < 0 || Memo1->isHidden())
        return;
    m_designer.setOptionsFromLines(m_shown, Memo1->toPlainText().split(QLatin1Char('\n')));
}

void TUDFform::Edit2Exit()
{
    if (m_shown < 0 || LengthEdit->isHidden())
        return;
    m_designer.setLength(m_shown, LengthEdit->value());
}

void TUDFform::CheckBox1Click()
{
    if (m_shown >= 0)
        m_designer.setTop10(m_shown, CheckBox1->isChecked());
}

void TUDFform::BitBtn1Click()
{
    commitEditors();
    m_designer.apply(m_data);
    accept();
}

void TUDFform::CancelBtnClick()
{
    reject();
}

bool TUDFform::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusOut)
        Memo1Exit();
    return QDialog::eventFilter(watched, event);
}

void TUDFform::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    keepToolWindowOnScreen(*this);
}
