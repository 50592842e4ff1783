// The font of a selection of the series text: name, size, style and one of the sixteen basic
// colours (the desktop's font dialog offers no colour).
#pragma once

#include "catalogue/coin_list.h" // Translator

#include <QDialog>
#include <QTextCharFormat>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

class SeriesFontDialog : public QDialog
{
    Q_OBJECT
public:
    // Preset from `current`, the selection's format; `shownFont` is what the selection shows.
    SeriesFontDialog(const QTextCharFormat &current, const QFont &shownFont, const Translator &translate,
                     QWidget *parent = nullptr);

    // The chosen font as a format to merge into the selection.
    QTextCharFormat chosenFormat() const;

    // The sixteen basic colours, black first.
    static const QList<QColor> &basicColors();

    QFontComboBox *FontName = nullptr;
    QSpinBox *FontSize = nullptr;
    QCheckBox *BoldBox = nullptr;
    QCheckBox *ItalicBox = nullptr;
    QCheckBox *UnderlineBox = nullptr;
    QCheckBox *StrikeOutBox = nullptr;
    QComboBox *ColorBox = nullptr;

private:
    void showSample();
    QLabel *m_sample = nullptr;
};
