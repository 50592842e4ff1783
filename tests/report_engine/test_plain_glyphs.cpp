// Amounts and dates placed from a font's table of glyphs: wherever the table takes a text, its
// glyphs, their places and the line's width are exactly those QTextLayout gives.
#include "platform/report/plain_glyphs.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTextLayout>

namespace {

struct Laid {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal width = 0;
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
    int runs = 0;
};

Laid layOut(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    Laid laid;
    const QList<QGlyphRun> runs = line.glyphRuns();
    laid.runs = int(runs.size());
    for (const QGlyphRun &run : runs) {
        laid.glyphs += run.glyphIndexes();
        laid.positions += run.positions();
    }
    laid.width = line.naturalTextWidth();
    laid.advance = line.horizontalAdvance();
    laid.ascent = line.ascent();
    laid.descent = line.descent();
    return laid;
}

QFont font(const QString &family, int pixelSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

class TestPlainGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void placedAsQTextLayoutPlacesThem_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("sans") << font(QStringLiteral("DejaVu Sans"), 99, false, false);
        QTest::newRow("sans, bold") << font(QStringLiteral("Liberation Sans"), 138, true, false);
        QTest::newRow("serif, italic") << font(QStringLiteral("Liberation Serif"), 113, false, true);
        QTest::newRow("serif, condensed family") << font(QStringLiteral("DejaVu Serif"), 77, false, false);
        QTest::newRow("mono") << font(QStringLiteral("DejaVu Sans Mono"), 90, false, false);
        QTest::newRow("noto") << font(QStringLiteral("Noto Sans"), 125, true, true);
        QTest::newRow("small") << font(QStringLiteral("Liberation Sans"), 9, false, false);
    }

    void placedAsQTextLayoutPlacesThem()
    {
        QFETCH(QFont, font);
        const PlainGlyphs plain(font);
        QVERIFY(plain.usable());

        // Amounts, dates and counts as reports show them, then random runs of every character
        // the table may take and a few it must not.
        QStringList texts = {QStringLiteral("$1,234.56"), QStringLiteral("12/31/1999"), QStringLiteral("1909"),
                             QStringLiteral("-0.05"), QStringLiteral("(12)"), QStringLiteral("75%"),
                             QStringLiteral("10:45"), QStringLiteral("#7"), QStringLiteral("+3"),
                             QStringLiteral("1,234.56 "), QStringLiteral("MS-63"), QStringLiteral("1909-S"),
                             QStringLiteral("\u0661\u0662"), QString()};
        const QString alphabet = QStringLiteral("#$%&'()*+,-./0123456789: AfV");
        QRandomGenerator rng(11);
        for (int i = 0; i < 2000; ++i) {
            QString text;
            const int length = 1 + int(rng.bounded(12));
            for (int k = 0; k < length; ++k)
                text += alphabet[int(rng.bounded(alphabet.size()))];
            texts += text;
        }

        int taken = 0;
        for (const QString &text : texts) {
            PlainGlyphs::Widths widths{-1, -1};
            if (!plain.measure(text, widths))
                continue;
            ++taken;
            const Laid laid = layOut(font, text);
            const qreal left = 17.25;
            const QGlyphRun run = plain.run(text, left);
            QList<QPointF> expected = laid.positions;
            for (QPointF &at : expected)
                at.rx() += left;
            QCOMPARE(laid.runs, 1);
            QCOMPARE(widths.natural, laid.width);
            QCOMPARE(widths.advance, laid.advance);
            QCOMPARE(plain.ascent(), laid.ascent);
            QCOMPARE(plain.descent(), laid.descent);
            QCOMPARE(run.glyphIndexes(), laid.glyphs);
            QCOMPARE(run.positions(), expected);
        }
        // The digits and the signs of amounts and dates are taken in these fonts; letters,
        // spaces, other digits and the empty text never are.
        QVERIFY(taken > 100);
        PlainGlyphs::Widths widths;
        for (const char *text : {"0123456789", "$1,234.56", "-1,000.00", "11"})
            QVERIFY2(plain.measure(QString::fromLatin1(text), widths), text);
        for (const QString &text : {QStringLiteral("1909-S"), QStringLiteral("1 2"), QStringLiteral("\u0661"), QString()})
            QVERIFY(!plain.measure(text, widths));
    }
};

QTEST_MAIN(TestPlainGlyphs)
#include "test_plain_glyphs.moc"
