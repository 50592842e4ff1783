// The magnifier on the main window: over the big view of a series picture the loupe takes the
// small picture's place, shows the big picture three times enlarged, and goes when the mouse
// leaves or the big view closes.
#include "collection/records.h"
#include "output/ui/series_images_big_view.h"
#include "platform/image/picture.h"
#include "platform/image/ui/loupe.h"
#include "platform/image/ui/mouse_image.h"
#include "test_window.h"

#include <QDir>
#include <QEnterEvent>
#include <QFrame>
#include <QStandardPaths>
#include <QTest>

namespace {

QRgb patternAt(int x, int y)
{
    // Red and green are as in the other tests; blue is a checkerboard of 8-pixel squares at 0 or
    // 255.
    return qRgb((x * 7) % 256, (y * 5) % 256, ((x / 8 + y / 8) % 2) * 255);
}

void writePattern(const QString &path)
{
    Picture picture;
    // 240 by 240, saved through savePicture so that the main window loads it as a picture file.
    picture.image = QImage(240, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            picture.image.setPixel(x, y, patternAt(x, y));
    QString error;
    QVERIFY2(savePicture(path, picture, error), qPrintable(error));
}

// The big view smooths its picture; two renderings may differ by a step of a channel.
bool near(QRgb a, QRgb b)
{
    // Each channel may differ by up to 2.
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
}

void enter(QWidget *widget)
{
    // The local and window positions are both (10, 10), and the global one is mapped from them.
    // sendEvent delivers at once, so the checks after enter and leave already see the effect.
    QEnterEvent event(QPointF(10, 10), QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestMagnifierWindow : public QObject
{
    Q_OBJECT

private slots:
    // Test mode keeps QStandardPaths away from the user's own locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(m_program.isValid());
        // Both files are written again before each test, into the folder handed to openTestWindow.
        writePattern(m_program.filePath(QStringLiteral("Front.bmp")));
        writePattern(m_program.filePath(QStringLiteral("Back.bmp")));
        m_form = openTestWindow(m_program, [this](MainData &data) {
            SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
            root->info.CoinType = 1;
            m_series = data.Tree.addNode(root, QStringLiteral("Coins"));
            m_series->info.CoinType = 100;
            // The obverse uses the ~ form and the reverse a full path, and each data row enlarges
            // one of them.
            m_series->info.Obverse = QStringLiteral("~Front.bmp");
            m_series->info.Reverse = m_program.filePath(QStringLiteral("Back.bmp"));
        });
        m_form->resize(1024, 768);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->selectTreeNode(m_series);
    }
    // Dropping the form after each test lets init build a fresh one.
    void cleanup() { m_form.reset(); }

    void loupeOverTheBigView_data()
    {
        QTest::addColumn<bool>("obverse");
        QTest::newRow("obverse large") << true;
        QTest::newRow("reverse large") << false;
    }
    void loupeOverTheBigView()
    {
        QFETCH(bool, obverse);
        TMainForm &form = *m_form;
        TCoolLoupe &loupe = *form.CoolLoupe1;
        QVERIFY(!loupe.Active());
        QVERIFY(!loupe.isVisible());

        // Clicking a small picture opens its side in the big view.
        form.Image2MouseDown(obverse ? form.Image2 : form.Image3);
        TMouseImage *big = form.ImagePanel->BigImage;
        QVERIFY(big->isVisible());
        enter(big);
        QWidget *panel = obverse ? form.SeriesImagePanel1 : form.SeriesImagePanel2;
        QCOMPARE(loupe.parentWidget(), panel);
        QCOMPARE(loupe.geometry(), panel->rect());
        QVERIFY(loupe.isVisible());
        QVERIFY(loupe.Active());
        QVERIFY(loupe.timer().isActive());
        QCOMPARE(form.Image2->isVisible(), !obverse);
        QCOMPARE(form.Image3->isVisible(), obverse);

        // One refresh at a point of the big picture: its rendering, three times enlarged.
        const QImage rendered = big->viewport()->grab().toImage();
        // The loupe is aimed at the picture's centre in viewport coordinates, mapped to global.
        const QPoint point = big->pictureRect().center();
        loupe.setLoupeType(ltStatic);
        loupe.setLoupePosition(big->viewport()->mapToGlobal(point));
        loupe.refresh();
        const QImage shown = loupe.grab().toImage();
        // This is half the source side at zoom 300: the loupe is as wide as its panel, and a
        // 100-wide loupe gives 100 / 6, rounded to 17.
        const int half = qRound(loupe.width() / 6.0);
        // The loop stops 4 short so samples stay inside the 2-pixel borders. Each shown pixel is
        // compared with the rendered pixel at x / 3, y / 3 from the point less half.
        for (int y = 0; y < loupe.height() - 4; y += 6)
            for (int x = 0; x < loupe.width() - 4; x += 6)
                QVERIFY2(near(shown.pixel(2 + x, 2 + y), rendered.pixel(point.x() - half + x / 3, point.y() - half + y / 3)),
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        // Back to following the pointer before the mouse leaves.
        loupe.setLoupeType(ltDynamic);

        leave(big);
        QVERIFY(!loupe.Active());
        QVERIFY(!loupe.timer().isActive());
        QVERIFY(!loupe.isVisible());
        QVERIFY(form.Image2->isVisible());
        QVERIFY(form.Image3->isVisible());

        // Closed by a click while the loupe runs: it stops all the same.
        enter(big);
        QVERIFY(loupe.Active());
        // Closing the big view under a running loupe must stop it without any Leave event.
        form.BigImageMouseDown();
        QVERIFY(!big->isVisible());
        QVERIFY(!loupe.Active());
        QVERIFY(!loupe.isVisible());
        QVERIFY(form.Image2->isVisible());
        QVERIFY(form.Image3->isVisible());
    }

private:
    QTemporaryDir m_program;
    std::unique_ptr<TMainForm> m_form;
    // The series node that init creates and selects.
    SeriesNode *m_series = nullptr;
};

QTEST_MAIN(TestMagnifierWindow)
#include "test_magnifier_window.moc"
