// The converters' image lists (compiled in from the glyph strips) and the pictures of numbers
// drawn from them.
#pragma once

#include "tools/converters.h"

#include <QImage>
#include <QPoint>

struct LetterGlyphList;

// Glyph `index` of the script's image list; a null image for an index outside it.
QImage converterGlyph(KeypadScript script, int index);
// Glyph `index` of a lettered script's list; a null image for an index outside it.
QImage letterGlyph(const LetterGlyphList &list, int index);

// The four keys' glyphs side by side, glyph k at x = glyph width * k, on white: the keypad's
// picture and a dates row's script year.
QImage composedDigitsPicture(const KeypadConverter &converter, const tCharnums &keys, bool alternateStyles);

// How a glyph (black on white) is put onto a picture: And darkens the picture where the glyph is
// black, so it shows on any light ground; NotSourceOr turns the glyph's black into white and
// leaves the rest, so it shows white on a selected (dark) list item.
enum class GlyphBlend { And, NotSourceOr };

// Draws `glyph` with its top-left corner at `at`, combined with the picture's pixels by `blend`.
// `picture` must be a 32-bit RGB image.
void blendGlyph(QImage &picture, QPoint at, const QImage &glyph, GlyphBlend blend);

// The Japanese era converter's picture of period p (0 the newest); null outside the periods.
QImage eraPicture(int p);
