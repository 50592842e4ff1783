// Draws the converters' glyph strips from the fonts that carry their digits and letters.
#pragma once

#include <QImage>
#include <QString>

struct GlyphList;
struct LetterGlyphList;

// The strip of `list`: its glyphs side by side, each cell black on white. Fails, naming the
// package to install, when fontconfig offers another family or the font lacks a digit.
bool drawGlyphStrip(const GlyphList &list, QImage &strip, QString *error);

// The strip of a lettered script's list, with the same failures.
bool drawLetterStrip(const LetterGlyphList &list, QImage &strip, QString *error);

// The Japanese converter's era pictures side by side: each era's name characters large, one
// above the other, on a plain ground.
bool drawEraPictures(QImage &strip, QString *error);

// Every strip into `folder` under its resource name.
bool writeConverterGlyphs(const QString &folder, QString *error);
