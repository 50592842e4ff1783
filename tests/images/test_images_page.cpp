// The Images page through its real handlers, with scripted dialogs and a fake scanner; the
// scanner once more through SANE's test backend; a picture printed into a PDF.
#include "collection/comma_text.h"
#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_images.h"
#include "output/ui/image_tab_strip.h"
#include "output/ui/images_page.h"
#include "platform/image/scanner.h"
#include "platform/image/ui/image_scroll_box.h"
#include "platform/image/ui/picture_printer.h"
#include "platform/widgets/file_dialog_seam.h"
#include "platform/widgets/printer_seam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class FakeScanner : public ScanDevice
{
public:
    QStringList listed{QStringLiteral("fake:flatbed")};
    bool fail = false;
    QStringList devices() override { return listed; }
    ScanResult acquire(const QString &, const std::atomic<bool> &) override
    {
        ScanResult result;
        if (fail) {
            result.error = QStringLiteral("paper jam");
            return result;
        }
        result.ok = true;
        result.picture.image = QImage(40, 30, QImage::Format_RGB32);
        result.picture.image.fill(qRgb(90, 90, 90));
        result.picture.xDpi = result.picture.yDpi = 300;
        return result;
    }
};

struct Fixture {
    MainData data;
    tCoinInfo coin;
    QStringList messages;
    QList<int> answers; // message results in order; Yes when none left
    FakeScanner *scanner = nullptr;
    std::unique_ptr<ImagesPage> page;

    Fixture()
    {
        ImagesPageHost host;
        host.translate = [](const QString &, const QString &, const QString &english) { return english; };
        host.message = [this](const QString &text, const QString &, const QString &) {
            messages << text;
            return answers.isEmpty() ? 129 : answers.takeFirst();
        };
        host.currentCoin = [this] { return &coin; };
        host.setMainCaption = [] {};
        host.shortenPath = [](const QString &path, const QLabel *) { return QLatin1Char(' ') + path; };
        host.setWindowEnabled = [](bool) {};
        auto device = std::make_unique<FakeScanner>();
        scanner = device.get();
        page = std::make_unique<ImagesPage>(data, std::move(host), std::make_unique<TScanner>(std::move(device)));
        page->resize(800, 600);
        page->show();
    }
    void selectTab(int index) { page->TabControl1->setCurrentIndex(index); }
};

void writePicture(const QString &path, QRgb colour)
{
    Picture p;
    p.image = QImage(60, 40, QImage::Format_RGB32);
    p.image.fill(colour);
    p.image.setPixel(0, 0, qRgb(255, 0, 0));
    QString error;
    QVERIFY2(savePicture(path, p, error), qPrintable(error));
}

} // namespace

class TestImagesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void loadEffectUndoSaveErase();
    void savingFailsWithoutChangingTheCoin();
    void renamedExtensionAsksBeforeOverwriting();
    void furtherPictures();
    void furtherPictureTabs();
    void scanning();
    void saneTestBackend();
    void printsIntoPdf();
};

void TestImagesPage::loadEffectUndoSaveErase()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("obverse one.bmp"));
    writePicture(source, qRgb(100, 100, 100));
    Fixture f;
    f.coin.Obverse = folder.filePath(QStringLiteral("old.jpg"));
    f.page->pageShown();
    QVERIFY(f.page->shownPicture().isEmpty()); // a missing file shows nothing, says nothing
    QVERIFY(f.messages.isEmpty());
    QVERIFY(!f.page->BitBtn4->isEnabled());

    FileDialogScript dialogs;
    dialogs.answer(source);
    f.page->BitBtn3Click();
    QCOMPARE(f.coin.Obverse, source);
    QCOMPARE(f.data.DeletePictureList, QStringList{folder.filePath(QStringLiteral("old.jpg"))});
    QVERIFY(f.data.DataModified);
    QCOMPARE(f.page->ScanLabel->text(), QLatin1Char(' ') + source);
    QVERIFY(f.page->BitBtn4->isEnabled());
    QCOMPARE(f.page->OpenPicturePath, folder.path());

    // Two brightens, one undo: back to the loaded picture.
    const QImage loaded = f.page->shownPicture().image;
    f.page->EffectsBox->setCurrentIndex(ImagesPage::MA_BrightIncrease);
    f.page->EffectsBoxChange();
    f.page->ApplyEffectBtnClick();
    f.page->ApplyEffectBtnClick();
    QCOMPARE(qGreen(f.page->shownPicture().image.pixel(5, 5)), 116);
    QVERIFY(f.page->shownPicture().Modified);
    f.page->UndoEffectBtnClick();
    QCOMPARE(f.page->shownPicture().image, loaded);

    // Leaving the tab with changes asks; "No" stays.
    f.page->ApplyEffectBtnClick();
    f.answers << 130;
    f.selectTab(1);
    QCOMPARE(f.page->TabControl1->currentIndex(), 0);
    QCOMPARE(f.messages.size(), 1);

    // Saved under TIFF with a name typed ".bmp": written as .TIF, recorded, the old path queued.
    dialogs.answer(folder.filePath(QStringLiteral("saved.bmp")), 4);
    f.page->BitBtn4Click();
    const QString saved = folder.filePath(QStringLiteral("saved.TIF"));
    QCOMPARE(dialogs.asked().last().filterIndex, 2); // chosen by the shown file's extension
    QVERIFY(QFile::exists(saved));
    QCOMPARE(f.coin.Obverse, saved);
    QCOMPARE(f.data.DeletePictureList.last(), source);
    QVERIFY(!f.page->shownPicture().Modified);
    Picture read;
    QString error;
    QVERIFY(loadPicture(saved, read, error));
    QCOMPARE(read.image, f.page->shownPicture().image);

    // Erased after a question: queued and emptied.
    f.page->BitBtn5Click();
    QVERIFY(f.coin.Obverse.isEmpty());
    QCOMPARE(f.data.DeletePictureList.last(), saved);
    QVERIFY(f.page->shownPicture().isEmpty());
    QVERIFY(f.page->ScanLabel->text().isEmpty());
}

void TestImagesPage::savingFailsWithoutChangingTheCoin()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("a.bmp"));
    writePicture(source, qRgb(10, 20, 30));
    Fixture f;
    f.coin.Reverse = source;
    f.selectTab(1);
    f.data.DataModified = false;
    FileDialogScript dialogs;
    dialogs.answer(folder.filePath(QStringLiteral("no such folder/b.jpg")), 1);
    f.page->BitBtn4Click();
    QCOMPARE(f.coin.Reverse, source);
    QVERIFY(f.data.DeletePictureList.isEmpty());
    QVERIFY(!f.data.DataModified);
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QStringLiteral("b.jpg")));
}

void TestImagesPage::renamedExtensionAsksBeforeOverwriting()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("a.bmp"));
    writePicture(source, qRgb(10, 20, 30));
    const QString other = folder.filePath(QStringLiteral("coin.JPG"));
    writePicture(other, qRgb(200, 0, 0));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Fixture f;
    f.coin.Obverse = source;
    f.page->pageShown();
    FileDialogScript dialogs;
    dialogs.answer(folder.filePath(QStringLiteral("coin.bmp")), 1);
    f.answers << 130; // No
    f.page->BitBtn4Click();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(other));
    QCOMPARE(f.coin.Obverse, source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // A name kept as typed ("coin.jpg" under JPEG) asks nothing.
    dialogs.answer(folder.filePath(QStringLiteral("new.jpg")), 1);
    f.page->BitBtn4Click();
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.coin.Obverse, folder.filePath(QStringLiteral("new.jpg")));
}

void TestImagesPage::furtherPictures()
{
    Fixture f;
    f.page->pageShown();
    QCOMPARE(f.page->TabControl1->count(), 4);
    // With the desktop's fonts the label box can be the widest control of the column.
    // (A hidden group does not lay itself out again: it is told.)
    f.page->Edit1->setMinimumWidth(f.page->EffectsBox->sizeHint().width() + 50);
    f.page->GroupBox1->updateGeometry();
    f.page->layout()->activate();
    const QRect view = f.page->ImageScrollBox1->geometry();
    f.selectTab(3); // the add tab
    QCOMPARE(f.page->TabControl1->count(), 5);
    QCOMPARE(f.page->TabControl1->currentIndex(), 3);
    QVERIFY(f.page->GroupBox1->isVisibleTo(f.page.get()));
    // Showing the label group leaves the picture where it was.
    f.page->layout()->activate();
    QCOMPARE(f.page->ImageScrollBox1->geometry(), view);
    QVERIFY(!f.data.DataModified); // the empty entry alone is no change
    QVERIFY(f.page->BitBtn5->isEnabled());
    QTest::keyClicks(f.page->Edit1, QStringLiteral("Edge"));
    QCOMPARE(f.page->TabControl1->tabText(3), QStringLiteral("Edge"));
    QVERIFY(f.data.DataModified);
    QString file, label;
    UnpackImageEntry(otherImageEntries(f.coin).value(0), file, label);
    QCOMPARE(label, QStringLiteral("Edge"));
    // Erasing the last further picture moves to the tab before the add tab. The labelled entry
    // is no longer empty, so the erase asks.
    f.page->BitBtn5Click();
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.page->TabControl1->count(), 4);
    QCOMPARE(f.page->TabControl1->currentIndex(), 2);
    QVERIFY(!f.page->GroupBox1->isVisibleTo(f.page.get()));
}

// The tabs of a coin's further pictures are made from its list in one go: in the list's order,
// labelled as stored, the add tab last; a click on a tab shows its picture, and entering the
// page again for another coin keeps the tab when it still exists.
void TestImagesPage::furtherPictureTabs()
{
    QTemporaryDir folder;
    const QString second = folder.filePath(QStringLiteral("second, with comma.bmp"));
    writePicture(second, qRgb(10, 200, 10));
    Fixture f;
    const QStringList labels{QStringLiteral("Edge \"lettered\""), QStringLiteral("Mint set, box"), QString(),
                             QStringLiteral("Slab back")};
    QStringList entries;
    for (int i = 0; i < labels.size(); ++i)
        entries << PackImageEntry(i == 1 ? second : folder.filePath(QStringLiteral("none %1.jpg").arg(i)), labels[i]);
    f.coin.OtherImages = toCommaText(entries);
    f.page->pageShown();

    QList<ImageTab> expected = coinImageTabs(&f.coin);
    QCOMPARE(f.page->TabControl1->count(), expected.size());
    QCOMPARE(f.page->TabControl1->count(), 8);
    for (int i = kFirstFurtherTab; i < expected.size(); ++i) {
        QCOMPARE(f.page->TabControl1->tabData(i).toInt(), expected[i].tag);
        if (expected[i].tag == FurtherImageTag)
            QCOMPARE(f.page->TabControl1->tabText(i), labels[i - kFirstFurtherTab]);
    }
    QCOMPARE(f.page->TabControl1->tabData(7).toInt(), int(AddImageTag));

    // A click on the second further picture's tab shows it and its label.
    QTest::mouseClick(f.page->TabControl1->viewport(), Qt::LeftButton, {},
                      f.page->TabControl1->tabRect(kFirstFurtherTab + 1).center());
    QCOMPARE(f.page->TabControl1->currentIndex(), kFirstFurtherTab + 1);
    QCOMPARE(f.page->Edit1->text(), labels[1]);
    QCOMPARE(f.page->shownPicture().image.pixel(5, 5), qRgb(10, 200, 10));

    // Another coin with fewer pictures: the remembered tab now names its add tab.
    f.coin.OtherImages = toCommaText({PackImageEntry(second, QStringLiteral("Only"))});
    f.page->pageShown();
    QCOMPARE(f.page->TabControl1->count(), 5);
    QCOMPARE(f.page->TabControl1->currentIndex(), 4);
    QCOMPARE(f.page->TabControl1->tabText(3), QStringLiteral("Only"));
}

void TestImagesPage::scanning()
{
    Fixture f;
    f.page->pageShown();
    QSignalSpy done(&f.page->scanner(), &TScanner::acquired);
    f.page->MA_ScanImageExecute();
    QVERIFY(done.wait(5000));
    QCOMPARE(f.page->shownPicture().image.size(), QSize(40, 30));
    QCOMPARE(f.page->shownPicture().xDpi, 300);
    QVERIFY(f.page->shownPicture().Modified);
    QCOMPARE(f.page->ScanLabel->text(), QStringLiteral("New Image"));
    // A failed scan changes nothing and says why.
    f.scanner->fail = true;
    f.page->MA_UndoExecute();
    const Picture before = f.page->shownPicture();
    f.page->MA_ScanImageExecute();
    QVERIFY(done.wait(5000));
    QCOMPARE(f.page->shownPicture().image, before.image);
    QVERIFY(f.messages.last().contains(QStringLiteral("paper jam")));
    // No scanner: the message, nothing started.
    f.scanner->listed.clear();
    f.page->MA_ScanImageExecute();
    QVERIFY(f.messages.last().contains(QStringLiteral("unable to detect a scanner")));
    f.page->MA_PickScannerExecute();
    QVERIFY(f.messages.last().contains(QStringLiteral("unable to detect a scanner")));
}

void TestImagesPage::saneTestBackend()
{
    QTemporaryDir config;
    QFile dll(config.filePath(QStringLiteral("dll.conf")));
    QVERIFY(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    TScanner scanner(makeSaneDevice());
    const QStringList sources = scanner.sources();
    if (sources.isEmpty())
        QSKIP("SANE's test backend is not installed");
    QVERIFY(sources.first().startsWith(QStringLiteral("test:")));
    QSignalSpy done(&scanner, &TScanner::acquired);
    QVERIFY(scanner.acquire());
    QVERIFY(done.wait(60000));
    const auto result = done.first().first().value<ScanResult>();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(!result.picture.image.isNull());
    QVERIFY(result.picture.xDpi > 0);
}

void TestImagesPage::printsIntoPdf()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("a.bmp"));
    writePicture(source, qRgb(10, 20, 30));
    Fixture f;
    f.coin.Obverse = source;
    f.page->pageShown();
    PrinterScript printers;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    printers.printToPdf(pdf);
    printers.accept();
    f.page->BitBtn11Click();
    QCOMPARE(printers.asked().size(), 1);
    QFile out(pdf);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QVERIFY(out.readAll().startsWith("%PDF"));
    // A wide picture on a tall page: the page's width, centred from top to bottom.
    QCOMPARE(fullPageRect(QSize(600, 400), QSize(1000, 2000)), QRect(0, 667, 1000, 666));
}

QTEST_MAIN(TestImagesPage)
#include "test_images_page.moc"
