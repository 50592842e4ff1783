// The year-and-mint list takes the editor's type, made smaller, never below 8 points, until its
// widest item fits beside the owned mark.
#include "catalogue/ui/coin_editor_panel.h"

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QtTest>

namespace {

// The width an item has in the edit field once the owned mark's icon and 3 more pixels are taken
// off.
int itemRoom(const QComboBox &box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    return field.width() - box.iconSize().width() - 3;
}

} // namespace

class TestDateMintFont : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheWidestItem_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected"); // "start", "smaller" or "smallest"
        QTest::newRow("short items keep the editor's size") << QStringList{QStringLiteral("1909-S"), QStringLiteral("1910")}
                                                            << "start";
        QTest::newRow("one long variety shrinks every item")
            << QStringList{QStringLiteral("1909"), QStringLiteral("1909-S (VDB on reverse)")} << "smaller";
        QTest::newRow("too long for any size stops at 8 points")
            << QStringList{QStringLiteral("1955 (Doubled die obverse, very strong doubling on the date and the motto)")}
            << "smallest";
        QTest::newRow("empty list keeps the editor's size") << QStringList{} << "start";
    }

    void fitsTheWidestItem()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        CoinEditorPanel panel(new QTextEdit); // the panel takes the notes field as its child
        QFont type = panel.font();
        // 14 points is the editor's size that the list starts from and grows back to.
        type.setPointSize(14);
        panel.setFont(type);
        panel.resize(520, 260);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QComboBox *box = panel.DateMintBox;
        box->addItems(items);
        // Lets the layout settle before fitDateMintFont measures the box.
        QCoreApplication::processEvents();
        panel.fitDateMintFont();

        // The widest item is measured in the font the box has after fitting.
        const qreal points = box->font().pointSizeF();
        const int widest = [&] {
            int width = 0;
            for (const QString &item : items)
                width = std::max(width, QFontMetrics(box->font()).horizontalAdvance(item));
            return width;
        }();
        if (expected == QLatin1String("start")) {
            QCOMPARE(points, 14.0);
        } else if (expected == QLatin1String("smaller")) {
            QVERIFY(points < 14.0 && points > 8.0);
            QVERIFY(widest <= itemRoom(*box));
            // one point larger would not have fitted
            QFont larger = box->font();
            // Trying one point more shows that the fitted size is the largest that still fits.
            larger.setPointSizeF(points + 1);
            int largerWidest = 0;
            for (const QString &item : items)
                largerWidest = std::max(largerWidest, QFontMetrics(larger).horizontalAdvance(item));
            QVERIFY(largerWidest > itemRoom(*box));
        } else {
            QCOMPARE(points, 8.0);
            // At 8 points the long item is still too wide, yet the size goes no lower.
            QVERIFY(widest > itemRoom(*box));
        }
        // The list's type is bold at every size.
        QVERIFY(box->font().bold());

        // Emptied again, the list grows back to the editor's size.
        box->clear();
        // QTRY is used because the size comes back through events after clear, not at once.
        QTRY_COMPARE(box->font().pointSizeF(), 14.0);
    }
};

QTEST_MAIN(TestDateMintFont)
#include "test_date_mint_font.moc"
