#include "tools/ui/converter_arabic_form.h"

#include "collection/main_data.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/converter_year_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

namespace {

constexpr int kPageWidth = 560; // four columns of year pictures on the dates page
constexpr int kDatesRowHeight = 45;
constexpr int kOptionsLeft = 312; // right of the keypad

// DrawGrid1DrawCell: the three era columns the year's glyphs stretched over the cell, the A.D.
// column its text.
class ArabicDatesDelegate : public QStyledItemDelegate
{
public:
    ArabicDatesDelegate(const TArabicForm &form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() == kArabicWesternColumn) {
            QStyleOptionViewItem plain = option;
            plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            QStyledItemDelegate::paint(painter, plain, index);
            return;
        }
        painter->fillRect(option.rect, option.palette.base());
        const int year = index.data(ConverterDatesModel::YearRole).toInt();
        const QImage picture = arabicCellPicture(arabicDatesYear(index.column(), year), m_form.alternateStyles());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(option.rect, picture);
        painter->restore();
    }

private:
    const TArabicForm &m_form;
};

} // namespace

QImage arabicCellPicture(int number, bool persian)
{
    QImage picture(kArabicCellWidth, kArabicCellHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const ArabicGlyphPlace &place : arabicCellGlyphs(number, persian))
        painter.drawImage(place.x, 0, letterGlyph(kArabicGlyphList, place.glyph));
    return picture;
}

TArabicForm::TArabicForm(const ConverterHost &host, ArabicState state, QWidget *owner)
    : TKeypadConverterForm(KeypadScript::Arabic, host, owner, OpenLater{})
    , m_state(state)
{
    layoutPages(kPageWidth);

    ArabMode = new QComboBox(TabSheet1);
    ArabMode->setObjectName(QStringLiteral("ArabMode"));
    for (int era = 0; era < kArabEraCount; ++era)
        ArabMode->addItem(QString::fromLatin1(arabEraName(ArabEra(era))));
    ArabMode->setGeometry(scaled(kOptionsLeft), scaled(8), scaled(100), scaled(26));
    // Only the user's choice runs the handler, as the opening sets the era without it.
    connect(ArabMode, &QComboBox::activated, this, [this] { ArabModeChange(); });

    RadioButton1 = new QRadioButton(QStringLiteral("View Arab Script"), TabSheet1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setProperty("Tag", 0);
    RadioButton1->setGeometry(scaled(kOptionsLeft), scaled(46), scaled(kPageWidth - kOptionsLeft - 8), scaled(22));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("View Persian Script"), TabSheet1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setProperty("Tag", 1);
    RadioButton2->setGeometry(scaled(kOptionsLeft), scaled(70), scaled(kPageWidth - kOptionsLeft - 8), scaled(22));
    for (QRadioButton *button : {RadioButton1, RadioButton2})
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButton1Click(button); });

    QAbstractItemDelegate *keypadDelegate = DrawGrid1->itemDelegate();
    DrawGrid1->setItemDelegate(new ArabicDatesDelegate(*this, DrawGrid1));
    delete keypadDelegate;
    DrawGrid1->verticalHeader()->setDefaultSectionSize(scaled(kDatesRowHeight));
    DrawGrid1->horizontalHeader()->setFixedHeight(scaled(kDatesRowHeight));

    FormCreate();
}

void TArabicForm::FormCreate()
{
    openFrame();
    PageControl1->setCurrentIndex(0);
    if (m_state.ArabScript == 1) {
        const QSignalBlocker arab(RadioButton1);
        const QSignalBlocker persian(RadioButton2);
        RadioButton2->setChecked(true);
    }
    setDatesColumnWidths();
    CollectSeriesYears();
    {
        const QSignalBlocker detached(ArabMode);
        ArabMode->setCurrentIndex(qBound(0, m_state.ArabEra, kArabEraCount - 1));
    }
    DrawKeypadGlyphs();
    westernEdit()->setText(QString::number(m_host.data.CurrYear));
    RadioButton1->setText(translate("Arabic", "Script1", "View Arab Script"));
    RadioButton2->setText(translate("Arabic", "Script2", "View Persian Script"));
    setWindowTitle(translate("Arabic", "Caption", "Arabic Date Converter"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
}

ArabEra TArabicForm::era() const
{
    return ArabEra(qBound(0, ArabMode ? ArabMode->currentIndex() : 0, kArabEraCount - 1));
}

bool TArabicForm::alternateStyles() const
{
    return RadioButton2 && RadioButton2->isChecked();
}

int TArabicForm::eraToWestern(int native) const
{
    return ToWesternYear(era(), native);
}

int TArabicForm::westernToEra(int western) const
{
    return FromWesternYear(era(), western);
}

bool TArabicForm::countsAsEra(int number) const
{
    return countsAsEraYear(era(), number);
}

void TArabicForm::ArabModeChange()
{
    m_state.ArabEra = ArabMode->currentIndex();
    LabeledEdit1Change(LabeledEdit2);
}

void TArabicForm::RadioButton1Click(QRadioButton *button)
{
    DrawKeypadGlyphs();
    DrawKeypadDigits();
    m_state.ArabScript = button->property("Tag").toInt();
    if (PageControl1->currentWidget() == TabSheet2)
        DrawGrid1->viewport()->update();
}
