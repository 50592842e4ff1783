/*
 * Builds the series-properties dialog. Name, shape, measures, face value and grading scale sit in
 * a grid on the left, a panel of two exclusive placement buttons on the right, and OK and Cancel
 * below. The caller sets the mode and fills the controls with prepareEdit or prepareAdd, then
 * shows the dialog. Each showing runs FormShow, which titles the dialog from Tag, shows the
 * placement panel only when adding, centres the dialog and enables OK from the name. Afterwards
 * the caller reads properties() and insideChosen(), while shape changes relabel and hide the
 * measure controls through ComboBox2Change.
 */
#include "catalogue/ui/series_properties_form.h"

#include "platform/widgets/tool_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kNameLength = 50;
constexpr int kMeasure1Length = 6;
constexpr int kMeasure2Length = 4;
} // namespace

TNewFolder_Form::TNewFolder_Form(double factor, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NewFolder_Form"));
    setModal(true);
    // Designed pixel sizes are multiplied by `factor` and truncated: factor 1.25 turns 9 into 11.
    const auto scaled = [factor](int designed) { return int(designed * factor); };

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont heading = Label8->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label8->setFont(heading);

    m_fields = new QWidget(this);
    auto *grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(scaled(8));
    // Each combo box goes into the fields panel with its items and a scaled minimum width.
    // ComboBox3 lowers its own minimum afterwards.
    const auto combo = [this, scaled](const char *name, const QStringList &items) {
        auto *box = new QComboBox(m_fields);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        box->setMinimumWidth(scaled(180));
        return box;
    };
    Edit1 = new QLineEdit(m_fields);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Input is capped at kNameLength characters, and the two measures at kMeasure1Length and
    // kMeasure2Length.
    Edit1->setMaxLength(kNameLength);
    Edit1->setMinimumWidth(scaled(260));
    ComboBox2 = combo("ComboBox2", ShapeItems());
    Edit2 = new QLineEdit(m_fields);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(kMeasure1Length);
    Edit2->setFixedWidth(scaled(60));
    Edit4 = new QLineEdit(m_fields);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(kMeasure2Length);
    Edit4->setFixedWidth(scaled(60));
    ComboBox3 = combo("ComboBox3", SideItems());
    ComboBox3->setMinimumWidth(scaled(60));
    ComboBox1 = combo("ComboBox1", FaceValueItems());
    ComboBox1->setCurrentIndex(-1); // no face value before the first use
    ComboBox4 = combo("ComboBox4", GradeScaleItems());
    MeasureLabel1 = new QLabel(m_fields);
    MeasureLabel1->setObjectName(QStringLiteral("MeasureLabel1"));
    MeasureLabel2 = new QLabel(m_fields);
    MeasureLabel2->setObjectName(QStringLiteral("MeasureLabel2"));

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Name"), m_fields), row, 0);
    // Each row's control spans columns 1 to 3 beside its label in column 0. row++ moves on only
    // after the control is placed.
    grid->addWidget(Edit1, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Shape"), m_fields), row, 0);
    grid->addWidget(ComboBox2, row++, 1, 1, 3);
    grid->addWidget(MeasureLabel1, row, 0);
    auto *measures = new QHBoxLayout;
    measures->addWidget(Edit2);
    measures->addWidget(new QLabel(QStringLiteral("mm"), m_fields));
    measures->addSpacing(scaled(12));
    measures->addWidget(MeasureLabel2);
    measures->addSpacing(scaled(4));
    measures->addWidget(Edit4);
    measures->addWidget(ComboBox3);
    measures->addStretch(1);
    // The measure row holds the first measure with its unit, then the second label, the second
    // measure and the sides box, whose visibility ComboBox2Change sets.
    grid->addLayout(measures, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Face value"), m_fields), row, 0);
    grid->addWidget(ComboBox1, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Grading scale"), m_fields), row, 0);
    grid->addWidget(ComboBox4, row++, 1, 1, 3);

    m_placement = new QWidget(this);
    auto *placement = new QVBoxLayout(m_placement);
    placement->setContentsMargins(scaled(12), 0, 0, 0);
    RzBitBtn1 = new QPushButton(QStringLiteral("Inside current series"), m_placement);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn2 = new QPushButton(QStringLiteral("Below current series"), m_placement);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    // Exclusivity means that once RzBitBtn1 is checked below, exactly one placement stays checked.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton *button : {RzBitBtn1, RzBitBtn2}) {
        button->setCheckable(true);
        // Neither placement button is auto-default, so Enter in a field reaches OKBtn.
        button->setAutoDefault(false);
        button->setMinimumHeight(scaled(36));
        group->addButton(button);
        placement->addWidget(button);
    }
    placement->addStretch(1);
    RzBitBtn1->setChecked(true);

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto *body = new QHBoxLayout;
    body->addWidget(m_fields);
    body->addWidget(m_placement);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(scaled(12), scaled(12), scaled(12), scaled(12));
    outer->setSpacing(scaled(10));
    outer->addWidget(Label8);
    outer->addLayout(body);
    outer->addLayout(buttons);
    // The dialog's size follows the layout's size hint, so hiding the measure controls or the
    // placement panel shrinks it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1, &QLineEdit::textChanged, this, &TNewFolder_Form::Edit1Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TNewFolder_Form::ComboBox2Change);
    // Both measure edits share Edit2Exit, each passing itself.
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { Edit2Exit(Edit2); });
    connect(Edit4, &QLineEdit::editingFinished, this, [this] { Edit2Exit(Edit4); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The texts stay English until a caller passes a translator.
    applyTexts([](const char *, const char *, const char *english) { return QString::fromLatin1(english); });
    // The shape box was filled before its signal was connected, so the labels for the initial
    // shape are set once here.
    ComboBox2Change();
}

void TNewFolder_Form::applyTexts(const TranslateText &translate)
{
    OKBtn->setText(translate("Form", "OK", "OK"));
    CancelBtn->setText(translate("Quote", "Cancel", "Cancel"));
}

void TNewFolder_Form::prepareEdit(const SeriesProperties &properties)
{
    Tag = 0;
    Edit1->setText(properties.name);
    ComboBox2->setCurrentIndex(properties.shape);
    ComboBox3->setCurrentIndex(properties.sidesIndex);
    ComboBox1->setCurrentIndex(properties.faceValue);
    Edit2->setText(properties.measure1);
    Edit4->setText(properties.measure2);
    ComboBox4->setCurrentIndex(properties.gradeScale);
    // setCurrentIndex signals only when the index changes, so the labels are refreshed explicitly
    // when the series has the shape already shown.
    ComboBox2Change();
}

void TNewFolder_Form::prepareAdd(bool belowRoot)
{
    Tag = belowRoot ? 2 : 1;
    Edit1->clear();
    Edit2->clear();
    Edit4->clear();
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    ComboBox4->setCurrentIndex(0);
    // Refreshes the measure labels even when the shape was already item 0.
    ComboBox2Change();
}

SeriesProperties TNewFolder_Form::properties() const
{
    SeriesProperties properties;
    properties.name = Edit1->text().trimmed();
    properties.shape = ComboBox2->currentIndex();
    properties.sidesIndex = ComboBox3->currentIndex();
    // This is -1 when no face value has been chosen yet, and is passed on as is.
    properties.faceValue = ComboBox1->currentIndex();
    properties.measure1 = Edit2->text();
    properties.measure2 = Edit4->text();
    // A grade scale with no selection reads as 0.
    properties.gradeScale = std::max(0, ComboBox4->currentIndex());
    return properties;
}

bool TNewFolder_Form::insideChosen() const
{
    // Mode 2 always counts as inside, whatever the buttons show. Otherwise the first button
    // decides.
    return Tag == 2 || RzBitBtn1->isChecked();
}

void TNewFolder_Form::FormShow()
{
    // Any non-zero Tag is an add.
    const bool adding = Tag != 0;
    Label8->setText(adding ? QStringLiteral("Create new Series") : QStringLiteral("Series properties"));
    setWindowTitle(Label8->text());
    m_placement->setVisible(adding);
    // In mode 2 only the inside placement is possible, so its button is forced on and the other is
    // disabled.
    RzBitBtn2->setEnabled(Tag != 2);
    if (Tag == 2)
        RzBitBtn1->setChecked(true);
    // The size is recomputed first so that the frame geometry used for centring matches the
    // current content.
    adjustSize();
    if (const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        shownOn && windowPositionsKnown()) {
        const QRect area = shownOn->availableGeometry();
        // Centres the frame in the available area: an area 1920 wide starting at 0, with a
        // 600-wide frame, puts the frame at x 660.
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
    Edit1->setFocus(Qt::OtherFocusReason);
    // clear() on a name that is already empty emits no change, so OK's state is set here on each
    // showing.
    Edit1Change();
}

void TNewFolder_Form::Edit1Change()
{
    // A name of spaces only counts as empty, matching the trim in properties().
    OKBtn->setEnabled(!Edit1->text().trimmed().isEmpty());
}

void TNewFolder_Form::ComboBox2Change()
{
    const MeasureLabels labels = measureLabelsFor(ComboBox2->currentIndex());
    MeasureLabel1->setText(labels.first);
    MeasureLabel2->setText(labels.second);
    // The second label stays visible when either the second measure or the sides box is shown,
    // since it labels both.
    MeasureLabel2->setVisible(labels.secondMeasureShown || labels.sidesShown);
    Edit4->setVisible(labels.secondMeasureShown);
    ComboBox3->setVisible(labels.sidesShown);
}

void TNewFolder_Form::Edit2Exit(QLineEdit *box)
{
    // The text is rewritten through normalizedMeasureText when editing finishes, on Enter or on
    // losing focus.
    box->setText(normalizedMeasureText(box->text()));
}

void TNewFolder_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing runs FormShow, so the title, the placement panel and the position follow the
    // Tag set before it.
    FormShow();
}

void TNewFolder_Form::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Each move, FormShow's centring included, is passed on to keepToolWindowOnScreen.
    keepToolWindowOnScreen(*this);
}
