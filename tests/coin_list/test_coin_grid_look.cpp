// How the coin grid looks: its type and rows follow the screen factor and its font, and every
// mark stands in the middle of its cell.
#include "catalogue/coin_list.h"
#include "catalogue/ui/coin_grid_delegate.h"
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/coin_list_model.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// The smallest rectangle holding every pixel that is not white.
QRect paintedArea(const QImage &image)
{
    // An empty QRect united with a one-pixel QRect becomes that pixel, so the area starts at the
    // first non-white pixel found; an all-white image gives back an empty rect.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestCoinGridLook : public QObject
{
    Q_OBJECT

private slots:
    void typeAndRowsFollowTheScreenFactor_data()
    {
        QTest::addColumn<int>("scale1");
        QTest::addColumn<int>("scale2");
        QTest::newRow("design screen") << 1 << 1;
        // Each factor is a numerator over a denominator: for 768 over 600 the font should be 8 ×
        // 768 / 600 = 10.24 points and rows at least 25 × 768 / 600 = 32 pixels; for 1080 over
        // 600, 14.4 points and 45 pixels.
        QTest::newRow("1024 by 768") << 768 << 600;
        QTest::newRow("1920 by 1080") << 1080 << 600;
    }

    void typeAndRowsFollowTheScreenFactor()
    {
        QFETCH(int, scale1);
        QFETCH(int, scale2);
        CoinGridView grid;
        grid.setScreenFactor(scale1, scale2);
        // The expected size is worked out in double, so 10.24 is compared as it is, while the row
        // minimum below uses integer division and is rounded down.
        QCOMPARE(grid.font().pointSizeF(), 8.0 * scale1 / scale2);
        QVERIFY(grid.font().bold());
        QVERIFY(grid.rowHeight() >= 25 * scale1 / scale2);
        QVERIFY(grid.rowHeight() > QFontMetrics(grid.font()).height());
        // The vertical header's default section must equal rowHeight, or rows laid out by the
        // header would differ from the height the grid reports.
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), grid.rowHeight());
        QCOMPARE(grid.horizontalHeader()->font(), grid.font());
        QVERIFY(grid.horizontalHeader()->height() > grid.rowHeight());
    }

    // A font larger than the rows were made for grows them, and the title row with them.
    void largerFontGrowsTheRows()
    {
        CoinGridView grid;
        grid.setScreenFactor(1, 1);
        // Measured at the design factor, so any growth below comes from the font alone.
        const int before = grid.rowHeight();
        const int titlesBefore = grid.horizontalHeader()->height();
        QFont large = grid.font();
        large.setPointSize(30);
        grid.setFont(large);
        QVERIFY(grid.rowHeight() > before);
        QVERIFY(grid.rowHeight() > QFontMetrics(large).height());
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), grid.rowHeight());
        QVERIFY(grid.horizontalHeader()->height() > titlesBefore);
    }

    void marksStandInTheMiddle_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QSize>("cell");
        // 25 and 45 pixels are the row minimums at factors 1 and 1080 over 600; the widths differ
        // so centring is checked on both axes.
        QTest::newRow("picture in a design row") << int(CoinColumn::Image) << QSize(31, 25);
        QTest::newRow("picture in a scaled row") << int(CoinColumn::Image) << QSize(55, 45);
        QTest::newRow("bin tick") << int(CoinColumn::Bin) << QSize(31, 25);
        QTest::newRow("track tick in a scaled row") << int(CoinColumn::Track) << QSize(72, 45);
    }

    void marksStandInTheMiddle()
    {
        QFETCH(int, column);
        QFETCH(QSize, cell);
        QStandardItemModel model(1, CoinColumn::Count);
        // Only MarkRole is set, to true, so the delegate has a mark to draw; the model has
        // CoinColumn::Count columns so each tested column index exists.
        model.setData(model.index(0, column), true, CoinListModel::MarkRole);
        CoinGridDelegate delegate;
        QImage image(cell, QImage::Format_RGB32);
        // A white background lets paintedArea see exactly the pixels the delegate drew in any
        // other colour.
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), cell);
        delegate.paint(&painter, option, model.index(0, column));
        // Painting is ended before the image is read, so every stroke is in it.
        painter.end();

        const QRect mark = paintedArea(image);
        QVERIFY(!mark.isEmpty());
        // QRectF of the painted QRect spans whole pixels: a mark on pixels 10 to 20 across has its
        // centre at 15.5, the centre of a 31-wide cell.
        const QPointF centre = QRectF(mark).center();
        // Two pixels of slack on each axis; the message shows the centre found.
        QVERIFY2(qAbs(centre.x() - cell.width() / 2.0) <= 2, qPrintable(QString::number(centre.x())));
        QVERIFY2(qAbs(centre.y() - cell.height() / 2.0) <= 2, qPrintable(QString::number(centre.y())));
    }
};

QTEST_MAIN(TestCoinGridLook)
#include "test_coin_grid_look.moc"
