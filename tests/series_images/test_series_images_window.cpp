// The series pictures, the big view, the size view and the coin thumbnails on the main window,
// with the program folder's pictures made by the test.
#include "catalogue/ui/coin_grid_view.h"
#include "catalogue/ui/country_menu_grid.h"
#include "foundation/number_format.h"
#include "collection/records.h"
#include "frame/epic_message_seam.h"
#include "output/ui/coin_thumbnails_panel.h"
#include "output/ui/images_page.h"
#include "output/ui/series_images_big_view.h"
#include "platform/image/picture.h"
#include "platform/image/ui/mouse_image.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/launcher_seam.h"
#include "test_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void writePicture(const QString &path, const QImage &image, PictureFormat format)
{
    Picture picture;
    picture.image = image;
    QByteArray bytes;
    QString error;
    QVERIFY2(encodePicture(picture, format, bytes, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

struct Named {
    SeriesNode *root = nullptr;
    SeriesNode *coins = nullptr;   // round, 24 mm, both pictures
    SeriesNode *broken = nullptr;  // a picture that does not read
    SeriesNode *notes = nullptr;   // paper money 156 by 66.3
    SeriesNode *quarters = nullptr; // the state quarters
    tCoinInfo *delaware = nullptr;
    tCoinInfo *placeholder = nullptr;
    tCoinInfo *own = nullptr;
};

} // namespace

class TestSeriesImagesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setNumberLocale({QStringLiteral("."), QStringLiteral(",")});
    }
    void cleanupTestCase() { resetNumberLocale(); }

    void init()
    {
        QVERIFY(m_program.isValid());
        const QDir program(m_program.path());
        writePicture(program.filePath(QStringLiteral("Front.jpg")), filled(QSize(300, 200), qRgb(10, 200, 10)),
                     PictureFormat::Jpeg);
        writePicture(program.filePath(QStringLiteral("back.bmp")), filled(QSize(120, 120), qRgb(10, 10, 200)),
                     PictureFormat::Bmp);
        QFile broken(program.filePath(QStringLiteral("Broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        // The size view's pictures: a grey stack, and an overlay red but for one blue mark.
        writePicture(program.filePath(QStringLiteral("US.Stack")), filled(QSize(400, 400), qRgb(128, 128, 128)),
                     PictureFormat::Bmp);
        QImage overlay = filled(QSize(400, 400), qRgb(255, 0, 0));
        overlay.setPixel(200, 200, qRgb(0, 0, 255));
        writePicture(program.filePath(QStringLiteral("US.mask")), overlay, PictureFormat::Bmp);
        writePicture(program.filePath(QStringLiteral("Euro.Stack")), filled(QSize(400, 400), qRgb(90, 90, 90)),
                     PictureFormat::Bmp);
        writePicture(program.filePath(QStringLiteral("Bill.Stack")), filled(QSize(800, 340), qRgb(0, 128, 0)),
                     PictureFormat::Bmp);
        writePicture(program.filePath(QStringLiteral("SQ~Obverse.jpg")), filled(QSize(160, 160), qRgb(200, 200, 200)),
                     PictureFormat::Jpeg);
        writePicture(program.filePath(QStringLiteral("SQ~Delaware.jpg")), filled(QSize(160, 160), qRgb(50, 50, 50)),
                     PictureFormat::Jpeg);

        m_form = openTestWindow(m_program, [this](MainData &data) {
            const auto series = [&](SeriesNode *parent, const char *name, qint32 number) {
                SeriesNode *node = data.Tree.addNode(parent, QString::fromLatin1(name));
                node->info.CoinType = number;
                return node;
            };
            m_named.root = series(nullptr, "Entire Collection", 1);
            m_named.coins = series(m_named.root, "Coins", 100);
            m_named.coins->info.Measure1 = 24;
            m_named.coins->info.Obverse = QStringLiteral("~front.JPG");
            m_named.coins->info.Reverse = m_program.filePath(QStringLiteral("back.bmp"));
            m_named.broken = series(m_named.root, "Broken", 101);
            m_named.broken->info.Obverse = QStringLiteral("~Broken.jpg");
            m_named.notes = series(m_named.root, "Notes", 102);
            m_named.notes->info.CoinShape = 5;
            m_named.notes->info.Measure1 = 156;
            m_named.notes->info.Measure2 = 66.3f;
            m_named.quarters = series(m_named.root, "Statehood Quarters", 345);
            const auto coin = [&](qint32 year, const char *mint, const char *variety) {
                auto info = std::make_unique<tCoinInfo>();
                info->CoinType = 345;
                info->Folder = m_named.quarters;
                info->Year = year;
                info->Mint = QString::fromLatin1(mint);
                info->Variety = QString::fromLatin1(variety);
                info->Have = 1;
                tCoinInfo *made = info.get();
                data.CoinList.push_back(std::move(info));
                return made;
            };
            m_named.delaware = coin(1999, "P", "Delaware");
            m_named.placeholder = coin(0, "", "");
            m_named.own = coin(1999, "D", "Delaware");
            m_named.own->Obverse = QStringLiteral("~back.bmp");
        });
        form().resize(1024, 768);
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void cleanup() { m_form.reset(); }

    // Each series shows its two pictures, a "~" path from the program folder in any case; a
    // picture that does not read leaves its view empty with the hint, and says nothing more.
    void seriesPictures()
    {
        EpicMessageScript messages;
        form().selectTreeNode(m_named.coins);
        QVERIFY(!form().Image2->isEmpty());
        QVERIFY(qGreen(form().Image2->picture().pixel(150, 100)) > 180); // the green front
        QCOMPARE(form().Image2->toolTip(), QStringLiteral("Click to view larger image"));
        QVERIFY(!form().Image3->isEmpty());
        QVERIFY(form().ViewSizeBtn->isEnabled());

        form().selectTreeNode(m_named.broken);
        QVERIFY(form().Image2->isEmpty());
        QCOMPARE(form().Image2->toolTip(), QStringLiteral("No image is attached to this folder"));
        QVERIFY(form().Image3->isEmpty());
        QVERIFY(!form().ViewSizeBtn->isEnabled());
        QVERIFY(messages.asked().isEmpty());

        QVERIFY(form().ShowFolderImage(form().Image3, QStringLiteral("~back.bmp")));
        QVERIFY(!form().ShowFolderImage(form().Image3, QStringLiteral("   ")));
        QVERIFY(form().Image3->isEmpty());
        QVERIFY(!form().ShowFolderImage(form().Image3, m_program.filePath(QStringLiteral("none.jpg"))));
        QCOMPARE(form().Image3->toolTip(), QStringLiteral("No image is attached to this folder"));
    }

    // The big view: a picture pressed twice opens and closes; the other picture takes its
    // place; the size button toggles; the stack list redraws while open; the statistics tab
    // and a click on the big view close it.
    void bigViewState()
    {
        BigImagePanel &panel = *form().ImagePanel;
        form().selectTreeNode(m_named.coins);
        form().Image2MouseDown(form().Image2);
        QVERIFY(panel.isVisible());
        QVERIFY(!form().TreePanel->isVisible());
        QCOMPARE(panel.Tag, int(BigImagePanel::Obverse));
        QCOMPARE(panel.BigImage->picture().size(), QSize(300, 200));
        QCOMPARE(QFileInfo(form().BigLabelFile).fileName(), QStringLiteral("Front.jpg"));
        QVERIFY(panel.BigLabel->isVisible());
        QVERIFY(panel.BigLabel->text().startsWith(QStringLiteral("  ")));
        QVERIFY(!panel.StackPickerBox->isVisible());
        QCOMPARE(panel.geometry(), form().TreePanel->geometry());

        form().Image2MouseDown(form().Image3);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.Tag, int(BigImagePanel::Reverse));
        QCOMPARE(QFileInfo(form().BigLabelFile).fileName(), QStringLiteral("back.bmp"));
        form().Image2MouseDown(form().Image3);
        QVERIFY(!panel.isVisible());
        QVERIFY(form().TreePanel->isVisible());
        QCOMPARE(panel.Tag, int(BigImagePanel::Nothing));
        QVERIFY(panel.BigImage->isEmpty());

        // A real press on the small picture, then on the big one.
        QTest::mouseClick(form().Image2->viewport(), Qt::LeftButton);
        QVERIFY(panel.isVisible());
        QTest::mouseClick(panel.BigImage->viewport(), Qt::LeftButton);
        QVERIFY(!panel.isVisible());

        QTest::mouseClick(form().ViewSizeBtn, Qt::LeftButton);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.Tag, int(BigImagePanel::SizeView));
        QVERIFY(panel.StackPickerBox->isVisible());
        QVERIFY(panel.ShowLegendButton->isVisible());
        QCOMPARE(panel.BigLabel->text(), QStringLiteral(" Size: 24.0mm"));
        // The size view keeps the file of the picture last opened large.
        QCOMPARE(QFileInfo(form().BigLabelFile).fileName(), QStringLiteral("Front.jpg"));
        panel.StackPickerBox->setCurrentIndex(1);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.BigImage->picture().pixel(2, 2), qRgb(90, 90, 90)); // drawn on the euro stack
        QCOMPARE(form().settings().SizeScale, 1);
        panel.StackPickerBox->setCurrentIndex(2);
        QTest::mouseClick(form().ViewSizeBtn, Qt::LeftButton);
        QVERIFY(!panel.isVisible());

        QTest::mouseClick(form().ViewSizeBtn, Qt::LeftButton);
        QVERIFY(panel.isVisible());
        form().PageControl2->setCurrentWidget(form().TabSheet9);
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.Tag, int(BigImagePanel::Nothing));
        QVERIFY(form().TreePanel->isVisible());
    }

    // The size view on the window: the outline where the geometry puts it, the legend's red left
    // out, a note on the bill, and a missing stack named in a message.
    void sizeView()
    {
        BigImagePanel &panel = *form().ImagePanel;
        panel.StackPickerBox->setCurrentIndex(2);
        form().selectTreeNode(m_named.coins);
        QVERIFY(!form().ShowSizeLegend);
        form().ViewSizeBtnClick(form().ViewSizeBtn);
        const QImage drawn = panel.BigImage->picture();
        QCOMPARE(drawn.size(), QSize(400, 400));
        QVERIFY(isRed(drawn.pixel(199, 75)));
        QVERIFY(isRed(drawn.pixel(75, 199)));
        QCOMPARE(drawn.pixel(200, 200), qRgb(128, 128, 128));
        QCOMPARE(panel.BigImage->Tag, 1);

        QTest::mouseClick(panel.ShowLegendButton, Qt::LeftButton);
        QVERIFY(form().ShowSizeLegend);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.BigImage->picture().pixel(200, 200), qRgb(0, 0, 255));
        QCOMPARE(panel.BigImage->picture().pixel(20, 20), qRgb(128, 128, 128));
        form().BigImageDown();

        form().selectTreeNode(m_named.notes);
        form().ViewSizeBtnClick(form().ViewSizeBtn);
        QVERIFY(panel.isVisible());
        QVERIFY(!panel.StackPickerBox->isVisible());
        QCOMPARE(panel.BigLabel->text(), QStringLiteral(" Size: 156.0mm by 66.3mm"));
        QCOMPARE(panel.BigImage->picture().size(), QSize(800, 340));
        QVERIFY(isRed(panel.BigImage->picture().pixel(1, 150)));
        form().BigImageDown();

        // Australia ships no stack here: the message names the file and the view stays closed.
        form().selectTreeNode(m_named.coins);
        panel.StackPickerBox->setCurrentIndex(0);
        EpicMessageScript messages;
        messages.answer(129);
        form().ViewSizeBtnClick(form().ViewSizeBtn);
        QCOMPARE(messages.asked().size(), 1);
        QVERIFY(messages.asked().first().Messagetext.contains(QStringLiteral("Australia.Stack")));
        QVERIFY(!panel.isVisible());
        QVERIFY(form().TreePanel->isVisible());
    }

    void choosePicture()
    {
        form().selectTreeNode(m_named.broken);
        form().data().DataModified = false;
        const QString chosen = m_program.filePath(QStringLiteral("back.bmp"));
        {
            FileDialogScript dialogs;
            dialogs.answer(chosen);
            form().SelectObverseImage->trigger();
            QCOMPARE(dialogs.asked().size(), 1);
            QCOMPARE(dialogs.asked().first().title, QStringLiteral("Select a picture for Broken obverse"));
            QCOMPARE(QDir(dialogs.asked().first().initialFolder), QDir(m_program.path()));
        }
        QCOMPARE(m_named.broken->info.Obverse, chosen);
        QVERIFY(!form().Image2->isEmpty());
        QVERIFY(form().data().DataModified);
        QVERIFY(form().windowTitle().contains(QStringLiteral("Modified")));
        QCOMPARE(QDir(form().imagesPage->OpenPicturePath), QDir(m_program.path()));

        // A file that does not read is reported and nothing changes.
        {
            FileDialogScript dialogs;
            dialogs.answer(m_program.filePath(QStringLiteral("Broken.jpg")));
            EpicMessageScript messages;
            messages.answer(129);
            form().SelectReverseImage->trigger();
            QCOMPARE(dialogs.asked().first().title, QStringLiteral("Select a picture for Broken reverse"));
            QCOMPARE(messages.asked().size(), 1);
            QVERIFY(messages.asked().first().Messagetext.contains(QStringLiteral("Broken.jpg")));
        }
        QVERIFY(m_named.broken->info.Reverse.isEmpty());
        QVERIFY(form().Image3->isEmpty());
    }

    // With no series selected the picture and size commands do nothing.
    void noSelectedSeries()
    {
        form().selectTreeNode(nullptr);
        QVERIFY(!form().selectedSeries());
        FileDialogScript dialogs;
        form().SelectObverseImage1Click(form().SelectObverseImage);
        form().ViewSizeBtnClick(form().ViewSizeBtn);
        QVERIFY(dialogs.asked().isEmpty());
        QVERIFY(!form().ImagePanel->isVisible());
    }

    // The thumbnails of a state quarter: the built-in pictures, the coin's own file before them,
    // nothing for a placeholder, no second decoding of a file shown again, and the panel's
    // layout open and closed.
    void thumbnails()
    {
        form().selectTreeNode(m_named.quarters);
        form().setActivePage(form().CoinsSheet);
        form().PageControl1Change();
        CoinThumbnailPanel &panel = *form().ThumbnailPanel;
        QVERIFY(!form().settings().ThumbNailsOut);
        QCOMPARE(panel.width(), panel.buttonWidth());
        QCOMPARE(panel.ThumNailExpBtn->text(), QStringLiteral("<"));

        QTest::mouseClick(panel.ThumNailExpBtn, Qt::LeftButton);
        QVERIFY(form().settings().ThumbNailsOut);
        QCOMPARE(panel.ThumNailExpBtn->text(), QStringLiteral(">"));
        const int half = panel.clientHeight() / 2;
        QCOMPARE(panel.ImageScrollBox2->geometry().size(), QSize(half, half));
        QCOMPARE(panel.contentsRect().width(), half + panel.buttonWidth());

        const auto showCoin = [this](tCoinInfo *coin) {
            const int row = int(form().data().CurrCoinList.indexOf(coin));
            QVERIFY(row >= 0);
            form().CoinGrid->setCurrentIndex(form().CoinGrid->model()->index(row, 1));
            QCoreApplication::processEvents();
        };
        showCoin(m_named.delaware);
        QVERIFY(panel.ImageScrollBox2->isVisible());
        QVERIFY(panel.ImageScrollBox3->isVisible());
        QCOMPARE(QFileInfo(form().StoreThumbObvPath).fileName(), QStringLiteral("SQ~Obverse.jpg"));
        QCOMPARE(QFileInfo(form().StoreThumbRevPath).fileName(), QStringLiteral("SQ~Delaware.jpg"));
        const int decoded = form().thumbnailCache().decodeCount();
        form().LoadCoinThumbnails();
        QCOMPARE(form().thumbnailCache().decodeCount(), decoded);

        showCoin(m_named.own);
        QCOMPARE(QFileInfo(form().StoreThumbObvPath).fileName(), QStringLiteral("back.bmp"));
        QCOMPARE(QFileInfo(form().StoreThumbRevPath).fileName(), QStringLiteral("SQ~Delaware.jpg"));

        showCoin(m_named.placeholder);
        QVERIFY(!panel.ImageScrollBox2->isVisible());
        QVERIFY(!panel.ImageScrollBox3->isVisible());
        QCOMPARE(panel.Panel22->text(), QStringLiteral("No obverse image"));
        QCOMPARE(panel.Panel23->text(), QStringLiteral("No Reverse image"));

        showCoin(m_named.delaware);
        QTest::mouseClick(panel.ThumNailExpBtn, Qt::LeftButton);
        QVERIFY(!form().settings().ThumbNailsOut);
        QVERIFY(form().StoreThumbObvPath.isEmpty());
        QVERIFY(form().StoreThumbRevPath.isEmpty());
        QVERIFY(!panel.ImageScrollBox2->isVisible());
        QCOMPARE(panel.width(), panel.buttonWidth());
    }

    // The picture menus: each row an item tagged with its row number, in the columns the table
    // gives, each item its caption with 8 pixels more each way.
    void pictureMenus()
    {
        form().SetupStateMenu();
        form().SetupATBMenu();
        form().SetupDollarMenu();
        const QList<CountryMenuGrid *> grids = form().pictureMenuGrids();
        QCOMPARE(grids.size(), 3);
        QCOMPARE(grids[0]->itemCount(), 56);
        QCOMPARE(grids[0]->columnStarts(), (QList<int>{0, 14, 28, 42}));
        QCOMPARE(grids[1]->itemCount(), 56);
        QCOMPARE(grids[2]->itemCount(), 38);
        QCOMPARE(grids[2]->columnStarts(), (QList<int>{0, 16, 32}));
        QCOMPARE(grids[0]->items().first().caption, QStringLiteral("Delaware 1999"));
        QCOMPARE(grids[0]->items().first().tag, 1);
        QCOMPARE(grids[2]->items().last().tag, 38);
        const QFontMetrics metrics(grids[0]->font());
        const QRect first = grids[0]->itemRect(0);
        QCOMPARE(first.height(), metrics.height() + 8);
        // A column is as wide as its widest caption and 8.
        int widest = 0;
        for (int item = 0; item < 14; ++item)
            widest = std::max(widest, metrics.horizontalAdvance(grids[0]->items().at(item).caption));
        QCOMPARE(first.width(), widest + 8);
        QCOMPARE(grids[0]->itemRect(14).top(), 0);
        QVERIFY(grids[0]->itemRect(14).left() > first.right());
        QCOMPARE(form().StateQuarterImage1->actions().size(), 1);
    }

    // A row of a picture menu leads to its series' pictures, whichever row it is and wherever
    // the user was; a menu whose series the collection lacks is greyed, and its rows, reached
    // anyhow, change nothing and say nothing.
    void pictureMenuJumps()
    {
        EpicMessageScript messages;
        form().SetupStateMenu();
        form().SetupATBMenu();
        form().SetupDollarMenu();
        form().SetupStateMenu(); // built again: still one grid a menu
        const QList<CountryMenuGrid *> grids = form().pictureMenuGrids();
        QCOMPARE(grids.size(), 3);
        QCOMPARE(grids[0]->objectName(), QStringLiteral("StateQuarterImage1Grid"));
        QCOMPARE(form().StateQuarterImage1->actions().size(), 1);
        form().FindQuarterNode();
        form().mDisplayMenuPopup();
        QVERIFY(form().StateQuarterImage1->isEnabled());
        QVERIFY(form().StateQuarterImage1->menuAction()->isEnabled());
        QVERIFY(!form().ATBquarterImage1->isEnabled());
        QVERIFY(!form().PresidentialDollarImage1->isEnabled());

        for (int row : {0, 30, 55}) {
            form().selectTreeNode(m_named.coins);
            form().PageControl2->setCurrentIndex(0);
            form().setActivePage(form().CoinsSheet);
            grids[0]->setCurrent(row);
            QTest::keyClick(grids[0], Qt::Key_Return);
            QCOMPARE(form().selectedSeries(), m_named.quarters);
            QCOMPARE(form().PageControl2->currentWidget(), form().TabSheet5);
            QCOMPARE(form().PageControl1->currentWidget(), form().TabSheet1);
        }

        // A click on an item does the same from the open menu.
        form().selectTreeNode(m_named.coins);
        form().StateQuarterImage1->popup(form().mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(form().StateQuarterImage1));
        const QRect item = grids[0]->itemRect(20);
        QTest::mouseMove(grids[0], item.center());
        QTest::mouseClick(grids[0], Qt::LeftButton, Qt::NoModifier, item.center());
        QCOMPARE(form().selectedSeries(), m_named.quarters);
        QVERIFY(!form().StateQuarterImage1->isVisible());

        // The open menu gives the grid the keys, so the arrows move between its items; a
        // menu opened from the keyboard has no item under the mouse.
        form().SetupStateMenu();
        CountryMenuGrid *states = form().pictureMenuGrids().constFirst();
        form().selectTreeNode(m_named.coins);
        QTest::mouseMove(&form(), QPoint(500, 500));
        form().StateQuarterImage1->popup(form().mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(form().StateQuarterImage1));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(states));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(states->current(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form().selectedSeries(), m_named.quarters);
        QVERIFY(!form().StateQuarterImage1->isVisible());

        // Return taken by the menu itself triggers the grid's action: the highlighted item.
        form().selectTreeNode(m_named.coins);
        states->setCurrent(7);
        form().StateQuarterImage1->actions().constFirst()->trigger();
        QCOMPARE(form().selectedSeries(), m_named.quarters);

        form().selectTreeNode(m_named.coins);
        for (CountryMenuGrid *missing : {form().pictureMenuGrids()[1], form().pictureMenuGrids()[2]}) {
            missing->setCurrent(3);
            QTest::keyClick(missing, Qt::Key_Return);
            QCOMPARE(form().selectedSeries(), m_named.coins);
        }
        QVERIFY(messages.asked().isEmpty());
    }

private:
    TMainForm &form() { return *m_form; }
    QTemporaryDir m_program;
    std::unique_ptr<TMainForm> m_form;
    Named m_named;
};

QTEST_MAIN(TestSeriesImagesWindow)
#include "test_series_images_window.moc"
