// The rules behind the series pictures, the size view, the coin thumbnails and the picture
// menus, without widgets.
#include "foundation/number_format.h"
#include "collection/records.h"
#include "output/coin_thumbnails.h"
#include "output/picture_menus.h"
#include "output/size_view.h"
#include "platform/image/picture.h"
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Builds the series record that the size functions read: shape code, first and second measure in
// millimetres, and the side or scallop count; everything after the first measure defaults to zero.
tnodeinfo series(quint8 shape, float first, float second = 0, quint8 sides = 0)
{
    tnodeinfo info;
    info.CoinShape = shape;
    info.Measure1 = first;
    info.Measure2 = second;
    info.CoinSubShape = sides;
    return info;
}

using Points = QList<QPoint>;

// Checks a pixel against loose thresholds instead of one exact qRgb value, so an outline that is
// shaded or blended at its edge still counts as red.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// Creates the parent folders first, then writes one byte so that existence checks find the file; a
// failed open leaves only this helper, but QVERIFY still marks the running test failed.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// Each slot calls one pure function directly on plain values or temporary files, and each _data
// function feeds rows to the slot of the same name.
class TestSeriesImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sets the decimal mark and group separator once before any slot runs, so the expected
        // labels written with a dot, such as " Size: 24.0mm", hold.
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }

    void varietyStem_data()
    {
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("stem");
        // Together the rows show the rules: digits, hyphens and apostrophes go, a Silver, the
        // first Satin and a Clad are cut out even inside a word, inner blanks stay doubled and the
        // ends lose theirs, so "Silver 2008-P" leaves "P".
        QTest::newRow("digits and hyphen dropped, silver deleted") << "Silver 2008-P" << "P";
        QTest::newRow("plain name") << "Delaware" << "Delaware";
        QTest::newRow("silver inside keeps both blanks") << "Texas Silver Proof" << "Texas  Proof";
        QTest::newRow("only the first satin") << "Satin Satin Finish" << "Satin Finish";
        QTest::newRow("clad then satin") << "Clad-Satin 2005" << "";
        QTest::newRow("silver inside a word") << "Silverton" << "ton";
        QTest::newRow("apostrophe and dots") << "Perry's Victory" << "Perrys Victory";
        QTest::newRow("empty") << "" << "";
    }
    void varietyStem()
    {
        QFETCH(QString, variety);
        QFETCH(QString, stem);
        QCOMPARE(VarietyImageStem(variety), stem);
    }

    void builtInNames_data()
    {
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("obverse");
        QTest::addColumn<QString>("reverse");
        // The silver row expects the same pair as the plain one, so the Silver word is dropped
        // before the name is built; in the dollar row the dot of "K." is dropped from the file
        // name.
        QTest::newRow("state quarter") << 345 << "Delaware" << "~SQ~Obverse.jpg" << "~SQ~Delaware.jpg";
        QTest::newRow("silver state quarter") << 345 << "Delaware Silver" << "~SQ~Obverse.jpg" << "~SQ~Delaware.jpg";
        QTest::newRow("dollar") << 356 << "James K. Polk" << "~PD~James K Polk.jpg" << "~PD~Reverse.jpg";
        QTest::newRow("park quarter") << 375 << "Yosemite" << "~SQ~ATB Obverse.jpg" << "~SQ~Yosemite.jpg";
        QTest::newRow("five ounce") << 377 << "Yosemite" << "~SQ~ATB Obverse.jpg" << "~SQ~Yosemite.jpg";
        // Both cover series give an obverse only, and series 344 gives no built-in name on either
        // side.
        QTest::newRow("quarter cover") << 379 << "Ohio" << "~SQ~FDC Ohio.jpg" << "";
        QTest::newRow("dollar cover") << 380 << "John Adams" << "~PD~FDC John Adams.jpg" << "";
        QTest::newRow("other series") << 344 << "Delaware" << "" << "";
    }
    void builtInNames()
    {
        QFETCH(int, series);
        QFETCH(QString, variety);
        QFETCH(QString, obverse);
        QFETCH(QString, reverse);
        QCOMPARE(builtInThumbnail(series, variety, CoinSide::Obverse), obverse);
        QCOMPARE(builtInThumbnail(series, variety, CoinSide::Reverse), reverse);
    }

    // Which file each side shows, against a program folder holding the shipped pictures and a
    // folder of the user's own pictures.
    void thumbnailChoice_data()
    {
        // Shipped files are placed under the Program folder of the temporary directory, and the
        // expected results show that a name beginning with "~" is looked up there.
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("variety");
        QTest::addColumn<QString>("ownObverse");
        QTest::addColumn<QString>("ownReverse");
        QTest::addColumn<QString>("obverse"); // file name shown, "" none
        QTest::addColumn<QString>("reverse");
        // The rows cover the order of choice: an own file that exists wins for its side, otherwise
        // the shipped picture is shown if it exists, otherwise nothing.
        QTest::newRow("state, none of its own") << 345 << 1999 << "Delaware" << "" << "" << "SQ~Obverse.jpg"
                                                << "SQ~Delaware.jpg";
        QTest::newRow("state, own obverse wins") << 345 << 1999 << "Delaware" << "mine.jpg" << ""
                                                 << "mine.jpg" << "SQ~Delaware.jpg";
        QTest::newRow("state, own reverse wins") << 345 << 1999 << "Delaware" << "" << "mine.jpg"
                                                 << "SQ~Obverse.jpg" << "mine.jpg";
        // The own obverse is named but never created, so the existence check fails and the side
        // falls back to the shipped picture.
        QTest::newRow("own file missing falls back") << 345 << 1999 << "Delaware" << "gone.jpg" << ""
                                                     << "SQ~Obverse.jpg" << "SQ~Delaware.jpg";
        // A reverse name is still built for this design, but no such file exists, so the side
        // stays empty.
        QTest::newRow("no shipped picture for the design") << 345 << 2009 << "Atlantis" << "" << ""
                                                           << "SQ~Obverse.jpg" << "";
        // Year 0 marks a placeholder coin: no built-in picture is offered even though the shipped
        // obverse file exists.
        QTest::newRow("placeholder shows nothing built in") << 345 << 0 << "" << "" << "" << "" << "";
        QTest::newRow("placeholder keeps its own") << 345 << 0 << "" << "mine.jpg" << "" << "mine.jpg" << "";
        QTest::newRow("cover without reverse") << 379 << 1999 << "Delaware" << "" << "" << "SQ~FDC Delaware.jpg"
                                               << "";
        QTest::newRow("cover with its own reverse") << 379 << 1999 << "Delaware" << "" << "mine.jpg"
                                                    << "SQ~FDC Delaware.jpg" << "mine.jpg";
        // Series 101 has no built-in names at all, so only the coin's own files can appear.
        QTest::newRow("ordinary series") << 101 << 1999 << "Delaware" << "" << "" << "" << "";
        QTest::newRow("ordinary series, own") << 101 << 1999 << "" << "mine.jpg" << "mine.jpg" << "mine.jpg"
                                              << "mine.jpg";
    }
    void thumbnailChoice()
    {
        QFETCH(int, series);
        QFETCH(int, year);
        QFETCH(QString, variety);
        QFETCH(QString, ownObverse);
        QFETCH(QString, ownReverse);
        QFETCH(QString, obverse);
        QFETCH(QString, reverse);
        // A fresh temporary directory for each row keeps files touched in one row out of the next.
        QTemporaryDir dir;
        useTestFolders(dir);
        const QString program = dir.filePath(QStringLiteral("Program"));
        // Only these three shipped files exist, so a built name for any other design fails the
        // existence check.
        for (const char *name : {"SQ~Obverse.jpg", "SQ~Delaware.jpg", "SQ~FDC Delaware.jpg"})
            touch(program + QLatin1Char('/') + QString::fromLatin1(name));
        const QString own = dir.filePath(QStringLiteral("own"));
        touch(own + QStringLiteral("/mine.jpg"));
        // An empty name stays empty so the coin has no own picture; any other name becomes a full
        // path in the own folder.
        const auto ownPath = [&](const QString &name) { return name.isEmpty() ? name : own + QLatin1Char('/') + name; };

        tCoinInfo coin;
        coin.CoinType = series;
        coin.Year = year;
        coin.Variety = variety;
        coin.Obverse = ownPath(ownObverse);
        coin.Reverse = ownPath(ownReverse);
        // chooseThumbnails asks the given predicate whether each candidate exists; passing
        // QFileInfo::exists makes it check the real files created above.
        const ThumbnailChoice choice = chooseThumbnails(coin, [](const QString &path) { return QFileInfo::exists(path); });
        // Only file names are compared, because the folder part changes with each temporary
        // directory.
        QCOMPARE(QFileInfo(choice.obverse).fileName(), obverse);
        QCOMPARE(QFileInfo(choice.reverse).fileName(), reverse);
    }

    // The file on disk is lower case with an upper-case extension, yet both the built obverse name
    // and the stored "~\" path find it, so shipped names are matched without regard to case or
    // separator.
    void shippedPathsIgnoreCase()
    {
        QTemporaryDir dir;
        useTestFolders(dir);
        touch(dir.filePath(QStringLiteral("Program/sq~obverse.JPG")));
        tCoinInfo coin;
        coin.CoinType = 345;
        coin.Year = 1999;
        coin.Variety = QStringLiteral("Delaware");
        // The reverse holds a shipped picture as the coin's own path, written with a backslash
        // after the "~".
        coin.Reverse = QStringLiteral("~\\SQ~OBVERSE.jpg"); // an own file stored the Windows way
        const ThumbnailChoice choice = chooseThumbnails(coin, [](const QString &path) { return QFileInfo::exists(path); });
        QCOMPARE(QFileInfo(choice.obverse).fileName(), QStringLiteral("sq~obverse.JPG"));
        QCOMPARE(QFileInfo(choice.reverse).fileName(), QStringLiteral("sq~obverse.JPG"));
    }

    void thumbnailLayout()
    {
        // Open, with a 9-pixel button: the client width is the 150-pixel pictures plus the button
        // (159), and the two pictures stack at x 9, the reverse 150 pixels lower.
        const ThumbnailLayout open = layoutThumbnails(true, 301, 9);
        QCOMPARE(open.clientWidth, 159);
        QCOMPARE(open.obverse, QRect(9, 0, 150, 150));
        QCOMPARE(open.reverse, QRect(9, 150, 150, 150));
        QCOMPARE(open.buttonText, QStringLiteral(">"));
        // Closed, only the button's width remains, the picture rectangles are empty and the button
        // text flips.
        const ThumbnailLayout closed = layoutThumbnails(false, 301, 9);
        QCOMPARE(closed.clientWidth, 9);
        QVERIFY(closed.obverse.isEmpty());
        QCOMPARE(closed.buttonText, QStringLiteral("<"));
    }

    // A large JPEG is reduced while it is decoded, and a file is decoded once until it changes.
    void thumbnailCache()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.jpg"));
        Picture big;
        // A 2000 by 1600 image, large enough that decoding at full size would be well above any
        // thumbnail view.
        big.image = QImage(2000, 1600, QImage::Format_RGB32);
        big.image.fill(qRgb(20, 120, 200));
        QString error;
        QVERIFY2(savePicture(path, big, error), qPrintable(error));

        ThumbnailCache cache;
        QImage shown;
        // The expected size is consistent with the largest power-of-two reduction that is no
        // smaller than the view: 2000/16 is 125, below 150, while 2000/8 gives 250 by 200.
        QVERIFY(cache.picture(path, QSize(150, 150), shown));
        QCOMPARE(shown.size(), QSize(250, 200)); // an eighth: still larger than the view
        // The same path at the same view size comes from the cache, so the decode count stays at
        // 1.
        QVERIFY(cache.picture(path, QSize(150, 150), shown));
        QCOMPARE(cache.decodeCount(), 1);
        // A 300-pixel view needs a new decode: an eighth (250) is now too small, a quarter gives
        // 500 by 400.
        QVERIFY(cache.picture(path, QSize(300, 300), shown));
        QCOMPARE(shown.size(), QSize(500, 400));
        QCOMPARE(cache.decodeCount(), 2);

        // Saving a new image at the same path changes the file, so the next request decodes again;
        // at 400 pixels a quarter would be 100, below 150, so half gives 200 by 200.
        big.image = QImage(400, 400, QImage::Format_RGB32);
        big.image.fill(Qt::black);
        QVERIFY(savePicture(path, big, error));
        QVERIFY(cache.picture(path, QSize(150, 150), shown));
        QCOMPARE(cache.decodeCount(), 3);
        QCOMPARE(shown.size(), QSize(200, 200));

        // A missing file returns false and leaves the output image null rather than holding the
        // previous picture.
        QVERIFY(!cache.picture(dir.filePath(QStringLiteral("none.jpg")), QSize(150, 150), shown));
        QVERIFY(shown.isNull());
    }

    void viewSizeRule_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<bool>("enabled");
        // Round, square, polygon and scallop shapes need only a first measure of at least 1;
        // rectangles and notes also need a second. The rows at 0.9 and exactly 1 show that the
        // bound is inclusive.
        QTest::newRow("round") << 0 << 24.0f << 0.0f << true;
        QTest::newRow("round below 1") << 0 << 0.9f << 0.0f << false;
        QTest::newRow("square") << 1 << 20.0f << 0.0f << true;
        QTest::newRow("rectangle needs both") << 2 << 30.0f << 0.0f << false;
        QTest::newRow("rectangle") << 2 << 30.0f << 20.0f << true;
        QTest::newRow("polygon") << 3 << 28.0f << 0.0f << true;
        QTest::newRow("scallop") << 4 << 28.0f << 0.5f << true;
        QTest::newRow("note needs both") << 5 << 156.0f << 0.0f << false;
        QTest::newRow("note") << 5 << 156.0f << 66.3f << true;
        QTest::newRow("exactly 1") << 5 << 1.0f << 1.0f << true;
    }
    void viewSizeRule()
    {
        QFETCH(int, shape);
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(bool, enabled);
        // The int column is narrowed to quint8, the type of the stored shape code.
        QCOMPARE(viewSizeEnabled(series(quint8(shape), first, second)), enabled);
    }

    void labels_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<QString>("label");
        // A round coin's label shows one measure with one decimal and ignores the second measure,
        // 5 here.
        QTest::newRow("round") << 0 << 24.0f << 5.0f << " Size: 24.0mm";
        // The stored single is a little below 19.05.
        QTest::newRow("round 19.05") << 0 << 19.05f << 0.0f << " Size: 19.0mm";
        // A square prints its first measure twice, and the stored second measure of 9 is not used.
        QTest::newRow("square repeats the first") << 1 << 25.0f << 9.0f << " Size: 25.0mm by 25.0mm";
        QTest::newRow("rectangle") << 2 << 30.0f << 20.0f << " Size: 30.0mm by 20.0mm";
        // 27.25 is exact as a float and is shown as 27.3, so in this row a tie rounds upward.
        QTest::newRow("polygon") << 3 << 27.25f << 0.0f << " Size: 27.3mm";
        QTest::newRow("note") << 5 << 156.0f << 66.3f << " Size: 156.0mm by 66.3mm";
    }
    void labels()
    {
        QFETCH(int, shape);
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(QString, label);
        QCOMPARE(sizeLabel(series(quint8(shape), first, second)), label);
    }

    void coinGeometry_data()
    {
        QTest::addColumn<int>("stack");
        QTest::addColumn<int>("shape");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("stackRect");
        QTest::addColumn<int>("outline"); // SizeViewLayout::Shape
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QPoint>("bottomRight");
        // The corner radius of a RoundRect is half its shorter side in these rows: 303 - 97 = 206
        // gives 103, and 330 - 70 = 260 gives 130; ellipses take 0.
        QTest::addColumn<int>("corner");
        // Larger than the euro: the stack shrinks to 25.7 / 30 of the width, the coin fills it
        // less 2 pixels.
        QTest::newRow("euro, larger coin") << 1 << 0 << 30.0f << 0.0f << 200 << QRect(14, 14, 171, 171)
                                           << int(SizeViewLayout::Ellipse) << QPoint(0, 0) << QPoint(199, 199) << 0;
        // 30 by 20 mm becomes 312 by 206 pixels, a ratio of about 1.5, centred so that 44 + 356
        // and 97 + 303 both make 400.
        QTest::newRow("US rectangle 30 by 20") << 2 << 2 << 30.0f << 20.0f << 400 << QRect(0, 0, 400, 400)
                                               << int(SizeViewLayout::RoundRect) << QPoint(44, 97) << QPoint(356, 303)
                                               << 103;
        // Swapping the two measures swaps the axes, giving the same rectangle turned upright.
        QTest::newRow("rectangle taller than long") << 2 << 2 << 20.0f << 30.0f << 400 << QRect(0, 0, 400, 400)
                                                    << int(SizeViewLayout::RoundRect) << QPoint(97, 44)
                                                    << QPoint(303, 356) << 103;
        QTest::newRow("square 25") << 2 << 1 << 25.0f << 0.0f << 400 << QRect(0, 0, 400, 400)
                                   << int(SizeViewLayout::RoundRect) << QPoint(70, 70) << QPoint(330, 330) << 130;
        // With stack 2 the stack rectangle is the whole 400-pixel view, and a 24 mm coin spans 75
        // to 324.
        QTest::newRow("round 24") << 2 << 0 << 24.0f << 0.0f << 400 << QRect(0, 0, 400, 400)
                                  << int(SizeViewLayout::Ellipse) << QPoint(75, 75) << QPoint(324, 324) << 0;
        // Half the reference, so about half the width; the stored single makes e 197, not 198.
        QTest::newRow("round 19.05") << 2 << 0 << 19.05f << 0.0f << 400 << QRect(0, 0, 400, 400)
                                     << int(SizeViewLayout::Ellipse) << QPoint(101, 101) << QPoint(298, 298) << 0;
        // Stack 0 keeps the full 300-pixel stack rectangle at this size, and the coin spans 1 to
        // 298.
        QTest::newRow("australia") << 0 << 0 << 33.91f << 0.0f << 300 << QRect(0, 0, 300, 300)
                                   << int(SizeViewLayout::Ellipse) << QPoint(1, 1) << QPoint(298, 298) << 0;
    }
    void coinGeometry()
    {
        QFETCH(int, stack);
        QFETCH(int, shape);
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(int, width);
        QFETCH(QRect, stackRect);
        QFETCH(int, outline);
        QFETCH(QPoint, topLeft);
        QFETCH(QPoint, bottomRight);
        QFETCH(int, corner);
        // The view is square, width by width, matching the stack rectangles given in the rows.
        const SizeViewLayout layout =
            sizeViewLayout(series(quint8(shape), first, second), coinStack(stack), QSize(width, width));
        // Layouts for coin stacks never set the note flag.
        QVERIFY(!layout.note);
        QCOMPARE(layout.stackRect, stackRect);
        QCOMPARE(int(layout.shape), outline);
        QCOMPARE(layout.topLeft, topLeft);
        QCOMPARE(layout.bottomRight, bottomRight);
        QCOMPARE(layout.corner, corner);
    }

    void noteGeometry_data()
    {
        QTest::addColumn<float>("length");
        QTest::addColumn<float>("height");
        QTest::addColumn<QRect>("bill");
        QTest::addColumn<QPoint>("outlineEnd");
        // 100 by 50 mm fits inside the bill, which stays at 800 by 340, and the outline ends at
        // 512 by 256, 5.12 pixels per millimetre on both axes.
        QTest::newRow("smaller than the bill") << 100.0f << 50.0f << QRect(0, 0, 800, 340) << QPoint(512, 256);
        // At 200 mm the outline takes the full 800 pixels (4 per millimetre, so 80 mm gives 319
        // from the frame at 1), and the bill shrinks to 623 by 265, about 0.78 of 800 by 340.
        QTest::newRow("longer: the bill shrinks") << 200.0f << 80.0f << QRect(0, 0, 623, 265) << QPoint(800, 319);
        // Just above the bill: the outline meets the bill's edges.
        QTest::newRow("156 by 66.3") << 156.0f << 66.3f << QRect(0, 0, 799, 339) << QPoint(799, 339);
    }
    void noteGeometry()
    {
        QFETCH(float, length);
        QFETCH(float, height);
        QFETCH(QRect, bill);
        QFETCH(QPoint, outlineEnd);
        // billStack is drawn into an 800 by 340 view, the size of the bill rectangle in the first
        // row.
        const SizeViewLayout layout = sizeViewLayout(series(5, length, height), billStack(), QSize(800, 340));
        QVERIFY(layout.note);
        QCOMPARE(layout.stackRect, bill);
        QCOMPARE(int(layout.shape), int(SizeViewLayout::Frame));
        // In every row the frame starts one pixel in from the top-left corner.
        QCOMPARE(layout.topLeft, QPoint(1, 1));
        QCOMPARE(layout.bottomRight, outlineEnd);
    }

    void polygon()
    {
        // Six sides give seven points, the first repeated to close the outline, starting at the
        // top and going left; 50 × cos 30° ≈ 43.3 puts the side corners at 57 and 143.
        QCOMPARE(polygonPoints(QPoint(100, 100), 50, 6),
                 (Points{{100, 50}, {57, 75}, {57, 125}, {100, 150}, {143, 125}, {143, 75}, {100, 50}}));
        // Fewer than two sides give no points, so nothing is drawn.
        QVERIFY(polygonPoints(QPoint(100, 100), 50, 1).isEmpty());
        QVERIFY(polygonPoints(QPoint(100, 100), 50, 0).isEmpty());
        // The stored byte allows 255 sides; more than 64 are drawn with 64.
        QCOMPARE(polygonPoints(QPoint(100, 100), 50, 200).size(), 65);
        // 64 sides plus the closing point make 65, the same count that 200 sides produce.
        QCOMPARE(polygonPoints(QPoint(100, 100), 50, 64).size(), 65);
    }

    void scallops()
    {
        // Four scallops give sixteen points, four for each scallop, starting at the top and going
        // right, with no repeated point at the end.
        QCOMPARE(scallopPoints(QPoint(100, 100), 50, 4),
                 (Points{{100, 50}, {118, 55}, {131, 69}, {145, 82}, {150, 100}, {145, 118}, {131, 131}, {118, 145},
                         {100, 150}, {82, 145}, {69, 131}, {55, 118}, {50, 100}, {55, 82}, {69, 69}, {82, 55}}));
        // One scallop has no rim, none would divide by zero: no outline either way.
        QVERIFY(scallopPoints(QPoint(100, 100), 50, 1).isEmpty());
        QVERIFY(scallopPoints(QPoint(100, 100), 50, 0).isEmpty());
        // A scallop series with a side count of 0 gets NoOutline and no segments, rather than an
        // outline built from an empty point list.
        const SizeViewLayout layout = sizeViewLayout(series(4, 28, 0, 0), coinStack(2), QSize(400, 400));
        QCOMPARE(int(layout.shape), int(SizeViewLayout::NoOutline));
        QVERIFY(layout.segments.empty());
    }

    void rotation()
    {
        // The offset (0, -20) lies 20 pixels above the centre; a 90-degree turn moves it 20 to the
        // right, which is clockwise on a y-down screen.
        QCOMPARE(RotatePoint(QPoint(10, 10), 0, -20, 90), QPoint(30, 10));
        QCOMPARE(RotatePoint(QPoint(10, 10), 0, -20, 180), QPoint(10, 30));
        // Cut toward zero on both sides of the centre.
        QCOMPARE(RotatePoint(QPoint(0, 0), 0, -49, 22.5), QPoint(18, -45));
        // 49 × sin 22.5° ≈ 18.75 and 49 × cos 22.5° ≈ 45.27 become 18 and 45, and -18.75 becomes
        // -18 rather than -19.
        QCOMPARE(RotatePoint(QPoint(0, 0), 0, -49, -22.5), QPoint(-18, -45));
    }

    void smoothOutlineSegments()
    {
        // A 3-pixel square: each edge keeps its middle pixel, the corners' control points land
        // on halves, which go to the even side.
        const std::vector<OutlineSegment> square = DrawSmoothOutline(Points{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, 0.5, 100);
        // Four edges give eight segments, alternating a straight middle on each edge with a curve
        // around the next corner, starting with the first edge's line.
        QCOMPARE(square.size(), size_t(8));
        // A Line segment leaves both control points default-constructed; only from and to carry
        // data.
        QCOMPARE(square[0], (OutlineSegment{OutlineSegment::Line, {1, 0}, {}, {}, {2, 0}}));
        QCOMPARE(square[1], (OutlineSegment{OutlineSegment::Bezier, {2, 0}, {3, 0}, {3, 0}, {3, 1}}));
        // A 9-pixel edge: 1.5 goes to 2.
        const std::vector<OutlineSegment> larger = DrawSmoothOutline(Points{{0, 0}, {9, 0}, {9, 9}, {0, 9}}, 0.5, 100);
        // The curve runs from where the first edge's straight part ends, at (6, 0), through
        // controls on each edge to (9, 3), where the next straight part begins.
        QCOMPARE(larger[1], (OutlineSegment{OutlineSegment::Bezier, {6, 0}, {7, 0}, {9, 2}, {9, 3}}));
        // The limit caps the reach of a long edge.
        const std::vector<OutlineSegment> limited = DrawSmoothOutline(Points{{0, 0}, {300, 0}, {300, 300}}, 0.5, 20);
        // With the limit set to 20, each corner's curve reaches only 20 pixels into this 300-pixel
        // edge, so the straight part runs from 20 to 280.
        QCOMPARE(limited[0].from, QPoint(20, 0));
        QCOMPARE(limited[0].to, QPoint(280, 0));
        // An empty point list gives no segments.
        QVERIFY(DrawSmoothOutline(Points{}, 0.5, 20).empty());
    }

    // The polygon repeats its first corner: the edge between the two has no length and no
    // direction, and bends nothing.
    void repeatedCorner()
    {
        const Points corners = polygonPoints(QPoint(100, 100), 50, 6);
        const std::vector<OutlineSegment> segments = DrawSmoothOutline(corners, 0.5, 20);
        // The seven points, the first repeated, make seven edges of two segments each, counting
        // the zero-length edge between the last point and the first.
        QCOMPARE(segments.size(), size_t(14));
        // Every endpoint and control point must stay inside the 200-pixel square, so the
        // zero-length edge may not produce coordinates far outside the polygon.
        const QRect sane(0, 0, 200, 200);
        for (const OutlineSegment &segment : segments) {
            QVERIFY(sane.contains(segment.from));
            QVERIFY(sane.contains(segment.to));
            if (segment.kind == OutlineSegment::Bezier) {
                QVERIFY(sane.contains(segment.control1));
                QVERIFY(sane.contains(segment.control2));
            }
        }
        // The edge from the last corner back to the first one is a point at the top corner.
        QCOMPARE(segments[12].from, QPoint(100, 50));
        QCOMPARE(segments[12].to, QPoint(100, 50));
    }

    // The drawing: outline pixels where the layout puts them, the stack inside, the overlay's
    // red left out.
    void drawing()
    {
        QImage stack(400, 400, QImage::Format_RGB32);
        stack.fill(qRgb(128, 128, 128));
        QImage overlay(400, 400, QImage::Format_RGB32);
        overlay.fill(qRgb(255, 0, 0));
        // Apart from this one blue pixel, the overlay is red everywhere.
        overlay.setPixel(200, 200, qRgb(0, 0, 255)); // the legend's only mark
        // The same round 24 mm coin on stack 2 in a 400-pixel view as the geometry row, so the
        // circle spans 75 to 324.
        const SizeViewLayout layout = sizeViewLayout(series(0, 24), coinStack(2), stack.size());

        const QImage plain = drawSizeView(layout, stack, overlay, false);
        QCOMPARE(plain.size(), stack.size());
        // These three pixels sit on the circle's top, left and right edges from that layout.
        QVERIFY(isRed(plain.pixel(199, 75)));  // top of the circle
        QVERIFY(isRed(plain.pixel(75, 199)));  // its left
        QVERIFY(isRed(plain.pixel(323, 199))); // its right
        // Without the legend, none of the overlay is drawn: the centre keeps the stack's grey.
        QCOMPARE(plain.pixel(200, 200), qRgb(128, 128, 128));
        QCOMPARE(plain.pixel(20, 20), qRgb(128, 128, 128));

        const QImage legend = drawSizeView(layout, stack, overlay, true);
        // With the legend, the blue mark is copied, while the overlay's red at (20, 20) is still
        // left out.
        QCOMPARE(legend.pixel(200, 200), qRgb(0, 0, 255));
        QCOMPARE(legend.pixel(20, 20), qRgb(128, 128, 128));
        QVERIFY(isRed(legend.pixel(199, 75)));

        // A note: white beside the shrunk bill, the outline along its frame.
        QImage bill(800, 340, QImage::Format_RGB32);
        bill.fill(qRgb(0, 128, 0));
        // A note is drawn with a null overlay image, and the bill shrinks to 623 by 265 for a 200
        // by 80 note.
        const QImage note = drawSizeView(sizeViewLayout(series(5, 200, 80), billStack(), bill.size()), bill, QImage(), true);
        // (700, 330) lies outside the shrunk 623 by 265 bill, so it is painted white.
        QCOMPARE(note.pixel(700, 330), qRgb(255, 255, 255));
        QCOMPARE(note.pixel(300, 150), qRgb(0, 128, 0));
        // The frame starts at (1, 1), so the red outline appears on column 1 and on row 1.
        QVERIFY(isRed(note.pixel(1, 150)));
        QVERIFY(isRed(note.pixel(300, 1)));
    }

    void menuTables_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("widest");
        QTest::addColumn<QList<int>>("columnSizes");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // 56 rows are split into four columns of 14.
        QTest::newRow("states") << int(PictureMenu::StateQuarters) << 56 << 25 << QList<int>{14, 14, 14, 14}
                                << "Delaware 1999" << "Mariana Islands 2009";
        QTest::newRow("sites") << int(PictureMenu::BeautifulQuarters) << 56 << 35 << QList<int>{14, 14, 14, 14}
                               << "Hot Springs 2010" << "Tuskegee Airmen 2021";
        // The 38 rows are split into columns of 16, 16 and 6.
        QTest::newRow("dollars") << int(PictureMenu::PresidentialDollars) << 38 << 40 << QList<int>{16, 16, 6}
                                 << "2007 George Washington (1789-1797)" << "2016 Gerald R. Ford (1974-1977)";
    }
    void menuTables()
    {
        QFETCH(int, menu);
        QFETCH(int, rows);
        QFETCH(int, widest);
        QFETCH(QList<int>, columnSizes);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const PictureMenuTable &table = pictureMenuTable(PictureMenu(menu));
        QCOMPARE(table.rows.size(), rows);
        QCOMPARE(table.widest, widest);
        for (const QString &row : table.rows)
            QVERIFY2(row.size() <= widest && !row.contains(QLatin1Char('&')), qPrintable(row));
        QCOMPARE(table.rows.first(), first);
        QCOMPARE(table.rows.last(), last);
        // removeDuplicates returns the number of rows it removed, so 0 means every row is
        // distinct.
        QCOMPARE(QStringList(table.rows).removeDuplicates(), 0);
        QList<int> sizes;
        for (const QStringList &column : pictureMenuColumns(table))
            sizes << int(column.size());
        QCOMPARE(sizes, columnSizes);
    }

    // Five a year, one for 2021; four dollars a year, two for 2016.
    void menuYears()
    {
        // Counts rows by their four-character year, read from the start of the row or from its
        // end.
        const auto yearsOf = [](const QStringList &rows, bool leading) {
            QMap<QString, int> count;
            for (const QString &row : rows)
                ++count[leading ? row.left(4) : row.right(4)];
            return count;
        };
        const QMap<QString, int> sites = yearsOf(pictureMenuTable(PictureMenu::BeautifulQuarters).rows, false);
        // Twelve years at five a year, except one in 2021, make 11 × 5 + 1 = 56, the row count
        // checked in menuTables.
        QCOMPARE(sites.size(), 12);
        QCOMPARE(sites.value(QStringLiteral("2010")), 5);
        QCOMPARE(sites.value(QStringLiteral("2021")), 1);
        const QMap<QString, int> dollars = yearsOf(pictureMenuTable(PictureMenu::PresidentialDollars).rows, true);
        // Ten years at four a year, except two in 2016, make 9 × 4 + 2 = 38, the dollar menu's row
        // count.
        QCOMPARE(dollars.size(), 10);
        QCOMPARE(dollars.value(QStringLiteral("2015")), 4);
        QCOMPARE(dollars.value(QStringLiteral("2016")), 2);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no widget or GUI application is
// created.
QTEST_GUILESS_MAIN(TestSeriesImages)
#include "test_series_images.moc"
