// The magnifier over the big picture: the loupe takes the place of the small picture of the
// side shown while the mouse is over the big view, enlarges what lies under the pointer, and
// runs its timer only meanwhile.
#include "output/ui/magnifier.h"
#include "platform/image/ui/image_scroll_box.h"
#include "platform/image/ui/loupe.h"

#include <QtTest>

namespace {

QRgb patternAt(int x, int y)
{
    return qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256);
}

// The series page's parts: the big view with a known pattern, and the two small pictures in
// their panels.
struct SeriesPage {
    QWidget window;
    TImageScrollBox *BigImage = new TImageScrollBox(&window);
    QWidget *Panel1 = new QWidget(&window);
    QWidget *Panel2 = new QWidget(&window);
    QWidget *Image2 = new QWidget(Panel1);
    QWidget *Image3 = new QWidget(Panel2);
    TCoolLoupe *CoolLoupe1 = new TCoolLoupe(Panel1);
    int tag = 2;
    SeriesMagnifier magnifier{MagnifierParts{CoolLoupe1, Panel1, Panel2, Image2, Image3, [this] { return tag; }, BigImage}};

    SeriesPage()
    {
        window.resize(420, 260);
        BigImage->setFrameShape(QFrame::NoFrame);
        BigImage->setScrollBarsShown(false);
        BigImage->setGeometry(0, 0, 200, 200);
        QImage pattern(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                pattern.setPixel(x, y, patternAt(x, y));
        BigImage->setPicture(pattern);
        Panel1->setGeometry(210, 10, 100, 100);
        Panel2->setGeometry(210, 120, 100, 100);
        Image2->setGeometry(Panel1->rect());
        Image3->setGeometry(Panel2->rect());
        setUpSeriesLoupe(*CoolLoupe1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestMagnifier : public QObject
{
    Q_OBJECT

private slots:
    void loupeAtStart();
    void enterAndLeave_data();
    void enterAndLeave();
    void enlargesTheBigPicture();
};

void TestMagnifier::loupeAtStart()
{
    SeriesPage page;
    QCOMPARE(page.CoolLoupe1->size(), QSize(100, 100));
    QCOMPARE(page.CoolLoupe1->ZoomRatio(), 300u);
    QVERIFY(!page.CoolLoupe1->Active());
    QVERIFY(!page.CoolLoupe1->timer().isActive());
    QVERIFY(page.CoolLoupe1->isHidden());
    QCOMPARE(page.CoolLoupe1->BevelOuter(), bvRaised);
    QCOMPARE(page.CoolLoupe1->BevelInner(), bvLowered);
}

void TestMagnifier::enterAndLeave_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("onObverse");
    QTest::newRow("obverse shown") << 2 << true;
    QTest::newRow("reverse shown") << 3 << false;
    QTest::newRow("other picture") << 4 << false;
}

void TestMagnifier::enterAndLeave()
{
    QFETCH(int, tag);
    QFETCH(bool, onObverse);
    SeriesPage page;
    page.tag = tag;
    page.Panel2->resize(120, 120); // the loupe takes its panel's size

    page.magnifier.HandleMouseEnter();
    QWidget *panel = onObverse ? page.Panel1 : page.Panel2;
    QCOMPARE(page.CoolLoupe1->parentWidget(), panel);
    QCOMPARE(page.CoolLoupe1->geometry(), panel->rect());
    QVERIFY(page.CoolLoupe1->isVisible());
    QVERIFY(page.CoolLoupe1->Active());
    QVERIFY(page.CoolLoupe1->timer().isActive());
    QCOMPARE(page.CoolLoupe1->timer().interval(), 100);
    QCOMPARE(page.Image2->isVisible(), !onObverse);
    QCOMPARE(page.Image3->isVisible(), onObverse);
    QCOMPARE(panel->childAt(5, 5), page.CoolLoupe1); // in front

    page.magnifier.HandleMouseLeave();
    QVERIFY(!page.CoolLoupe1->Active());
    QVERIFY(!page.CoolLoupe1->timer().isActive());
    QVERIFY(!page.CoolLoupe1->isVisible());
    QVERIFY(page.Image2->isVisible());
    QVERIFY(page.Image3->isVisible());

    // In again on the other side: the loupe moves over.
    page.tag = onObverse ? 3 : 2;
    page.magnifier.HandleMouseEnter();
    QCOMPARE(page.CoolLoupe1->parentWidget(), onObverse ? page.Panel2 : page.Panel1);
    QCOMPARE(page.Image2->isVisible(), onObverse);

    // The big view closed under the mouse: the loupe stops as on leaving.
    page.BigImage->hide();
    QVERIFY(!page.CoolLoupe1->Active());
    QVERIFY(!page.CoolLoupe1->isVisible());
    QVERIFY(page.Image2->isVisible());
    QVERIFY(page.Image3->isVisible());
}

void TestMagnifier::enlargesTheBigPicture()
{
    SeriesPage page;
    page.magnifier.HandleMouseEnter();
    TCoolLoupe &loupe = *page.CoolLoupe1;
    loupe.setActive(false); // one tick, run by hand
    loupe.setLoupeType(ltStatic);
    loupe.setLoupePosition(page.BigImage->viewport()->mapToGlobal(QPoint(120, 70)));
    loupe.refresh();

    const QImage shown = loupe.grab().toImage();
    for (int y = 0; y < 96; y += 4)
        for (int x = 0; x < 96; x += 4)
            QCOMPARE(QColor(shown.pixel(2 + x, 2 + y)), QColor(patternAt(120 - 17 + x / 3, 70 - 17 + y / 3)));

    // Pointed at by the mouse: the same, round the pointer.
    loupe.setLoupeType(ltDynamic);
    QCursor::setPos(page.BigImage->viewport()->mapToGlobal(QPoint(60, 150)));
    if (QCursor::pos() != page.BigImage->viewport()->mapToGlobal(QPoint(60, 150)))
        QSKIP("the platform does not move the pointer");
    loupe.refresh();
    const QImage followed = loupe.grab().toImage();
    QCOMPARE(QColor(followed.pixel(2 + 51, 2 + 51)), QColor(patternAt(60 - 17 + 17, 150 - 17 + 17)));
}

QTEST_MAIN(TestMagnifier)
#include "test_magnifier.moc"
