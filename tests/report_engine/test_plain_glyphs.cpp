// Texts placed from a font's table of glyphs: wherever the table takes a text, its glyphs,
// their places and the line's widths are exactly those QTextLayout gives.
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

// OpenType tables written by hand: big-endian numbers, offsets filled in as parts are placed.
struct Bytes {
    QByteArray data;
    Bytes &u16(quint32 v)
    {
        data.append(char(v >> 8)).append(char(v & 0xff));
        return *this;
    }
    Bytes &u32(quint32 v) { return u16(v >> 16).u16(v & 0xffff); }
    Bytes &add(const Bytes &more)
    {
        data.append(more.data);
        return *this;
    }
};

Bytes coverage(std::initializer_list<quint32> glyphs)
{
    Bytes b;
    b.u16(1).u16(quint32(glyphs.size()));
    for (quint32 glyph : glyphs)
        b.u16(glyph);
    return b;
}

// A GSUB or GPOS table of these lookups, one subtable each: (type, subtable).
QByteArray lookupTable(const QList<std::pair<quint32, Bytes>> &lookups)
{
    Bytes header;
    header.u16(1).u16(0).u16(0).u16(0).u16(10);
    Bytes list;
    list.u16(quint32(lookups.size()));
    qsizetype at = 2 + 2 * lookups.size();
    Bytes bodies;
    for (const auto &[type, subtable] : lookups) {
        list.u16(quint32(at));
        Bytes lookup;
        lookup.u16(type).u16(0).u16(1).u16(8).add(subtable);
        bodies.add(lookup);
        at += lookup.data.size();
    }
    return header.add(list).add(bodies).data;
}

} // namespace

class TestPlainGlyphs : public QObject
{
    Q_OBJECT

private slots:
    // Only what a run of three or more may change is marked: the input of a contextual rule
    // (not its surroundings), and only of a rule whose every place may hold a glyph of ours;
    // the first two glyphs of a ligature of three; random alternates; the first glyph of a
    // pair that moves its second.
    void glyphsShapedInContext()
    {
        Bytes chained; // backtrack 5, input 42, lookahead 6
        chained.u16(3).u16(1).u16(16).u16(1).u16(22).u16(1).u16(28).u16(0);
        chained.add(coverage({5})).add(coverage({42})).add(coverage({6}));
        Bytes ligatures; // 7 8 8 -> 100, 9 10 -> 101
        ligatures.u16(1).u16(10).u16(2).u16(18).u16(30).add(coverage({7, 9}));
        ligatures.u16(1).u16(4).u16(100).u16(3).u16(8).u16(8);
        ligatures.u16(1).u16(4).u16(101).u16(2).u16(10);
        Bytes extension; // rules starting at 20 to 22 (none written), behind an extension
        extension.u16(1).u16(5).u32(8).u16(1).u16(6).u16(0).u16(2).u16(1).u16(20).u16(22).u16(0);
        Bytes byClass; // 76 (input class 1) before a glyph of lookahead class 1, 300 to 310
        byClass.u16(2).u16(16).u16(22).u16(26).u16(34).u16(2).u16(0).u16(44).add(coverage({76}));
        byClass.u16(2).u16(0);                          // backtrack classes: none
        byClass.u16(1).u16(76).u16(1).u16(1);           // input classes: 76 is 1
        byClass.u16(2).u16(1).u16(300).u16(310).u16(1); // lookahead classes: 300 to 310 are 1
        byClass.u16(1).u16(4).u16(0).u16(1).u16(1).u16(1).u16(0);
        Bytes alternates; // 62's alternates, as 'rand' picks them
        alternates.u16(1).u16(6).u16(0).add(coverage({62}));
        const QByteArray gsub = lookupTable({{6, chained}, {4, ligatures}, {7, extension}, {6, byClass}, {3, alternates}});
        Bytes placed; // a chained placement of 50 alone
        placed.u16(3).u16(0).u16(1).u16(12).u16(0).u16(0).add(coverage({50}));
        Bytes pairs; // kerning of 60, which pairs show
        pairs.u16(1).u16(10).u16(0).u16(0).u16(0).add(coverage({60}));
        Bytes pairsMovingSecond; // pairs of 61 that move their second glyph
        pairsMovingSecond.u16(1).u16(10).u16(4).u16(4).u16(0).add(coverage({61}));
        const QByteArray gpos = lookupTable({{8, placed}, {2, pairs}, {2, pairsMovingSecond}});

        const auto marked = [&](const std::vector<bool> &present) {
            const ContextShaping shaping = ::glyphsShapedInContext(gsub, gpos, present);
            QList<quint32> found;
            for (quint32 glyph = 0; glyph < shaping.glyphs.size(); ++glyph) {
                if (shaping.glyphs[glyph])
                    found.push_back(glyph);
            }
            if (shaping.pairs != std::unordered_set<quint32>{7u << 16 | 8u})
                found.push_back(0xdead);
            return found;
        };
        // Any glyph may stand anywhere.
        QCOMPARE(marked({}), (QList<quint32>{20, 21, 22, 42, 50, 61, 62, 76}));
        // Ours are 5 to 80 but 6, and 305.
        std::vector<bool> present(0x10000, false);
        for (quint32 glyph = 5; glyph <= 80; ++glyph)
            present[glyph] = glyph != 6;
        QCOMPARE(marked(present), (QList<quint32>{50, 61, 62}));
        present[305] = true;
        present[6] = true;
        QCOMPARE(marked(present), (QList<quint32>{42, 50, 61, 62, 76}));

        // Cut anywhere, or bytes at random, a table is read without a fault.
        for (qsizetype size = 0; size < gsub.size(); ++size)
            ::glyphsShapedInContext(gsub.left(size), gpos.left(size), present);
        QRandomGenerator rng(3);
        for (int i = 0; i < 200; ++i) {
            QByteArray noise(qsizetype(rng.bounded(400)), Qt::Uninitialized);
            for (char &c : noise)
                c = char(rng.bounded(256));
            ::glyphsShapedInContext(noise, noise, present);
            ::glyphsShapedInContext(noise, noise);
        }
    }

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
        PlainGlyphs plain(font);
        QVERIFY(plain.usable());

        // Texts as reports show them, then random runs of Latin-1 characters: letters that
        // kern and join, spaces, controls, and a few others.
        QStringList texts = {QStringLiteral("$1,234.56"), QStringLiteral("12/31/1999"), QStringLiteral("1909-S VDB"),
                             QStringLiteral("Bank vault envelope 973"), QStringLiteral("AVATAR ToWaY"),
                             QStringLiteral("office affluent fjord"), QStringLiteral("Caf\u00e9 \u00bd Stra\u00dfe"),
                             QStringLiteral(" leading"), QStringLiteral("1,234.56 "), QStringLiteral("a\u00a0b"),
                             QStringLiteral("\u0661\u0662"), QString()};
        const QString alphabet = QStringLiteral("#$%&'()*+,-./0123456789: AVTWYafijlotwy\u00b7\u00a0\u00ad\u00e9\u00bd\t\u0101");
        QRandomGenerator rng(11);
        for (int i = 0; i < 3000; ++i) {
            QString text;
            const int length = 1 + int(rng.bounded(16));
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
        // Amounts are taken in every one of these fonts; a text ending in a space, a control,
        // a soft hyphen, a character past Latin-1 or the empty text never is.
        QVERIFY(taken > 100);
        PlainGlyphs::Widths widths;
        for (const char *text : {"0123456789", "$1,234.56", "-1,000.00", "11"})
            QVERIFY2(plain.measure(QString::fromLatin1(text), widths), text);
        for (const QString &text : {QStringLiteral("1 2 "), QStringLiteral("1\t2"), QStringLiteral("1\u00ad2"),
                                    QStringLiteral("\u0101"), QString()})
            QVERIFY(!plain.measure(text, widths));
    }
};

QTEST_MAIN(TestPlainGlyphs)
#include "test_plain_glyphs.moc"
