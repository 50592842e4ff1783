// The template layout: written and read back unchanged, refused cleanly when damaged.
#include "platform/report/report_layout.h"
#include "platform/report/report_template.h"
#include "sample_report.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

// Checks that ReportLayout::write and read round-trip a template byte for byte. It also checks
// that a damaged layout is refused with a message that starts with "line L, column C:", and that a
// failed read leaves its output template unchanged.
class TestReportLayout : public QObject
{
    Q_OBJECT

    static ReportTemplate sentinel()
    {
        // This template is marked only by its name. It is handed to reads that should fail, and
        // finding the name still "kept" afterwards shows the refused read wrote nothing into its
        // output.
        ReportTemplate t;
        t.name = QStringLiteral("kept");
        return t;
    }

    // Starts from coinsTemplate and adds memo, shape, variable, line, barcode, picture and
    // data-picture objects with non-default settings. A round trip then passes through the writer
    // and reader for each of these attributes.
    static ReportTemplate everyKind()
    {
        ReportTemplate t = coinsTemplate();
        // This relies on coinsTemplate having at least four bands and uses index 3 as the detail
        // band.
        ReportBand &detail = t.bands[3];
        // The memo text holds a newline, an ampersand, angle brackets and double quotes. The
        // writer has to escape each of them and the reader has to restore them exactly.
        ReportObject memo = textObject(ObjectKind::Memo, QStringLiteral("Memo"), 0, 5, 50, 5, QStringLiteral("line 1\nline 2 & <more> \"quoted\""));
        memo.stretch = true;
        memo.wordWrap = true;
        // The font has a fractional size and three boolean flags set to true, so no value can pass
        // by matching a default.
        memo.font = {QStringLiteral("Liberation Serif"), 9.5, true, true, true};
        memo.color = QColor(QStringLiteral("#ffeedd"));
        memo.fontColor = QColor(QStringLiteral("#102030"));
        detail.objects.push_back(memo);
        ReportObject shape = textObject(ObjectKind::Shape, QStringLiteral("Box"), 1, 1, 10, 3);
        shape.shape = ShapeKind::Ellipse;
        shape.brushColor = Qt::yellow;
        shape.penWidth = 0.5;
        detail.objects.push_back(shape);
        ReportObject variable = textObject(ObjectKind::Variable, QStringLiteral("Running"), 190, 0, 10, 5, QStringLiteral("Value"));
        variable.calc = CalcFunction::Count;
        variable.reset = CalcScope::Group;
        variable.group = 0;
        detail.objects.push_back(variable);
        // A line keeps the font style it was given, and positions keep every digit.
        ReportObject line = textObject(ObjectKind::Line, QStringLiteral("Rule"), 1.0 / 3.0, 2.0 / 3.0, 100.00000000000001, 0);
        line.font.bold = true;
        line.font.underline = true;
        // 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3. The writer must emit enough
        // digits for the value to read back identical, or read == original fails.
        line.penWidth = 0.1 + 0.2;
        detail.objects.push_back(line);
        detail.objects.push_back(textObject(ObjectKind::DBBarCode, QStringLiteral("Code"), 100, 0, 40, 5, QStringLiteral("Name")));
        detail.objects.back().barColor = Qt::darkBlue;
        // A 4x3 red image encoded as JPG gives the picture bytes. pictureData keeps those encoded
        // bytes, and picture is decoded from the same bytes, so the two agree.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        ReportObject picture = textObject(ObjectKind::Picture, QStringLiteral("Logo"), 180, 0, 20, 15);
        picture.pictureData = bytes;
        picture.picture = QImage::fromData(bytes);
        // The pictures go into band 0, so objects in more than one band are covered.
        t.bands[0].objects.push_back(picture);
        t.bands[0].objects.push_back(textObject(ObjectKind::DBPicture, QStringLiteral("Photo"), 160, 0, 20, 15, QStringLiteral("Obverse")));
        // A template-level attribute outside the bands is set as well, so it also takes part in
        // the round trip.
        t.textFileName = QStringLiteral("coins.csv");
        return t;
    }

private slots:
    // Makes three checks in turn: the read succeeds, the result equals the original under
    // operator==, and writing the read template yields identical bytes. The last check shows the
    // output is deterministic and nothing was added or dropped.
    void writtenAndReadBackUnchanged()
    {
        const ReportTemplate original = everyKind();
        const QByteArray bytes = ReportLayout::write(original);
        ReportTemplate read;
        QString error;
        QVERIFY2(ReportLayout::read(bytes, read, error), qPrintable(error));
        QVERIFY(read == original);
        QCOMPARE(ReportLayout::write(read), bytes);
    }

    // A layout kept as test data must still read. The pipeline name and the band count of 7
    // spot-check the result.
    void shippedSampleReads()
    {
        QFile file(QFINDTESTDATA("data/coins_by_series.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        ReportTemplate read;
        QString error;
        QVERIFY2(ReportLayout::read(file.readAll(), read, error), qPrintable(error));
        QCOMPARE(read.pipeline, QStringLiteral("Coins"));
        QCOMPARE(int(read.bands.size()), 7);
    }

    // Each row pairs a damaged layout with the exact expected message. The message is "line L,
    // column C: " followed by the reason, with L and C at the point where reading stopped.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("error");
        // Any document type declaration is refused outright, so the entity is never expanded.
        // Column 54 is the 21 characters of the XML declaration plus the 33 of the DOCTYPE, just
        // past its closing bracket.
        QTest::newRow("document type declaration")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">]><report version=\"1\">&a;</report>")
            << QStringLiteral("line 1, column 54: a document type declaration is not allowed");
        QTest::newRow("not a report") << QByteArray("<coins/>") << QStringLiteral("line 1, column 8: the layout must start with <report>");
        // Column 9 is just past the 9-character start tag <report/>, where the missing attribute
        // is noticed.
        QTest::newRow("no version") << QByteArray("<report/>") << QStringLiteral("line 1, column 9: missing attribute \"version\"");
        QTest::newRow("newer version") << QByteArray("<report version=\"2\"/>")
                                       << QStringLiteral("line 1, column 21: layout version 2 is newer than this program reads");
        // Lines count from 1. Column 10 is the end of "  <chart/>" on the second line.
        QTest::newRow("unknown element") << QByteArray("<report version=\"1\">\n  <chart/>\n</report>")
                                         << QStringLiteral("line 2, column 10: unexpected element <chart>");
        QTest::newRow("unknown band kind") << QByteArray("<report version=\"1\"><band kind=\"footnote\"/></report>")
                                           << QStringLiteral("line 1, column 43: unknown kind \"footnote\"");
        // Height must parse as a number and also lie between 0 and 2000.
        QTest::newRow("height not a number") << QByteArray("<report version=\"1\"><band kind=\"detail\" height=\"ten\"/></report>")
                                             << QStringLiteral("line 1, column 54: attribute \"height\" must be a number from 0 to 2000");
        // A group band has to name a group declared earlier in document order.
        QTest::newRow("group band before its group")
            << QByteArray("<report version=\"1\"><band kind=\"groupHeader\" group=\"0\"/></report>")
            << QStringLiteral("line 1, column 56: band names group 0, which is not declared before it");
        QTest::newRow("data object without field")
            << QByteArray("<report version=\"1\"><band kind=\"detail\"><object kind=\"dbText\" name=\"Y\"/></band></report>")
            << QStringLiteral("line 1, column 72: object \"Y\" needs a field");
        QTest::newRow("bad colour")
            << QByteArray("<report version=\"1\"><band kind=\"detail\"><object kind=\"label\" color=\"red\"/></band></report>")
            << QStringLiteral("line 1, column 74: attribute \"color\" must be #rrggbb or transparent");
        QTest::newRow("text in a band") << QByteArray("<report version=\"1\"><band kind=\"detail\">hello</band></report>")
                                        << QStringLiteral("line 1, column 46: unexpected text");
        // 60 + 60 = 120 is at least the page width of 100, which leaves no printable width.
        QTest::newRow("margins fill the page")
            << QByteArray("<report version=\"1\"><page width=\"100\" left=\"60\" right=\"60\"/></report>")
            << QStringLiteral("line 1, column 69: the margins leave no room on the page");
        // Input that stops inside an open band is refused. Column 40 is the full length of the two
        // 20-character start tags, where input ran out.
        QTest::newRow("cut short") << QByteArray("<report version=\"1\"><band kind=\"detail\">")
                                   << QStringLiteral("line 1, column 40: Premature end of document.");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("line 1, column 0: Premature end of document.");
    }

    // For each row: the read fails, the reason matches exactly, and out still carries the sentinel
    // name.
    void refused()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, error);
        ReportTemplate out = sentinel();
        QString reason;
        QVERIFY(!ReportLayout::read(xml, out, reason));
        QCOMPARE(reason, error);
        QCOMPARE(out.name, QStringLiteral("kept"));
    }

    // The loops use <= so there is one band, or one object, more than the limit. The texts then
    // tie kMaxBands to 200 and kMaxObjectsPerBand to 2000.
    void countsAreBounded()
    {
        QByteArray xml = "<report version=\"1\">";
        for (int i = 0; i <= ReportLayout::kMaxBands; ++i)
            xml += "<band kind=\"detail\"/>";
        xml += "</report>";
        ReportTemplate out = sentinel();
        QString reason;
        QVERIFY(!ReportLayout::read(xml, out, reason));
        QVERIFY2(reason.endsWith(QStringLiteral("more than 200 bands")), qPrintable(reason));

        QByteArray objects = "<report version=\"1\"><band kind=\"detail\">";
        for (int i = 0; i <= ReportLayout::kMaxObjectsPerBand; ++i)
            objects += "<object kind=\"label\"/>";
        objects += "</band></report>";
        // out is reused from the first refused read, so it still holds the sentinel, and the final
        // name check covers both reads.
        QVERIFY(!ReportLayout::read(objects, out, reason));
        QVERIFY2(reason.endsWith(QStringLiteral("more than 2000 objects in a band")), qPrintable(reason));
        QCOMPARE(out.name, QStringLiteral("kept"));
    }

    // Checks every prefix that ends before the closing </report>. The root element is never closed
    // in these, so each one must be refused with a positioned message and no change to out.
    void everyTruncationFailsCleanly()
    {
        const QByteArray bytes = ReportLayout::write(everyKind());
        const int end = bytes.lastIndexOf("</report>");
        for (int length = 0; length < end; ++length) {
            ReportTemplate out = sentinel();
            QString reason;
            QVERIFY2(!ReportLayout::read(bytes.left(length), out, reason), qPrintable(QString::number(length)));
            QVERIFY(reason.startsWith(QStringLiteral("line ")));
            QCOMPARE(out.name, QStringLiteral("kept"));
        }
    }

    // Runs 4000 rounds with the fixed seed 18, alternating between the written everyKind layout
    // and the shipped sample. Each round makes 1 to 4 random edits before reading.
    void seededMutationsFailCleanlyOrReadWhole()
    {
        QFile shipped(QFINDTESTDATA("data/coins_by_series.xml"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QList<QByteArray> samples = {ReportLayout::write(everyKind()), shipped.readAll()};
        QRandomGenerator random(18);
        // sizeof noise - 1 leaves out the terminating NUL, so only the listed characters are used
        // as replacements.
        const char noise[] = "<>\"'&=/ !-?[]#;x0.9";
        int refused = 0;
        for (int round = 0; round < 4000; ++round) {
            QByteArray bytes = samples[round % samples.size()];
            const int changes = 1 + random.bounded(4);
            for (int c = 0; c < changes; ++c) {
                const int at = random.bounded(bytes.size());
                // There are three kinds of edit: replace one byte with a noise character, delete 1
                // to 8 bytes, or insert a copy of 0 to 39 bytes taken from elsewhere in the same
                // input.
                switch (random.bounded(3)) {
                case 0: bytes[at] = noise[random.bounded(int(sizeof noise) - 1)]; break;
                case 1: bytes.remove(at, 1 + random.bounded(8)); break;
                default: bytes.insert(at, bytes.mid(random.bounded(bytes.size()), random.bounded(40))); break;
                }
            }
            ReportTemplate out = sentinel();
            QString reason;
            // Input that is accepted must round-trip. Input that is refused must give a non-empty
            // reason and leave out unchanged.
            if (ReportLayout::read(bytes, out, reason)) {
                // What reads is whole: it writes and reads back the same.
                ReportTemplate again;
                QVERIFY(ReportLayout::read(ReportLayout::write(out), again, reason));
                QVERIFY(again == out);
            } else {
                ++refused;
                QVERIFY(!reason.isEmpty());
                QCOMPARE(out.name, QStringLiteral("kept"));
            }
        }
        // At least 1000 of the 4000 rounds must be refused, so the edits really damage the layouts
        // rather than mostly landing where they are ignored.
        QVERIFY(refused > 1000);
    }
};

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
