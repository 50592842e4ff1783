/*
 * Builds a font dialog preset from a selection's format and its displayed font, with family, point
 * size, four style check boxes and a combo of the sixteen basic colours shown as swatches. Every
 * editor change redraws a sample label through showSample, which reads the same widgets as
 * chosenFormat, so the sample matches the returned format except that the sample's size is capped.
 * chosenFormat builds a new QTextCharFormat from the widgets for the caller to merge. The colour
 * list and the translated colour names are paired by index, so both must keep the same order.
 */
#include "catalogue/ui/series_font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLargestPoints = 1638; // what a rich text's half-points can hold

// Fills a 16×12 pixmap with the colour and draws a dark grey frame whose far corner is at (15,
// 11), so the outline stays inside the pixmap and light colours such as white still show an edge.
QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

// Built once, on the first call. Index 0 must stay black, because the constructor, chosenFormat
// and showSample all fall back to index 0 or to black.
const QList<QColor> &SeriesFontDialog::basicColors()
{
    static const QList<QColor> colors = {
        QColor(0, 0, 0),     QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),   QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128),
        QColor(192, 192, 192), QColor(255, 0, 0), QColor(0, 255, 0),   QColor(255, 255, 0),
        QColor(0, 0, 255),   QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255),
    };
    return colors;
}

SeriesFontDialog::SeriesFontDialog(const QTextCharFormat &current, const QFont &shownFont, const Translator &translate,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SeriesFontDialog"));
    // Every caption is looked up in the "Font" section, with its English text as the default.
    const auto text = [&](const char *key, const char *english) {
        return translate(QStringLiteral("Font"), QString::fromLatin1(key), QString::fromLatin1(english));
    };
    setWindowTitle(text("Title", "Font"));

    FontName = new QFontComboBox(this);
    FontName->setCurrentFont(shownFont);
    FontSize = new QSpinBox(this);
    FontSize->setRange(1, kLargestPoints);
    // Rounds the shown font's size to whole points, so 10.5 becomes 11. The floor of 1 covers a
    // pixel-sized font, whose pointSizeF() is -1.
    FontSize->setValue(std::max(1, int(std::lround(shownFont.pointSizeF()))));
    BoldBox = new QCheckBox(text("Bold", "Bold"), this);
    BoldBox->setChecked(shownFont.bold());
    ItalicBox = new QCheckBox(text("Italic", "Italic"), this);
    ItalicBox->setChecked(shownFont.italic());
    UnderlineBox = new QCheckBox(text("Underline", "Underline"), this);
    UnderlineBox->setChecked(shownFont.underline());
    StrikeOutBox = new QCheckBox(text("Strike out", "Strike out"), this);
    StrikeOutBox->setChecked(shownFont.strikeOut());
    ColorBox = new QComboBox(this);
    const QStringList names = {
        text("Black", "Black"), text("Maroon", "Maroon"), text("Green", "Green"), text("Olive", "Olive"),
        text("Navy", "Navy"), text("Purple", "Purple"), text("Teal", "Teal"), text("Gray", "Gray"),
        text("Silver", "Silver"), text("Red", "Red"), text("Lime", "Lime"), text("Yellow", "Yellow"),
        text("Blue", "Blue"), text("Fuchsia", "Fuchsia"), text("Aqua", "Aqua"), text("White", "White"),
    };
    // The loop uses the same index i for both lists, so names must have as many entries as
    // basicColors().
    for (qsizetype i = 0; i < basicColors().size(); ++i)
        ColorBox->addItem(swatch(basicColors().at(i)), names.at(i));
    // The selection's colour, or black for the automatic colour and colours off the list.
    int colorIndex = 0;
    // indexOf returns -1 for a colour that is not in the list, and std::max turns that into 0
    // (black). For example, QColor(0, 128, 128) selects Teal at index 6.
    if (current.hasProperty(QTextFormat::ForegroundBrush) && current.foreground().style() != Qt::NoBrush)
        colorIndex = std::max(0, int(basicColors().indexOf(current.foreground().color())));
    ColorBox->setCurrentIndex(colorIndex);

    m_sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(48);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto *form = new QFormLayout;
    form->addRow(text("Name", "Font:"), FontName);
    form->addRow(text("Size", "Size:"), FontSize);
    auto *styles = new QVBoxLayout;
    for (QCheckBox *box : {BoldBox, ItalicBox, UnderlineBox, StrikeOutBox})
        styles->addWidget(box);
    form->addRow(text("Style", "Style:"), styles);
    form->addRow(text("Color", "Color:"), ColorBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(translate(QStringLiteral("Form"), QStringLiteral("OK"), QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)
        ->setText(translate(QStringLiteral("Quote"), QStringLiteral("Cancel"), QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_sample);
    column->addWidget(buttons);

    connect(FontName, &QFontComboBox::currentFontChanged, this, &SeriesFontDialog::showSample);
    connect(FontSize, &QSpinBox::valueChanged, this, &SeriesFontDialog::showSample);
    for (QCheckBox *box : {BoldBox, ItalicBox, UnderlineBox, StrikeOutBox})
        connect(box, &QCheckBox::toggled, this, &SeriesFontDialog::showSample);
    connect(ColorBox, &QComboBox::currentIndexChanged, this, &SeriesFontDialog::showSample);
    // Draws the sample once so that it shows the preset before any editor changes.
    showSample();
}

QTextCharFormat SeriesFontDialog::chosenFormat() const
{
    QTextCharFormat format;
    format.setFontFamilies({FontName->currentFont().family()});
    format.setFontPointSize(FontSize->value());
    // Only Bold or Normal is written, so a selection with any other weight becomes Normal when
    // this format is merged.
    format.setFontWeight(BoldBox->isChecked() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(ItalicBox->isChecked());
    format.setFontUnderline(UnderlineBox->isChecked());
    format.setFontStrikeOut(StrikeOutBox->isChecked());
    // value() returns black when the index is out of range, for example -1 from an empty combo.
    format.setForeground(basicColors().value(ColorBox->currentIndex(), Qt::black));
    return format;
}

void SeriesFontDialog::showSample()
{
    QFont font = FontName->currentFont();
    // Caps the sample at 36 points so a large size cannot stretch the dialog. The chosen format
    // still carries the full size.
    font.setPointSize(std::min(FontSize->value(), 36));
    font.setBold(BoldBox->isChecked());
    font.setItalic(ItalicBox->isChecked());
    font.setUnderline(UnderlineBox->isChecked());
    font.setStrikeOut(StrikeOutBox->isChecked());
    m_sample->setFont(font);
    // QLabel draws its text with the WindowText role, so changing that role in a copy of the
    // palette recolours only the sample.
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, basicColors().value(ColorBox->currentIndex(), Qt::black));
    m_sample->setPalette(palette);
}
