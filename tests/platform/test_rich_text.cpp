// The rich text reader, writer and plain reading, headless.
#include "platform/rich_text.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A readable picture of a document: paragraphs joined by " | ", each with its non-default
// alignment and indents in <>, each run with its non-default format in ().
QString describe(const RichDocument &document)
{
    QStringList paragraphs;
    for (const RichParagraph &paragraph : document.paragraphs) {
        QString out;
        QStringList layout;
        switch (paragraph.alignment) {
        case RichAlignment::Left: break;
        case RichAlignment::Center: layout << QStringLiteral("c"); break;
        case RichAlignment::Right: layout << QStringLiteral("r"); break;
        case RichAlignment::Justify: layout << QStringLiteral("j"); break;
        }
        if (paragraph.leftIndent)
            layout << QStringLiteral("li%1").arg(paragraph.leftIndent);
        if (paragraph.rightIndent)
            layout << QStringLiteral("ri%1").arg(paragraph.rightIndent);
        if (paragraph.firstIndent)
            layout << QStringLiteral("fi%1").arg(paragraph.firstIndent);
        if (!layout.isEmpty())
            out += QLatin1Char('<') + layout.join(QLatin1Char(' ')) + QLatin1Char('>');
        for (const RichRun &run : paragraph.runs) {
            const RichFormat &f = run.format;
            QStringList marks;
            if (!f.font.isEmpty())
                marks << f.font;
            if (f.size)
                marks << QString::number(f.size);
            if (f.bold)
                marks << QStringLiteral("b");
            if (f.italic)
                marks << QStringLiteral("i");
            if (f.underline)
                marks << QStringLiteral("u");
            if (f.strikeOut)
                marks << QStringLiteral("s");
            if (!f.automaticColor)
                marks << QStringLiteral("#%1").arg(f.color, 6, 16, QLatin1Char('0'));
            if (!marks.isEmpty())
                out += QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            QString text = run.text;
            text.replace(QChar(0x2028), QStringLiteral("<br>"));
            out += text;
        }
        paragraphs << out;
    }
    return paragraphs.join(QStringLiteral(" | "));
}

// The rich edit's usual output, the two expanded blocks and a text of our writer's.
QStringList samples()
{
    return {
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                       "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
                       "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                       "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 Peru\\b0\\par\r\n"
                       "\\pard\\li360\\fi-360\\cf1\\f1\\fs20 Struck in \\i silver\\i0 , \\'e9t\\'e9 \\u8364?\\par\r\n"
                       "{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul link}}}\\tab end\\par\r\n}\r\n"),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
                       "Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\i\\f0\\fs24 The Arabic text on this "
                       "coin translates as follows:\\cf1\\i0  \\cf0\\f1\\fs20}"),
        QStringLiteral("Before\r\n{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
                       "Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\i\\f0\\fs24 The images "
                       "associated with this series are courtesy of:\\cf1\\i0  \\cf0\\f1\\fs20}after"),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Noto "
                       "Sans;}}{\\colortbl ;\\red0\\green0\\blue255;}\\viewkind4\\uc1\r\n\\pard\\qr\\fs20\\b One\\b0\\cf1  "
                       "two\\par\r\n\\pard\\f1\\fs18\\i \\'bd \\u1071?\\par\r\n}"),
        QString(200, QLatin1Char('{')) + QStringLiteral("\\rtf1 deep\\b bold") + QString(200, QLatin1Char('}')),
    };
}

} // namespace

class TestRichText : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void writesThisText();
    void roundTrips_data();
    void roundTrips();
    void plainReading_data();
    void plainReading();
    void hostileInput_data();
    void hostileInput();
    void truncationsAndMutations();
    void largeTextIsQuick();
};

void TestRichText::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    const char *head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset204 Cyr;}"
                       "{\\f2\\fcharset161 Gr;}{\\f3\\fcharset222 Th;}{\\f4\\fcharset128 Jp;}{\\f5\\fcharset238 Ce;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";
    const auto rich = [&](const char *name, const char *body, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(head) + QString::fromUtf8(body) + QLatin1Char('}')
                            << QString::fromUtf8(expected);
    };
    row("plain text: line breaks make paragraphs", "Alpha\r\nBeta\n\tGamma\rDelta", "Alpha | Beta | \tGamma | Delta");
    row("plain text keeps braces and backslashes", "a {b} c:\\x", "a {b} c:\\x");
    row("empty text", "", "");
    rich("default font", "x\\par", "(Arial)x");
    rich("bold on and off", "\\b bold\\b0  plain\\par", "(Arial,b)bold(Arial) plain");
    rich("italic, underline, strike", "\\i a\\i0\\ul b\\ulnone\\strike c\\strike0 d\\ul e\\ul0 f\\par",
         "(Arial,i)a(Arial,u)b(Arial,s)c(Arial)d(Arial,u)e(Arial)f");
    rich("font size and font", "\\fs28 big\\f1\\fs16 small\\par", "(Arial,28)big(Cyr,16)small");
    rich("plain resets the format", "\\b\\i\\fs30\\cf1\\f1 x\\plain y\\par", "(Cyr,30,b,i,#ff0000)x(Arial)y");
    rich("colours; cf0 and unknown are automatic", "\\cf2 g\\cf0 a\\cf9 n\\cf1 r\\par",
         "(Arial,#008000)g(Arial)an(Arial,#ff0000)r");
    rich("groups restore the format", "a{\\b b{\\i c}d}e\\par", "(Arial)a(Arial,b)b(Arial,b,i)c(Arial,b)d(Arial)e");
    rich("alignment and indents", "\\qc a\\par\\pard\\qr b\\par\\qj\\li720\\ri360\\fi-360 c\\par\\pard d\\par",
         "<c>(Arial)a | <r>(Arial)b | <j li720 ri360 fi-360>(Arial)c | (Arial)d");
    rich("paragraph ends", "a\\sect b\\page c\\row d\\par", "(Arial)a | (Arial)b | (Arial)c | (Arial)d");
    rich("line, tab and table cells", "a\\line b\\tab c\\cell d\\par", "(Arial)a<br>b\tc\td");
    rich("last paragraph without par", "a\\par b", "(Arial)a | (Arial)b");
    rich("windows-1252 bytes", "\\'e9\\'80\\'93\\'bd\\par", "(Arial)é€“½");
    rich("cyrillic charset", "\\f1\\'e0\\'c1\\par", "(Cyr)аБ");
    rich("greek charset", "\\f2\\'e1\\'d9\\par", "(Gr)αΩ");
    rich("thai charset", "\\f3\\'a1\\par", "(Th)ก");
    rich("central european charset", "\\f5\\'9a\\'e8\\par", "(Ce)šč");
    rich("double-byte charset read as 1252", "\\f4\\'e9\\par", "(Jp)é");
    rich("unicode with its stand-in", "\\u1071?\\u-3913?x\\par", "(Arial)Я\xef\x82\xb7x");
    rich("unicode stand-in length", "\\uc2\\u1071xy z{\\uc0\\u1071 q}\\par", "(Arial)Я zЯq");
    rich("unicode stand-in as a hex byte", "\\u1071\\'3fx\\par", "(Arial)Яx");
    rich("symbols", "a\\~b\\-c\\_d\\{\\}\\\\\\par", "(Arial)a\xc2\xa0""b\xc2\xad""c\xe2\x80\x91""d{}\\");
    rich("named quotes, dashes and bullet", "\\lquote\\rquote\\ldblquote\\rdblquote\\emdash\\endash\\bullet\\par",
         "(Arial)‘’“”—–•");
    rich("field shows its result", "{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{\\ul link}}} after\\par",
         "(Arial,u)link(Arial) after");
    rich("field instruction without star", "{\\field{\\fldinst PAGE}{\\fldrslt 7}}\\par", "(Arial)7");
    rich("skipped destinations",
         "{\\*\\generator G;}{\\info{\\title T}}{\\stylesheet{\\s1 S;}}{\\pict\\wmetafile8 0a0b}{\\object x}"
         "{\\header h}{\\footer f}{\\footnote n}{\\headerl h}{\\footerr f}text\\par",
         "(Arial)text");
    rich("unknown words ignored", "\\widowctrl\\lang1033\\highlight3\\super a\\nosupersub b\\par", "(Arial)ab");
    rich("binary data is passed over", "a\\bin3 {}}b\\par", "(Arial)ab");
    rich("line breaks of the file are not text", "a\r\nb\\\r\nc\\par", "(Arial)ab | (Arial)c");
    rich("nothing after the closing brace", "a\\par}tail", "(Arial)a");
    rich("nested document has its own fonts, the outer colours",
         "x{\\rtf1{\\fonttbl{\\f0 Times;}}\\i\\cf1 in\\cf0  y}z\\par", "(Arial)x(Times,i,#ff0000)in(Times,i) y(Arial)z");
    rich("nested document with its own colours",
         "{\\rtf1{\\fonttbl{\\f0 T;}}{\\colortbl ;\\red0\\green0\\blue9;}\\cf1 in}\\cf1 out\\par",
         "(T,#000009)in(Arial,#ff0000)out");
    row("plain text holding a block",
        "Intro\r\n{\\rtf1{\\fonttbl{\\f0 Times;}}\\i\\cf1 The text:\\i0  \\f1\\fs20}Tail\r\nNext",
        "Intro | (Times,i)The text:(Times) Tail | Next");
    row("plain text holding an unclosed block", "a {\\rtf1\\b b", "a (b)b");
    row("braces of a plain text are not blocks", "{not rich}", "{not rich}");
    row("font table without groups", "{\\rtf1\\deff1{\\fonttbl\\f0\\fnil A;\\f1\\fnil B;}x\\f0 y\\par}", "(B)x(A)y");
    row("font name with a hex byte", "{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans;}}x\\par}", "(Café Sans)x");
    row("rich text without tables", "{\\rtf1 a\\b b\\par}", "a(b)b");
    row("first colour table entry set", "{\\rtf1{\\colortbl\\red1\\green2\\blue3;}\\cf0 a\\par}", "(#010203)a");
}

void TestRichText::reads()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(describe(readRichText(text)), expected);
}

void TestRichText::writesThisText()
{
    RichFormat arial;
    arial.font = QStringLiteral("Arial");
    arial.size = 20;
    RichFormat boldRed = arial;
    boldRed.bold = true;
    boldRed.automaticColor = false;
    boldRed.color = 0xFF0000;
    RichFormat other;
    other.font = QStringLiteral("A;B");
    other.size = 0;
    other.italic = true;
    RichDocument document;
    RichParagraph first;
    first.alignment = RichAlignment::Center;
    first.runs = {{QStringLiteral("Peru"), arial}, {QStringLiteral(" {é} \\ €\tЯ"), boldRed}};
    RichParagraph second;
    second.leftIndent = 720;
    second.firstIndent = -360;
    second.runs = {{QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b"), other}, {QStringLiteral(" c"), arial}};
    document.paragraphs = {first, RichParagraph(), second};

    const QString expected = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 A\\'3bB;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1"
        "\r\n\\pard\\qc\\fs20 Peru\\b\\cf1  \\{\\'e9\\} \\\\ \\'80\\tab \\u1071?\\par"
        "\r\n\\pard\\par"
        "\r\n\\pard\\li720\\fi-360\\plain\\f1\\i a\\line b\\f0\\fs20\\i0  c\\par"
        "\r\n}");
    const QString written = writeRichText(document);
    QCOMPARE(written, expected);
    QCOMPARE(readRichText(written), document);
}

void TestRichText::roundTrips_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts = samples();
    for (qsizetype i = 0; i < texts.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("sample %1").arg(i))) << texts.at(i);
    QTest::newRow("plain text") << QStringLiteral("Line one\r\n\r\n\tLine three");
    QTest::newRow("size back to the box's own")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 A;}}\\fs30\\b x\\plain\\i y\\par}");
}

// Reading what the writer writes gives the same document, and writing that the same text.
void TestRichText::roundTrips()
{
    QFETCH(QString, text);
    const RichDocument read = readRichText(text);
    const QString written = writeRichText(read);
    const RichDocument again = readRichText(written);
    QCOMPARE(describe(again), describe(read));
    QCOMPARE(again, read);
    QCOMPARE(writeRichText(again), written);
}

void TestRichText::plainReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain text") << QStringLiteral("One\r\nTwo\tthree") << QStringLiteral("One\nTwo\tthree");
    QTest::newRow("rich text") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 A;}}\\b One\\b0\\par Two\\line 2\\tab x\\par}")
                               << QStringLiteral("One\nTwo\n2\tx");
    QTest::newRow("plain text with a block")
        << QStringLiteral("Intro\r\n{\\rtf1\\i The text:\\i0  \\f1\\fs20}rest")
        << QStringLiteral("Intro\nThe text: rest");
    QTest::newRow("rich text holding a fact file")
        << QStringLiteral("{\\rtf1 Before\\par {\\rtf1{\\fonttbl{\\f0 T;}}\\b Peru\\par Lima}\\par after\\par}")
        << QStringLiteral("Before\nPeru\nLima\nafter");
}

void TestRichText::plainReading()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(richPlainText(text), expected);
}

void TestRichText::hostileInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{')) + QStringLiteral("x") +
                                         QString(100000, QLatin1Char('}'));
    QTest::newRow("deep nesting, unclosed") << QStringLiteral("{\\rtf1 ") + QString(100000, QLatin1Char('{'));
    QTest::newRow("many nested documents")
        << QStringLiteral("{\\rtf1{\\colortbl;") + QStringLiteral("\\red1\\green1\\blue1;").repeated(2000) +
               QStringLiteral("}") + QStringLiteral("{\\rtf1 a").repeated(5000);
    QTest::newRow("closing braces only") << QStringLiteral("{\\rtf1 ") + QString(5000, QLatin1Char('}'));
    QTest::newRow("huge numbers")
        << QStringLiteral("{\\rtf1{\\fonttbl{\\f99999999999999999999 A;}}\\f99999999999999999999\\fs-999999999999"
                          "\\li99999999999999\\cf99999999999\\u99999999999?\\u-99999999999?\\uc99999999 abc\\par}");
    QTest::newRow("binary length past the end") << QStringLiteral("{\\rtf1 a\\bin999999999999 b}");
    QTest::newRow("negative binary length") << QStringLiteral("{\\rtf1 a\\bin-5 b\\par}");
    QTest::newRow("long control word") << QStringLiteral("{\\rtf1 \\") + QString(100000, QLatin1Char('b')) +
                                               QStringLiteral(" x}");
    QTest::newRow("long parameter") << QStringLiteral("{\\rtf1 \\fs") + QString(100000, QLatin1Char('9')) +
                                           QStringLiteral(" x}");
    QString fonts;
    for (int i = 0; i < 20000; ++i)
        fonts += QStringLiteral("{\\f%1 N%1;}").arg(i);
    QTest::newRow("huge font table") << QStringLiteral("{\\rtf1{\\fonttbl") + fonts + QStringLiteral("}\\f19999 x}");
    QTest::newRow("long font name") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 ") + QString(100000, QLatin1Char('n')) +
                                           QStringLiteral(";}}x}");
    QTest::newRow("star destination unclosed") << QStringLiteral("{\\rtf1 {\\*\\x ") + QString(1000, QLatin1Char('a'));
    QTest::newRow("backslash at the end") << QStringLiteral("{\\rtf1 a\\");
    QTest::newRow("hex byte cut short") << QStringLiteral("{\\rtf1 a\\'4");
    QTest::newRow("control characters") << QStringLiteral("{\\rtf1 a\x01\x02\\'00\\'1f b}");
}

// No crash, no hang, and never more paragraphs and characters than the input has characters.
void TestRichText::hostileInput()
{
    QFETCH(QString, text);
    QElapsedTimer timer;
    timer.start();
    const RichDocument document = readRichText(text);
    qsizetype size = document.paragraphs.size();
    for (const RichParagraph &paragraph : document.paragraphs) {
        for (const RichRun &run : paragraph.runs) {
            size += run.text.size();
            QVERIFY(run.format.size >= 0 && run.format.size <= 3276);
            QVERIFY(run.format.font.size() <= 256);
        }
    }
    QVERIFY(size <= text.size());
    QVERIFY(timer.elapsed() < 2000);
    // What was read writes and reads again to itself.
    QCOMPARE(readRichText(writeRichText(document)), document);
}

void TestRichText::truncationsAndMutations()
{
    QRandomGenerator random(20261213);
    const QString alphabet = QStringLiteral("{}\\';\r\n abfu0123456789-*'");
    for (const QString &sample : samples()) {
        for (qsizetype cut = 0; cut <= sample.size(); ++cut) {
            const QString text = sample.left(cut);
            const RichDocument document = readRichText(text);
            QCOMPARE(readRichText(writeRichText(document)), document);
            QVERIFY(plainTextOf(document).size() <= text.size());
        }
        for (int round = 0; round < 1500; ++round) {
            QString text = sample;
            const int changes = 1 + random.bounded(4);
            for (int c = 0; c < changes && !text.isEmpty(); ++c) {
                const int at = random.bounded(int(text.size()));
                switch (random.bounded(3)) {
                case 0: text[at] = alphabet.at(random.bounded(int(alphabet.size()))); break;
                case 1: text.remove(at, 1 + random.bounded(8)); break;
                default: text.insert(at, text.mid(random.bounded(int(text.size())), random.bounded(16))); break;
                }
            }
            const RichDocument document = readRichText(text);
            const RichDocument again = readRichText(writeRichText(document));
            if (!(again == document))
                QFAIL(qPrintable(QStringLiteral("round trip differs for: ") + text));
            QVERIFY(plainTextOf(document).size() <= text.size());
        }
    }
}

// A long series text reads and writes at typing speed (the figures themselves are measured
// by the bench).
void TestRichText::largeTextIsQuick()
{
    const QString paragraph = QStringLiteral("\\pard\\li360 Struck in \\b silver\\b0 , \\'e9t\\'e9 \\u8364? at the mint "
                                             "of Lima, with the arms on the obverse.\\par\r\n");
    const QString text = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}") + paragraph.repeated(1000) + QLatin1Char('}');
    QVERIFY(text.size() > 100000);
    const RichDocument document = readRichText(text);
    QCOMPARE(document.paragraphs.size(), 1000);
    QCOMPARE(readRichText(writeRichText(document)), document);
}

QTEST_GUILESS_MAIN(TestRichText)
#include "test_rich_text.moc"
