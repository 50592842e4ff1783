// The glyph lists compiled into the program: every glyph drawn, no two alike, and the build's
// drawing stopping with the package to install when a font is missing.
#include "converter_glyphs.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"

#include <QGuiApplication>
#include <QTest>

namespace {

QRect inkBounds(const QImage &glyph)
{
    QRect ink;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            if (qGray(glyph.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestConverterGlyphs : public QObject
{
    Q_OBJECT
private slots:
    void everyGlyphDrawnAndDistinct_data()
    {
        QTest::addColumn<int>("script");
        QTest::newRow("Burmese") << int(KeypadScript::Burmese);
        QTest::newRow("Thai") << int(KeypadScript::Thai);
        QTest::newRow("Bengali") << int(KeypadScript::Bengali);
        QTest::newRow("Nepali") << int(KeypadScript::Nepali);
    }
    void everyGlyphDrawnAndDistinct()
    {
        QFETCH(int, script);
        const KeypadConverter &converter = keypadConverter(KeypadScript(script));
        QList<QImage> glyphs;
        for (int index = 0; index < converter.glyphCount; ++index) {
            const QImage glyph = converterGlyph(converter.script, index);
            QCOMPARE(glyph.size(), QSize(converter.glyphWidth, converter.glyphHeight));
            int ink = 0;
            bool touchesEdge = false;
            for (int y = 0; y < glyph.height(); ++y) {
                for (int x = 0; x < glyph.width(); ++x) {
                    if (qGray(glyph.pixel(x, y)) < 128) {
                        ++ink;
                        touchesEdge |= x == 0 || y == 0 || x == glyph.width() - 1 || y == glyph.height() - 1;
                    }
                }
            }
            QVERIFY2(ink > 200, qPrintable(QStringLiteral("glyph %1 is blank").arg(index)));
            QVERIFY2(!touchesEdge, qPrintable(QStringLiteral("glyph %1 is cut by its cell").arg(index)));
            for (qsizetype other = 0; other < glyphs.size(); ++other)
                QVERIFY2(glyphs[other] != glyph, qPrintable(QStringLiteral("glyphs %1 and %2 are alike").arg(other).arg(index)));
            glyphs.append(glyph);
        }
        QVERIFY(converterGlyph(converter.script, converter.glyphCount).isNull());
    }

    void composedPicture()
    {
        const KeypadConverter &burmese = keypadConverter(KeypadScript::Burmese);
        const QImage picture = composedDigitsPicture(burmese, {0, 2, 4, 7}, false);
        QCOMPARE(picture.size(), QSize(500, 170));
        const int digits[4] = {0, 2, 4, 7};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(picture.copy(125 * k, 0, 125, 170).convertToFormat(QImage::Format_RGB32),
                     converterGlyph(burmese.script, digits[k]).convertToFormat(QImage::Format_RGB32));
        const QImage thai = composedDigitsPicture(keypadConverter(KeypadScript::Thai), {7, -1, -1, -1}, false);
        QCOMPARE(thai.size(), QSize(500, 125));
        QCOMPARE(thai.copy(125, 0, 375, 125), [] { QImage white(375, 125, QImage::Format_RGB32); white.fill(Qt::white); return white; }());
    }

    // A grey-and-blue ground with a black-on-white glyph: And keeps the ground where the glyph is
    // white and blackens it under the glyph; NotSourceOr whitens under the glyph and keeps the rest.
    void blendedGlyph_data()
    {
        QTest::addColumn<int>("blend");
        QTest::addColumn<QRgb>("underInk");
        QTest::addColumn<QRgb>("besideInk");
        QTest::newRow("and on grey") << int(GlyphBlend::And) << qRgb(0, 0, 0) << qRgb(240, 240, 240);
        QTest::newRow("not source or on blue") << int(GlyphBlend::NotSourceOr) << qRgb(255, 255, 255)
                                               << qRgb(0, 0, 255);
    }

    void blendedGlyph()
    {
        QFETCH(int, blend);
        QFETCH(QRgb, underInk);
        QFETCH(QRgb, besideInk);
        const QRgb ground = blend == int(GlyphBlend::And) ? qRgb(240, 240, 240) : qRgb(0, 0, 255);
        QImage picture(10, 4, QImage::Format_RGB32);
        picture.fill(ground);
        QImage glyph(4, 4, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        glyph.setPixel(1, 1, qRgb(0, 0, 0));
        blendGlyph(picture, QPoint(5, 0), glyph, GlyphBlend(blend));
        QCOMPARE(picture.pixel(6, 1), underInk);
        QCOMPARE(picture.pixel(7, 2), besideInk);
        QCOMPARE(picture.pixel(0, 0), ground);
    }

    // The Hebrew letters and marks: each drawn and distinct within its cell, the mark within the
    // gap that shows of it, the letters on one baseline so that a year reads as written.
    void hebrewGlyphs()
    {
        QCOMPARE(int(kHebrewGlyphList.glyphs.size()), 24);
        QList<QImage> glyphs;
        for (int index = 0; index < 24; ++index) {
            const QImage glyph = letterGlyph(kHebrewGlyphList, index);
            QCOMPARE(glyph.size(), QSize(125, 170));
            const QRect ink = inkBounds(glyph);
            QVERIFY2(ink.width() > 10 && ink.height() > 10, qPrintable(QStringLiteral("glyph %1 is blank").arg(index)));
            QVERIFY2(QRect(1, 1, 123, 168).contains(ink), qPrintable(QStringLiteral("glyph %1 is cut").arg(index)));
            for (qsizetype other = 0; other < glyphs.size(); ++other)
                QVERIFY2(glyphs[other] != glyph, qPrintable(QStringLiteral("glyphs %1 and %2 are alike").arg(other).arg(index)));
            glyphs.append(glyph);
        }
        QVERIFY(letterGlyph(kHebrewGlyphList, 24).isNull());
        QVERIFY(inkBounds(glyphs[22]).right() < 52);
        // Bet, kaf, mem, pay and tzade stand on the baseline; kuf reaches below it, lamed above.
        const int baseline = inkBounds(glyphs[1]).bottom();
        for (int flat : {10, 12, 16, 17})
            QVERIFY2(qAbs(inkBounds(glyphs[flat]).bottom() - baseline) <= 1, qPrintable(QString::number(flat)));
        QVERIFY(inkBounds(glyphs[18]).bottom() > baseline + 10);
        QVERIFY(inkBounds(glyphs[11]).top() < inkBounds(glyphs[1]).top() - 10);
        // The hay of the thousands is the hay of the letters, its geresh at its left as written:
        // the lower half (the hay's legs) reaches the right edge but not the left.
        const QRect thousands = inkBounds(glyphs[23]);
        const QRect legs = inkBounds(glyphs[23].copy(0, 100, 125, 70)).translated(0, 100);
        QCOMPARE(thousands.bottom(), inkBounds(glyphs[4]).bottom());
        QVERIFY(qAbs(legs.right() - thousands.right()) <= 1);
        QVERIFY(legs.left() > thousands.left() + 10);
    }

    void missingLetterFontNamesItsPackage()
    {
        static constexpr LetterGlyph letters[] = {{U"\u05D0", 0}};
        const LetterGlyphList list{"test.png", "Noto Sans Thai", "fonts-example", 125, 170, letters};
        QImage strip;
        QString error;
        QVERIFY(!drawLetterStrip(list, strip, &error));
        QVERIFY2(error.contains(QStringLiteral("no glyph for U+05d0: install the package fonts-example")),
                 qPrintable(error));
    }

    void missingFontNamesItsPackage_data()
    {
        QTest::addColumn<QByteArray>("family");
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("family not installed") << QByteArray("Orrindel No Such Font") << 0x1040u
                                              << QStringLiteral("install the package fonts-example");
        QTest::newRow("font lacks the digits") << QByteArray("Noto Sans Thai") << 0x1040u
                                               << QStringLiteral("no glyph for U+1040: install the package fonts-example");
    }
    void missingFontNamesItsPackage()
    {
        QFETCH(QByteArray, family);
        QFETCH(uint, codePoint);
        QFETCH(QString, expected);
        const GlyphList list{KeypadScript::Burmese, "test.png",
                             {{{family.constData(), "fonts-example", char32_t(codePoint), {}}, {}}}};
        QImage strip;
        QString error;
        QVERIFY(!drawGlyphStrip(list, strip, &error));
        QVERIFY2(error.contains(expected), qPrintable(error));
    }
};

QTEST_MAIN(TestConverterGlyphs)
#include "test_converter_glyphs.moc"
