#include "tools/ui/roman_form.h"

#include "collection/main_data.h"
#include "tools/roman_converter.h"
#include "tools/ui/converter_edits.h"
#include "tools/ui/converter_year_grid.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QValidator>

namespace {

// The window as designed; everything is scaled by the screen factor.
constexpr int kPageWidth = 340;
constexpr int kPageHeight = 292;
constexpr int kDatesRowHeight = 24;
constexpr int kNumeralLength = 15;
constexpr int kNumberLength = 6;

// Typed or pasted: lower case becomes capitals, other letters and signs are refused.
class RomanNumeralValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return input.size() <= kNumeralLength && filterRomanNumeral(input) ? Acceptable : Invalid;
    }
};

} // namespace

TRomanForm::TRomanForm(const ConverterHost &host, QWidget *owner)
    : TConverterWindow(host, owner)
{
    setObjectName(QStringLiteral("RomanForm"));
    createWidgets();
    FormCreate();
}

TRomanForm::~TRomanForm()
{
    disconnectParts();
}

void TRomanForm::createWidgets()
{
    setWindowTitle(QStringLiteral("Roman Number Converter"));

    createConverterPages(PageControl1, TabSheet1, TabSheet2);

    // The two edits with their labels above and their ranges below.
    LabeledEdit1Label = new QLabel(QStringLiteral("Roman number"), TabSheet1);
    LabeledEdit1Label->setGeometry(scaled(8), scaled(10), scaled(180), scaled(16));
    LabeledEdit1 = new QLineEdit(TabSheet1);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setGeometry(scaled(8), scaled(28), scaled(180), scaled(24));
    LabeledEdit1->setValidator(new RomanNumeralValidator(LabeledEdit1));
    LabeledEdit2Label = new QLabel(QStringLiteral("Western"), TabSheet1);
    LabeledEdit2Label->setGeometry(scaled(220), scaled(10), scaled(100), scaled(16));
    LabeledEdit2 = new QLineEdit(TabSheet1);
    LabeledEdit2->setObjectName(QStringLiteral("LabeledEdit2"));
    LabeledEdit2->setGeometry(scaled(220), scaled(28), scaled(90), scaled(24));
    LabeledEdit2->setValidator(new DigitsValidator(kNumberLength, LabeledEdit2));
    auto *numeralRange = new QLabel(QStringLiteral("(I-MMMCMXCIX)"), TabSheet1);
    numeralRange->setGeometry(scaled(8), scaled(54), scaled(180), scaled(16));
    auto *numberRange = new QLabel(QStringLiteral("(1-3999)"), TabSheet1);
    numberRange->setGeometry(scaled(220), scaled(54), scaled(100), scaled(16));
    connect(LabeledEdit1, &QLineEdit::textChanged, this, &TRomanForm::LabeledEdit1Change);
    connect(LabeledEdit2, &QLineEdit::textChanged, this, &TRomanForm::LabeledEdit2Change);

    DescLabel = new QLabel(TabSheet1);
    DescLabel->setGeometry(scaled(8), scaled(80), scaled(kPageWidth - 24), scaled(72));
    DescLabel->setAlignment(Qt::AlignCenter);
    DescLabel->setWordWrap(true);

    // The letters' values: I, V, X, L down the left, C, D, M down the right.
    auto *legend = new QFrame(TabSheet1);
    legend->setFrameShape(QFrame::StyledPanel);
    legend->setGeometry(scaled(8), scaled(160), scaled(kPageWidth - 24), scaled(4 * 20 + 12));
    const char *const letters[] = {"I", "V", "X", "L", "C", "D", "M"};
    const char *const values[] = {"= 1", "= 5", "= 10", "= 50", "= 100", "= 500", "= 1000"};
    for (int i = 0; i < 7; ++i) {
        const int left = i < 4 ? 40 : 180;
        const int top = 6 + (i % 4) * 20;
        auto *letter = new QLabel(QString::fromLatin1(letters[i]), legend);
        letter->setGeometry(scaled(left), scaled(top), scaled(24), scaled(18));
        letter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = letter->font();
        bold.setBold(true);
        letter->setFont(bold);
        auto *value = new QLabel(QString::fromLatin1(values[i]), legend);
        value->setGeometry(scaled(left + 30), scaled(top), scaled(80), scaled(18));
    }

    // The dates page.
    DrawGrid1 = new QTableView(TabSheet2);
    m_datesModel = new ConverterDatesModel(
        {QStringLiteral("Roman"), QStringLiteral("Western")},
        [](int column, int year) { return column == 0 ? ToRoman(year) : QString::number(year); }, DateList, this);
    DrawGrid1->setModel(m_datesModel);
    DrawGrid1->setItemDelegate(new YearPictureDelegate({}, DrawGrid1));
    setUpDatesGrid(*DrawGrid1, scaled(kDatesRowHeight));

    BitBtn1 = createOkButton();
    layoutConverterPages(*PageControl1, *DrawGrid1, *BitBtn1, kPageWidth, kPageHeight);
}

void TRomanForm::FormCreate()
{
    openFrame();
    PageControl1->setCurrentIndex(0);
    setWindowTitle(translate("Roman", "Converter", "Roman Number Converter"));
    LabeledEdit1Label->setText(translate("Roman", "Roman number", "Roman number"));
    LabeledEdit2Label->setText(translate("Roman", "Western", "Western"));
    BitBtn1->setText(translate("Form", "OK", "OK"));
    setDatesColumnWidths(*DrawGrid1, {70, 30});
    CollectSeriesYears();
    LabeledEdit2->setFocus();
}

void TRomanForm::showMessage(const QString &message)
{
    // The messages keep the carriage return before a proper form; the label breaks the line there.
    QString shown = message;
    DescLabel->setText(shown.replace(QChar(13), QChar(10)));
}

void TRomanForm::LabeledEdit1Change()
{
    const RomanEditChange change = romanNumeralChanged(LabeledEdit1->text(), windowTranslator());
    {
        const QSignalBlocker detached(LabeledEdit2);
        LabeledEdit2->setText(change.otherEdit);
    }
    showMessage(change.message);
}

void TRomanForm::LabeledEdit2Change()
{
    const RomanEditChange change = romanNumberChanged(LabeledEdit2->text(), windowTranslator());
    showMessage(change.message);
    const QSignalBlocker detached(LabeledEdit1);
    LabeledEdit1->setText(change.otherEdit);
}

Translator TRomanForm::windowTranslator() const
{
    return [this](const QString &section, const QString &key, const QString &english) {
        return translate(section.toLatin1().constData(), key.toLatin1().constData(), english.toLatin1().constData());
    };
}

void TRomanForm::CollectSeriesYears()
{
    collectDatesPage(DateList, m_host.data.CurrPriceList, *m_datesModel, *PageControl1, *DrawGrid1);
}

void TRomanForm::FormActivate()
{
    CollectSeriesYears();
}
