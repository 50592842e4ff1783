// Our rich text model in Qt's text documents, and what a paste brings into the series text.
#include "platform/text/rich_text_document.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

class TestRichTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void showsTheModel();
    void documentRoundTrip();
    void pasteStaysWithinTheModel_data();
    void pasteStaysWithinTheModel();
};

void TestRichTextDocument::showsTheModel()
{
    // The input has a font table with f0, and a colour table whose first entry is empty
    // (automatic) and whose second is red. The first paragraph is centred, indented 300 twips, at
    // fs24, bold and in cf1 for "Red". Then cf0 and b0 end the colour and the bold before " auto".
    // The second paragraph holds a \tab and a \line.
    const RichDocument rich = readRichText(QStringLiteral(
        "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "\\pard\\qc\\li300\\fs24\\b\\cf1 Red\\cf0\\b0  auto\\par\\pard x\\tab y\\line z\\par}"));
    QTextDocument document;
    setRichDocument(document, rich);
    QCOMPARE(document.blockCount(), 2);
    const QTextBlock first = document.firstBlock();
    QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // 300 / 1440 inch × 96 = 20.
    QCOMPARE(first.blockFormat().leftMargin(), 20.0); // 300 twips at 96 pixels an inch
    QTextBlock::iterator it = first.begin();
    const QTextCharFormat red = it.fragment().charFormat();
    QCOMPARE(it.fragment().text(), QStringLiteral("Red"));
    // fs24 is 24 half-points, so 12 points.
    QCOMPARE(red.fontPointSize(), 12.0); // half-points
    QCOMPARE(red.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Serif")});
    QCOMPARE(red.fontWeight(), int(QFont::Bold));
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    // The second fragment is " auto", after cf0 has put the colour back to automatic.
    ++it;
    QVERIFY(!it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush)); // automatic
    // \line stays inside its paragraph as U+2028, and \tab becomes a tab character, so the two
    // \par give exactly two blocks.
    QCOMPARE(document.lastBlock().text(), QStringLiteral("x\ty") + QChar(0x2028) + QStringLiteral("z"));
}

// A model read from a document shows the same, and reads back to itself; a run without font
// or size takes the document's own.
void TestRichTextDocument::documentRoundTrip()
{
    QTextDocument document;
    // Runs without their own size take this 9-point default, so they read back as size 18 (9
    // points in half-points).
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    // Plain text before the RTF group and after it becomes paragraphs of its own, which makes
    // three in all.
    setRichDocument(document, readRichText(QStringLiteral("Plain line\r\n{\\rtf1{\\fonttbl{\\f0 Mono;}}"
                                                          "\\i\\ul\\strike\\fs30 styled\\par}\tafter")));
    const RichDocument taken = richDocumentOf(document);
    QCOMPARE(taken.paragraphs.size(), 3);
    const RichFormat plain = taken.paragraphs.at(0).runs.at(0).format;
    QCOMPARE(plain.font, QStringLiteral("Liberation Sans"));
    QCOMPARE(plain.size, 18);
    const RichFormat styled = taken.paragraphs.at(1).runs.at(0).format;
    // The group sets no \b, so bold stays off.
    QVERIFY(styled.italic && styled.underline && styled.strikeOut && !styled.bold);
    // fs30 stays in half-points as it was written.
    QCOMPARE(styled.size, 30);
    QCOMPARE(styled.font, QStringLiteral("Mono"));

    QTextDocument again;
    // The same default font gives the plain run the same font and size again, so the whole model
    // compares equal.
    again.setDefaultFont(document.defaultFont());
    setRichDocument(again, taken);
    QCOMPARE(richDocumentOf(again), taken);
    // Writing the model as RTF and reading it back must also give the same model.
    QCOMPARE(readRichText(writeRichText(taken)), taken);
}

void TestRichTextDocument::pasteStaysWithinTheModel_data()
{
    // The columns are the mime format, its raw bytes, the text expected in the first paragraph,
    // whether its first run is bold, and its colour as 0xRRGGBB, with 0 meaning automatic.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<quint32>("color");
    // The byte \xe9 must be read in windows-1252, which gives é.
    QTest::newRow("rich text, its bytes in windows-1252")
        << "text/rtf" << QByteArray("{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\b\\cf1 caf\xe9\\par}")
        << QStringLiteral("café") << true << quint32(0x0000FF);
    // The picture is dropped and the link's text is kept, so the first paragraph reads "boldk".
    // The span's colour is kept.
    QTest::newRow("html with a picture, a link and a background")
        << "text/html"
        << QByteArray("<b style=\"background:yellow;color:#00ff00\">bold</b><img src=\"x.png\"><a href=\"h\">k</a>")
        << QStringLiteral("boldk") << true << quint32(0x00FF00);
    // The newline splits the text into paragraphs, so only "one" is in the first. Plain text
    // carries no bold and an automatic colour.
    QTest::newRow("plain text") << "text/plain" << QByteArray("one\ntwo") << QStringLiteral("one") << false
                                << quint32(0);
}

void TestRichTextDocument::pasteStaysWithinTheModel()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(quint32, color);
    QMimeData mime;
    mime.setData(format, data);
    QTextDocument target;
    const RichDocument pasted = richDocumentOfMime(mime, target);
    QVERIFY(!pasted.paragraphs.isEmpty());
    QString firstText;
    for (const RichRun &run : pasted.paragraphs.first().runs)
        firstText += run.text;
    QCOMPARE(firstText, text);
    const RichFormat first = pasted.paragraphs.first().runs.first().format;
    QCOMPARE(first.bold, bold);
    // A colour of 0 in the data row stands for an automatic colour, and only then is
    // automaticColor expected.
    QCOMPARE(first.automaticColor, color == 0);
    if (color)
        QCOMPARE(first.color, color);
}

QTEST_MAIN(TestRichTextDocument)
#include "test_rich_text_document.moc"
