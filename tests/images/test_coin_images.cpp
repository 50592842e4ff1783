// The coin images page's rules: image entries packed and unpacked, a coin's tabs, what loading,
// saving, erasing and labelling record and queue, the save naming, and the view geometry.
#include "collection/comma_text.h"
#include "collection/records.h"
#include "output/coin_images.h"

#include <QtTest>

// Lets CropAmounts be a column type in QTest::addColumn and be read back with QFETCH.
Q_DECLARE_METATYPE(CropAmounts)

using Captions = QList<QPair<QString, int>>;

namespace {

// Flattens the tabs into caption and tag pairs so that a whole tab list can be checked with a
// single QCOMPARE.
Captions captionsOf(const tCoinInfo *coin)
{
    Captions out;
    for (const ImageTab &tab : coinImageTabs(coin))
        out << qMakePair(tab.caption, tab.tag);
    return out;
}

} // namespace

class TestCoinImages : public QObject
{
    Q_OBJECT
private slots:
    void packEntry_data();
    void packEntry();
    void unpackEntry_data();
    void unpackEntry();
    void tabsOfACoin();
    void queueing();
    void labelKeepsBarePathWhole();
    void eraseFurtherPictures();
    void saveNaming_data();
    void saveNaming();
    void crop_data();
    void crop();
    void resizeGeometry_data();
    void resizeGeometry();
    void zoomAndLayout();
    void buttonStates_data();
    void buttonStates();
};

// A field that holds a blank, comma or quote is wrapped in double quotes, with each inner quote
// doubled. An empty label still leaves the trailing comma.
void TestCoinImages::packEntry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("packed");
    QTest::newRow("plain") << "/pics/a.jpg" << "Edge" << "/pics/a.jpg,Edge";
    QTest::newRow("blank in path") << "/pics/my coin.jpg" << "Edge" << "\"/pics/my coin.jpg\",Edge";
    QTest::newRow("comma in label") << "/a.jpg" << "left, right" << "/a.jpg,\"left, right\"";
    QTest::newRow("quote in label") << "/a.jpg" << "the \"good\" one" << "/a.jpg,\"the \"\"good\"\" one\"";
    QTest::newRow("no label") << "/a.jpg" << "" << "/a.jpg,";
    QTest::newRow("nothing") << "" << "" << ",";
}

// Each row also checks the round trip: unpacking the packed text must give back the same file and
// label.
void TestCoinImages::packEntry()
{
    QFETCH(QString, file);
    QFETCH(QString, label);
    QFETCH(QString, packed);
    QCOMPARE(PackImageEntry(file, label), packed);
    QString f, l;
    UnpackImageEntry(packed, f, l);
    QCOMPARE(f, file);
    QCOMPARE(l, label);
}

void TestCoinImages::unpackEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    // An entry with no comma is taken whole as the file, blank included, with an empty label.
    QTest::newRow("bare path with a blank") << "/pics/my coin.jpg" << "/pics/my coin.jpg" << "";
    QTest::newRow("empty entry") << "" << "" << "";
    QTest::newRow("two items") << "/a.jpg,Edge" << "/a.jpg" << "Edge";
    // With a comma present, an unquoted blank ends an item, so "/a b.jpg,Edge" gives "/a" and
    // "b.jpg". Edge is dropped because only the first two items are kept.
    QTest::newRow("unquoted blank ends the item") << "/a b.jpg,Edge" << "/a" << "b.jpg";
    QTest::newRow("three items keep two") << "/a.jpg,Edge,more" << "/a.jpg" << "Edge";
}

void TestCoinImages::unpackEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(QString, label);
    QString f, l;
    UnpackImageEntry(entry, f, l);
    QCOMPARE(f, file);
    QCOMPARE(l, label);
}

void TestCoinImages::tabsOfACoin()
{
    tCoinInfo coin;
    // A fresh coin has four tabs, with captions left empty: obverse, reverse, receipt and the add
    // tab.
    QCOMPARE(captionsOf(&coin), (Captions{{"", ObverseTag}, {"", ReverseTag}, {"", ReceiptTag}, {"", AddImageTag}}));
    coin.OtherImages = toCommaText({PackImageEntry(QStringLiteral("/p/a b.jpg"), QStringLiteral("Edge")),
                                    PackImageEntry(QStringLiteral("/p/c.jpg"), QStringLiteral("Slab, back"))});
    // Further pictures get tabs before the add tab, in list order, captioned by their labels.
    QCOMPARE(captionsOf(&coin), (Captions{{"", ObverseTag}, {"", ReverseTag}, {"", ReceiptTag}, {"Edge", FurtherImageTag},
                                          {"Slab, back", FurtherImageTag}, {"", AddImageTag}}));
    // coinImagePath indexes by tab position, so the first further picture is at 3. Index 5 is the
    // add tab here, so its path is empty.
    QCOMPARE(coinImagePath(coin, FurtherImageTag, 3), QStringLiteral("/p/a b.jpg"));
    QCOMPARE(coinImagePath(coin, FurtherImageTag, 4), QStringLiteral("/p/c.jpg"));
    QCOMPARE(coinImagePath(coin, FurtherImageTag, 5), QString());
    // One empty further picture (the add tab's) is one tab, and stays one.
    tCoinInfo blank;
    appendEmptyImage(blank);
    // An appended empty picture is stored as an empty quoted item, and each one adds a tab: 5,
    // then 6.
    QCOMPARE(blank.OtherImages, QStringLiteral("\"\""));
    QCOMPARE(coinImageTabs(&blank).size(), 5);
    appendEmptyImage(blank);
    QCOMPARE(coinImageTabs(&blank).size(), 6);
    // A list of blanks alone counts as no further pictures, which leaves the four fixed tabs.
    blank.OtherImages = QStringLiteral("   ");
    QCOMPARE(coinImageTabs(&blank).size(), 4);
}

void TestCoinImages::queueing()
{
    tCoinInfo coin;
    QStringList queue;
    coin.Obverse = QStringLiteral("/p/old.jpg");
    // The queue collects paths pushed out by loading, saving or erasing. Loading queues the old
    // path even when the same file is loaded again.
    recordLoadedImage(coin, ObverseTag, 0, QStringLiteral("/p/old.jpg"), QString(), queue);
    QCOMPARE(queue, QStringList{"/p/old.jpg"}); // loading queues even the same file
    QCOMPARE(coin.Obverse, QStringLiteral("/p/old.jpg"));
    queue.clear();
    // Saving compares paths without regard to case or surrounding blanks, so this counts as the
    // same file and nothing is queued.
    recordSavedImage(coin, ObverseTag, 0, QStringLiteral(" /P/OLD.JPG "), QString(), queue);
    QVERIFY(queue.isEmpty()); // the same file but for case and blanks
    recordSavedImage(coin, ObverseTag, 0, QStringLiteral("/p/new.tif"), QString(), queue);
    // The queued text is the stored path exactly as written, blanks and capitals included.
    QCOMPARE(queue, QStringList{" /P/OLD.JPG "});
    QCOMPARE(coin.Obverse, QStringLiteral("/p/new.tif"));
    queue.clear();
    recordSavedImage(coin, ReceiptTag, 2, QStringLiteral("/p/r.jpg"), QString(), queue);
    QVERIFY(queue.isEmpty()); // nothing was there
    // Erasing queues the current path and empties the field.
    eraseCoinImage(coin, ReceiptTag, 2, queue);
    QCOMPARE(queue, QStringList{"/p/r.jpg"});
    QVERIFY(coin.Receipt.isEmpty());
    // Further pictures are replaced without queueing.
    queue.clear();
    coin.OtherImages = toCommaText({PackImageEntry(QStringLiteral("/p/e.jpg"), QStringLiteral("Edge"))});
    // Tab 3 is the first further picture. Its entry is replaced in place and its old path is not
    // queued.
    recordLoadedImage(coin, FurtherImageTag, 3, QStringLiteral("/p/e2.jpg"), QStringLiteral("Edge"), queue);
    QVERIFY(queue.isEmpty());
    QCOMPARE(coinImagePath(coin, FurtherImageTag, 3), QStringLiteral("/p/e2.jpg"));
}

void TestCoinImages::labelKeepsBarePathWhole()
{
    tCoinInfo coin;
    // A bare path with a blank, as older files hold.
    coin.OtherImages = QStringLiteral("\"/pics/my coin.jpg\"");
    // Tab 3 maps to the first entry of OtherImages, index 0. Adding a label must keep the quoted
    // bare path as one file.
    setImageLabel(coin, 3, QStringLiteral("Edge"));
    QString file, label;
    UnpackImageEntry(otherImageEntries(coin).value(0), file, label);
    QCOMPARE(file, QStringLiteral("/pics/my coin.jpg"));
    QCOMPARE(label, QStringLiteral("Edge"));
    QCOMPARE(coinImageTabs(&coin).at(3).caption, QStringLiteral("Edge"));
}

void TestCoinImages::eraseFurtherPictures()
{
    tCoinInfo coin;
    appendEmptyImage(coin);
    // An empty further picture needs no confirmation to erase. Erasing it leaves OtherImages empty
    // and the four fixed tabs.
    QVERIFY(!eraseAsks(coin, FurtherImageTag, 3)); // the empty one goes without a question
    QStringList queue;
    eraseCoinImage(coin, FurtherImageTag, 3, queue);
    QVERIFY(queue.isEmpty());
    QVERIFY(coin.OtherImages.isEmpty());
    QCOMPARE(coinImageTabs(&coin).size(), 4);
    // Labelling a tab with no entry behind it first creates the missing entry.
    setImageLabel(coin, 3, QStringLiteral("Edge")); // pads a missing entry
    recordSavedImage(coin, FurtherImageTag, 3, QStringLiteral("/p/e.jpg"), QStringLiteral("Edge"), queue);
    appendEmptyImage(coin);
    // The packed entry text is captured before the erase, because the queue gets the whole entry
    // and not just its path.
    const QString stored = otherImageEntries(coin).value(0);
    QVERIFY(eraseAsks(coin, FurtherImageTag, 3));
    QVERIFY(eraseAsks(coin, ObverseTag, 0));
    eraseCoinImage(coin, FurtherImageTag, 3, queue);
    QCOMPARE(queue, QStringList{stored}); // the entry text, as kept for the clean-up
    QCOMPARE(coinImageTabs(&coin).size(), 5);
}

void TestCoinImages::saveNaming_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("filterForCurrent");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("replaced");
    // The rows map filter indices to extensions: 1 JPG, 2 BMP, 3 PCX, 4 TIF, 5 EMF, 6 WMF. A typed
    // extension that does not match the filter is replaced by the filter's own, in capitals. A
    // matching one keeps the case as typed.
    QTest::newRow("bmp typed under JPEG") << "" << 1 << "/p/coin.bmp" << 1 << "/p/coin.JPG" << true;
    QTest::newRow("no extension") << "/p/a.TIF" << 4 << "/p/coin" << 4 << "/p/coin.TIF" << true;
    QTest::newRow("lower case kept") << "/p/a.jpg" << 1 << "/p/coin.jpg" << 1 << "/p/coin.jpg" << false;
    QTest::newRow("mixed case kept") << "/p/a.Pcx" << 3 << "/p/coin.Pcx" << 3 << "/p/coin.Pcx" << false;
    QTest::newRow("wmf") << "/p/a.wmf" << 6 << "/p/coin.emf" << 6 << "/p/coin.WMF" << true;
    // A png has no filter of its own and maps to filter 1. The dot in "x.y" is in a folder name,
    // so "coin" counts as having no extension.
    QTest::newRow("png current picks the first") << "/p/a.png" << 1 << "/p/x.y/coin" << 2 << "/p/x.y/coin.BMP" << true;
    QTest::newRow("dotted folder, blanks") << " /p/a.bmp " << 2 << "/p/my.coins/obverse" << 5 << "/p/my.coins/obverse.EMF"
                                           << true;
}

void TestCoinImages::saveNaming()
{
    QFETCH(QString, current);
    QFETCH(int, filterForCurrent);
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, saved);
    QFETCH(bool, replaced);
    // Rows with no current file skip the filter lookup.
    if (!current.isEmpty())
        QCOMPARE(saveFilterForPath(current), filterForCurrent);
    // The flag starts as the opposite of the expected value, so the check fails unless
    // savedImageName sets it.
    bool wasReplaced = !replaced;
    QCOMPARE(savedImageName(chosen, filter, &wasReplaced), saved);
    QCOMPARE(wasReplaced, replaced);
}

void TestCoinImages::crop_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<CropAmounts>("expected");
    // At 50% the 600x400 picture is drawn at 300x200 and fits inside 400x400, so nothing is cut
    // and every amount stays at zero.
    QTest::newRow("whole picture in view") << 50.0 << QPoint(0, 0) << QSize(400, 400) << QSize(600, 400)
                                           << CropAmounts{0, 0, 0, 0};
    // At 200% the scroll of (100, 60) becomes left 50 and top 30. The 300x200 client shows 150x100
    // picture pixels, so right is 400-50-150=200 and bottom is 300-30-100=170.
    QTest::newRow("zoomed in, scrolled") << 200.0 << QPoint(100, 60) << QSize(300, 200) << QSize(400, 300)
                                         << CropAmounts{50, 30, 200, 170};
    // At 150%, 7/1.5 truncates to 4 and 100/1.5 truncates to 66. That gives right 200-4-66=130 and
    // bottom 90-4-66=20.
    QTest::newRow("odd zoom truncates") << 150.0 << QPoint(7, 7) << QSize(100, 100) << QSize(200, 90)
                                        << CropAmounts{4, 4, 130, 20};
}

void TestCoinImages::crop()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    QFETCH(QSize, client);
    QFETCH(QSize, picture);
    QFETCH(CropAmounts, expected);
    const CropAmounts got = visibleCrop(zoom, scroll.x(), scroll.y(), client, picture);
    // The four amounts are compared together as lists of ints.
    QCOMPARE(QList<int>({got.left, got.top, got.right, got.bottom}),
             QList<int>({expected.left, expected.top, expected.right, expected.bottom}));
}

void TestCoinImages::resizeGeometry_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QSize>("expected");
    // The longer side fills the view and the other side scales with it: 400x200 into 300x300 is
    // scaled by 0.75 to 300x150.
    QTest::newRow("landscape") << QSize(400, 200) << QSize(300, 300) << QSize(300, 150);
    QTest::newRow("portrait") << QSize(200, 400) << QSize(300, 300) << QSize(150, 300);
    // A square picture takes the whole view, even one that is not square.
    QTest::newRow("square") << QSize(50, 50) << QSize(300, 280) << QSize(300, 280);
    // Width 600 would scale the height to 598, but the result is held to the view's 200.
    QTest::newRow("wide view, tall limit") << QSize(300, 299) << QSize(600, 200) << QSize(600, 200);
}

void TestCoinImages::resizeGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(QSize, expected);
    QCOMPARE(resizeToView(picture, view), expected);
}

void TestCoinImages::zoomAndLayout()
{
    // Zoom is held between 10 and 400.
    QCOMPARE(clampImageZoom(9), 10); // the zoom bar's lowest position
    QCOMPARE(clampImageZoom(401), 400);
    // The result is position times the second argument over the third: 300*50/100=150 and
    // 99*1/3=33. A zero divisor gives 0.
    QCOMPARE(scaledScrollPosition(300, 50, 100), 150);
    QCOMPARE(scaledScrollPosition(300, 50, 0), 0);
    QCOMPARE(scaledScrollPosition(99, 1, 3), 33);
    // The side is the shorter dimension less 8: 392 and 292. In the first case x=100 centres a 400
    // square in 600, and in the second y=104 is (500-300)/2+4.
    QCOMPARE(squareViewRect(QSize(600, 400)), QRect(100, 4, 392, 392));
    QCOMPARE(squareViewRect(QSize(300, 500)), QRect(0, 104, 292, 292));
    QCOMPARE(zoomKeyAction(Qt::Key_Return, 50), ZoomKey::Apply);
    QCOMPARE(zoomKeyAction(Qt::Key_Enter, 150), ZoomKey::Apply);
    // At a value of 100 a further digit is swallowed, while at 99 it passes. Return and Enter
    // apply at any value, and Backspace passes even at 400.
    QCOMPARE(zoomKeyAction(Qt::Key_4, 100), ZoomKey::Swallow); // a fourth digit
    QCOMPARE(zoomKeyAction(Qt::Key_4, 99), ZoomKey::Pass);
    QCOMPARE(zoomKeyAction(Qt::Key_Backspace, 400), ZoomKey::Pass);
}

void TestCoinImages::buttonStates_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("pictureControls");
    QTest::addColumn<bool>("erase");
    QTest::newRow("obverse shown") << true << int(ObverseTag) << true << true;
    // An empty obverse turns off both the picture controls and erase, but an empty further picture
    // still allows erase so its tab can be removed.
    QTest::newRow("empty obverse") << false << int(ObverseTag) << false << false;
    QTest::newRow("empty further picture") << false << int(FurtherImageTag) << false << true;
    QTest::newRow("receipt shown") << true << int(ReceiptTag) << true << true;
}

void TestCoinImages::buttonStates()
{
    QFETCH(bool, shown);
    QFETCH(int, tag);
    QFETCH(bool, pictureControls);
    QFETCH(bool, erase);
    const ImageButtonStates states = imageButtonStates(shown, tag);
    QCOMPARE(states.pictureControls, pictureControls);
    QCOMPARE(states.erase, erase);
}

// Runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestCoinImages)
#include "test_coin_images.moc"
