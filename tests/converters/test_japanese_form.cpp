// The Japanese era converter as the user meets it: opened from its command, stepping through
// the periods, a year picked from the list, the inscription, the list's items and the dates page.
#include "collection/main_data.h"
#include "collection/records.h"
#include "frame/main_form.h"
#include "converter_window_fixture.h"
#include "test_window.h"
#include "tools/converters_glyphs.h"
#include "tools/ui/converter_glyph_pictures.h"
#include "tools/ui/japanese_form.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kReiwa = 0;
constexpr int kHeisei = 1;
constexpr int kShowa = 2;
constexpr int kTaisho = 3;
constexpr int kMeiji = 4;
constexpr int kOldest = kEraCount - 1;

QImage glyph(int index, int width, int height)
{
    return letterGlyph(kJapaneseGlyphList, index)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The squares of a row of glyphs: glyph index per square, -1 for an empty square.
void compareSquares(const QImage &picture, int left, int side, const QList<int> &squares)
{
    for (qsizetype square = 0; square < squares.size(); ++square) {
        const QImage drawn = picture.copy(left + int(square) * side, 0, side, side);
        const QImage expected = squares[square] < 0 ? filled(QSize(side, side), Qt::white) : glyph(squares[square], side, side);
        QVERIFY2(drawn == expected, qPrintable(QStringLiteral("square %1").arg(square)));
    }
}

} // namespace

class TestJapaneseForm : public ConverterWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { closeMainWindow(); }

    // Every glyph drawn inside its cell; glyphs differ exactly where their characters do.
    void glyphsAndPictures()
    {
        const int count = int(std::size(kJapaneseGlyphs));
        QCOMPARE(count, kEraGlyphCount);
        for (int index = 0; index < count; ++index) {
            const QImage drawn = letterGlyph(kJapaneseGlyphList, index);
            QCOMPARE(drawn.size(), QSize(200, 200));
            QVERIFY2(drawn != filled(drawn.size(), Qt::white), qPrintable(QString::number(index)));
            for (int other = 0; other < index; ++other) {
                const bool sameCharacter = kJapaneseGlyphs[other].text[0] == kJapaneseGlyphs[index].text[0];
                QCOMPARE(letterGlyph(kJapaneseGlyphList, other) == drawn, sameCharacter);
            }
        }
        QVERIFY(letterGlyph(kJapaneseGlyphList, count).isNull());
        for (int p = 0; p < kEraCount; ++p) {
            QCOMPARE(eraPicture(p).size(), QSize(191, 284));
            for (int other = 0; other < p; ++other)
                QVERIFY(eraPicture(other) != eraPicture(p));
        }
        QVERIFY(eraPicture(kEraCount).isNull());
    }

    // DrawGlyphSequence: slots of width div 6 from the left, the rest white.
    void sequencePicture()
    {
        const QImage picture = eraSequencePicture(EraYearGlyphs(kMeiji, 1), QSize(100, 16));
        compareSquares(picture, 0, 16, {10, 11, 21, 20, -1, -1});
        QCOMPARE(picture.copy(96, 0, 4, 16), filled(QSize(4, 16), Qt::white));
    }

    // A dates cell: six squares of its height centred; empty entries leave their squares empty.
    void datesCells_data()
    {
        QTest::addColumn<int>("western");
        QTest::addColumn<QList<int>>("squares");
        QTest::newRow("Meiji 1: right-aligned") << 1868 << QList<int>{-1, -1, 10, 11, 21, 20};
        QTest::newRow("Heisei 1: left-aligned") << 1989 << QList<int>{14, 15, 11, 10, -1, -1};
        QTest::newRow("Reiwa 6") << 2024 << QList<int>{12, 13, 6, 10, -1, -1};
        QTest::newRow("Showa 22") << 1947 << QList<int>{10, 2, 0, 2, 17, 16};
        QTest::newRow("1779: no period") << 1779 << QList<int>{-1, -1, -1, -1, -1, -1};
        QTest::newRow("Reiwa 100") << 2118 << QList<int>{-1, -1, -1, -1, -1, -1};
    }
    void datesCells()
    {
        QFETCH(int, western);
        QFETCH(QList<int>, squares);
        const QImage cell = eraDatesCellPicture(western, QSize(300, 40));
        compareSquares(cell, 30, 40, squares);
        QCOMPARE(cell.copy(0, 0, 30, 40), filled(QSize(30, 40), Qt::white));
        QCOMPARE(cell.copy(270, 0, 30, 40), filled(QSize(30, 40), Qt::white));
    }

    // YearBoxDrawItem: the numerals in squares from the left, the stripes, the selected item's
    // glyphs and text white on blue.
    void listItems_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("squares");
        QTest::newRow("Showa 21, even row") << kShowa << 21 << QList<int>{1, 0, 2};
        QTest::newRow("Showa 22, odd row") << kShowa << 22 << QList<int>{2, 0, 2};
        QTest::newRow("Showa 15") << kShowa << 15 << QList<int>{5, 0};
        QTest::newRow("Heisei 15") << kHeisei << 15 << QList<int>{0, 5};
        QTest::newRow("Meiji 1") << kMeiji << 1 << QList<int>{11};
    }
    void listItems()
    {
        QFETCH(int, p);
        QFETCH(int, k);
        QFETCH(QList<int>, squares);
        const QSize size(220, 36);
        const QFont font;
        const QRgb ground = (k - 1) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(240, 240, 240);
        const QImage plain = eraListItemPicture(p, k, size, false, font);
        const QImage selected = eraListItemPicture(p, k, size, true, font);
        const int glyphsEnd = 36 * int(squares.size());
        for (qsizetype square = 0; square < squares.size(); ++square) {
            const QImage expected = glyph(squares[square], 36, 36);
            for (int y = 0; y < 36; ++y) {
                for (int x = 0; x < 36; ++x) {
                    const int gray = qGray(expected.pixel(x, y));
                    const QPoint at(36 * int(square) + x, y);
                    if (gray == 0) {
                        QCOMPARE(plain.pixel(at), qRgb(0, 0, 0));
                        QCOMPARE(selected.pixel(at), qRgb(255, 255, 255));
                    } else if (gray == 255) {
                        QCOMPARE(plain.pixel(at), ground);
                        QCOMPARE(selected.pixel(at), qRgb(0, 0, 255));
                    }
                }
            }
        }
        // The text "k (year)" ends 4 pixels from the right edge.
        const auto inkColumns = [&](const QImage &item, QRgb background) {
            QList<int> columns;
            for (int x = glyphsEnd; x < size.width(); ++x) {
                for (int y = 0; y < size.height(); ++y) {
                    if (item.pixel(x, y) != background) {
                        columns.append(x);
                        break;
                    }
                }
            }
            return columns;
        };
        const QList<int> text = inkColumns(plain, ground);
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.last() <= size.width() - 5 && text.last() >= size.width() - 8, qPrintable(QString::number(text.last())));
        QCOMPARE(inkColumns(selected, qRgb(0, 0, 255)), text);
        int whiteText = 0;
        for (int x = text.first(); x <= text.last(); ++x) {
            for (int y = 0; y < size.height(); ++y)
                whiteText += qBlue(selected.pixel(x, y)) == 255 && qRed(selected.pixel(x, y)) > 200;
        }
        QVERIFY(whiteText > 20);
    }

    // Through its command: the opening at the newest period, Back and Next round the periods,
    // a year chosen, OK.
    void periodsAndYears()
    {
        auto *command = m_main->findChild<QAction *>(QStringLiteral("MA_Japan"));
        QVERIFY(command && command->isEnabled());
        command->trigger();
        TJapaneseForm *form = m_main->japaneseForm();
        QVERIFY(form && form->isVisible());
        QVERIFY(m_main->JapaneseInUse);
        QCOMPARE(form->windowTitle(), QStringLiteral("Japanese Date Converter"));
        QCOMPARE(form->BitBtn3->text(), QStringLiteral("Previous"));
        QCOMPARE(form->BitBtn2->text(), QStringLiteral("Next"));
        QCOMPARE(form->EmperorIndex, kReiwa);
        QCOMPARE(form->Label3->text(), QStringLiteral("Reiwa: 2019-"));
        QCOMPARE(form->Label2->text(), QStringLiteral("Naruhito"));
        QCOMPARE(form->YearBox->count(), 6);
        QCOMPARE(form->selectedYear(), 1);
        QCOMPARE(form->Label4->text(), QStringLiteral("Read left to right"));
        QCOMPARE(form->sequencePicture(), eraSequencePicture(EraYearGlyphs(kReiwa, 1), form->Image1->size()));
        checkPeriodShown(*form, kReiwa);
        command->trigger();
        QCOMPARE(m_main->findChildren<TJapaneseForm *>().size(), 1);

        form->BitBtn3->click();
        QCOMPARE(form->EmperorIndex, kHeisei);
        QCOMPARE(form->YearBox->count(), 31);
        form->YearBox->setCurrentRow(14);
        form->BitBtn3->click();
        QCOMPARE(form->EmperorIndex, kShowa);
        QCOMPARE(form->selectedYear(), 15);
        QCOMPARE(form->Label3->text(), QStringLiteral("Showa: 1926-1989"));
        QCOMPARE(form->Label2->text(), QStringLiteral("Hirohito"));
        checkPeriodShown(*form, kShowa);

        // A year picked: the two reading directions.
        form->YearBox->scrollToItem(form->YearBox->item(15));
        QTest::mouseClick(form->YearBox->viewport(), Qt::LeftButton, {},
                          form->YearBox->visualItemRect(form->YearBox->item(15)).center());
        QCOMPARE(form->selectedYear(), 16);
        form->YearBox->setCurrentRow(21);
        QCOMPARE(form->Label4->text(), QStringLiteral("Read right to left"));
        QCOMPARE(form->sequencePicture(), eraSequencePicture(EraYearGlyphs(kShowa, 22), form->Image1->size()));
        form->YearBox->setCurrentRow(22);
        QCOMPARE(form->Label4->text(), QStringLiteral("Read left to right"));
        QCOMPARE(form->sequencePicture(), eraSequencePicture(EraYearGlyphs(kShowa, 23), form->Image1->size()));
        const int slot = form->Image1->width() / 6;
        QCOMPARE(form->sequencePicture().copy(0, 0, slot, form->Image1->height()),
                 glyph(16, slot, form->Image1->height()));

        // Showa 40: Back to Taisho's first year, Next to Heisei's first.
        form->YearBox->setCurrentRow(39);
        form->BitBtn3->click();
        QCOMPARE(form->EmperorIndex, kTaisho);
        QCOMPARE(form->selectedYear(), 1);
        form->BitBtn2->click();
        form->YearBox->setCurrentRow(39);
        form->BitBtn2->click();
        QCOMPARE(form->EmperorIndex, kHeisei);
        QCOMPARE(form->selectedYear(), 1);

        // Round both ends.
        form->BitBtn2->click();
        QCOMPARE(form->EmperorIndex, kReiwa);
        form->BitBtn2->click();
        QCOMPARE(form->EmperorIndex, kOldest);
        QCOMPARE(form->Label3->text(), QStringLiteral("Kokaku: 1780\u20131817"));
        QCOMPARE(form->Label4->text(), QStringLiteral("Read right to left"));
        checkPeriodShown(*form, kOldest);
        form->BitBtn3->click();
        QCOMPARE(form->EmperorIndex, kReiwa);

        QPointer<TJapaneseForm> gone(form);
        form->BitBtn1->click();
        QVERIFY(!m_main->JapaneseInUse);
        QTRY_VERIFY(gone.isNull());
    }

    // The dates page: the series' years, the columns, the cells; collected again on activation.
    void datesPage()
    {
        seriesYears({1870, 1779, 1870, 1947, 2024});
        m_main->MA_JapanExecute();
        TJapaneseForm *form = m_main->japaneseForm();
        QCOMPARE(form->DateList, (QList<int>{1870, 1779, 1947, 2024}));
        QVERIFY(form->PageControl1->isTabVisible(1));
        QAbstractItemModel *model = form->DrawGrid1->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Japanese"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Western"));
        QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("1947"));
        QCOMPARE(form->DrawGrid1->rowHeight(0), form->scaled(40));
        const int clientWidth = form->DrawGrid1->columnWidth(0) + form->DrawGrid1->columnWidth(1) + 2;
        QVERIFY(qAbs(form->DrawGrid1->columnWidth(0) - (clientWidth * 70 / 100 - 1)) <= 1);

        for (int row = 0; row < 4; ++row) {
            const QRect rect(0, 0, form->DrawGrid1->columnWidth(0), form->DrawGrid1->rowHeight(row));
            QImage cell(rect.size(), QImage::Format_RGB32);
            cell.fill(Qt::red);
            QPainter painter(&cell);
            QStyleOptionViewItem option;
            option.initFrom(form->DrawGrid1);
            option.rect = rect;
            form->DrawGrid1->itemDelegate()->paint(&painter, option, model->index(row, 0));
            painter.end();
            QCOMPARE(cell, eraDatesCellPicture(form->DateList[row], rect.size()));
        }

        seriesYears({1300});
        form->PageControl1->setCurrentIndex(1);
        form->FormActivate();
        QVERIFY(!form->PageControl1->isTabVisible(1));
        QCOMPARE(form->PageControl1->currentIndex(), 0);
    }

private:
    void checkPeriodShown(const TJapaneseForm &form, int p)
    {
        const QImage &name = form.namePicture();
        const int half = name.width() / 2;
        QCOMPARE(name.copy(0, 0, half, name.height()), glyph(12 + 2 * p, half, name.height()));
        QCOMPARE(name.copy(half, 0, name.width() - half, name.height()),
                 glyph(13 + 2 * p, name.width() - half, name.height()));
        QImage stretched = filled(form.EmperorImage->size(), Qt::white);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(stretched.rect(), eraPicture(p));
        painter.end();
        QCOMPARE(form.periodPicture(), stretched);
    }
};

QTEST_MAIN(TestJapaneseForm)
#include "test_japanese_form.moc"
