// The "Drive cleanup" dialog: its texts and layout, the check marks it hands back, and the
// preview that reads a picture only when another one is selected.
#include "output/ui/picture_cleanup_form.h"
#include "platform/image/picture.h"
#include "platform/image/ui/image_scroll_box.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Saves a 40 by 30 picture of one solid colour into the folder and returns its full path; a failed
// save ends the whole test run through qFatal, because each test below needs these files on disk.
QString writePicture(const QTemporaryDir &folder, const QString &name, QColor colour)
{
    Picture picture;
    picture.image = QImage(40, 30, QImage::Format_RGB32);
    picture.image.fill(colour);
    const QString path = folder.filePath(name);
    QString error;
    if (!savePicture(path, picture, error))
        qFatal("%s", qPrintable(error));
    return path;
}

} // namespace

class TestPictureCleanupForm : public QObject
{
    Q_OBJECT

private slots:
    void textsAndLayout_data();
    void textsAndLayout();
    void filesAllCheckedFirstShown();
    void previewReadsOnlyANewSelection();
    void unreadablePictureIsReported();
    void scriptAnswers();
};

// Each row gives the fraction scale1/scale2 by which the form's base size of 560 by 360 is
// multiplied, in integer arithmetic: 32/25 gives 17920/25 = 716 by 11520/25 = 460, and 9/5 gives
// 1008 by 648.
void TestPictureCleanupForm::textsAndLayout_data()
{
    QTest::addColumn<int>("scale1");
    QTest::addColumn<int>("scale2");
    QTest::newRow("800 by 600") << 1 << 1;
    QTest::newRow("1024 by 768") << 32 << 25;
    QTest::newRow("large") << 9 << 5;
}

void TestPictureCleanupForm::textsAndLayout()
{
    QFETCH(int, scale1);
    QFETCH(int, scale2);
    CleanupFormHost host;
    QStringList asked;
    // The translator records every section/key it is asked for and answers in German only for
    // Caption, so the test sees both the lookups and the English fallback reaching the widgets.
    host.translate = [&asked](const QString &section, const QString &key, const QString &english) {
        asked << section + QLatin1Char('/') + key;
        return key == QLatin1String("Caption") ? QStringLiteral("Laufwerk aufräumen") : english;
    };
    host.Scale1 = scale1;
    host.Scale2 = scale2;
    TCleanup_Form form(host);
    // Exactly these four lookups, in this order, must happen while the form is constructed; an
    // added, missing or reordered lookup fails here.
    QCOMPARE(asked, (QStringList{"Cleanup/Caption", "Cleanup/Instruct", "Quote/Cancel", "Form/OK"}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Laufwerk aufräumen"));
    QVERIFY(form.Label1->text().startsWith(QStringLiteral("The following image files where attached")));
    QVERIFY(form.Label1->text().endsWith(QStringLiteral("remove the checkmark beside the file.")));
    QVERIFY(form.Label1->wordWrap());
    QCOMPARE(form.BitBtn1->text(), QStringLiteral("Cancel"));
    QCOMPARE(form.BitBtn2->text(), QStringLiteral("OK"));
    QVERIFY(form.BitBtn2->isDefault());

    // The expected sizes round down like C++ int division, so the form has to round its scaled
    // size the same way.
    QCOMPARE(form.width(), 560 * scale1 / scale2);
    QCOMPARE(form.height(), 360 * scale1 / scale2);
    // The instruction label is as tall as its wrapped text needs at its current width, plus 12
    // pixels.
    QCOMPARE(form.Label1->height(), form.Label1->heightForWidth(form.Label1->width()) + 12);
    // The preview panel is square, and the scroll box fills it exactly, sitting at its top-left
    // corner.
    QCOMPARE(form.Panel2->width(), form.Panel2->height());
    QCOMPARE(form.ImageScrollBox1->geometry(), form.Panel2->rect());
    // Nothing overlaps: the instruction above, the list beside the preview, the buttons below.
    QVERIFY(form.RzCheckList1->geometry().top() > form.Label1->geometry().bottom());
    QVERIFY(form.RzCheckList1->geometry().right() < form.Panel2->geometry().left());
    QVERIFY(form.Panel2->geometry().bottom() < form.BitBtn1->geometry().top());
    // OK (BitBtn2) lies left of Cancel (BitBtn1), and Cancel must lie wholly inside the form.
    QVERIFY(form.BitBtn2->geometry().right() < form.BitBtn1->geometry().left());
    QVERIFY(form.rect().contains(form.BitBtn1->geometry()));
}

void TestPictureCleanupForm::filesAllCheckedFirstShown()
{
    QTemporaryDir folder;
    const QStringList files{writePicture(folder, QStringLiteral("a.jpg"), Qt::red),
                            writePicture(folder, QStringLiteral("b.bmp"), Qt::green),
                            writePicture(folder, QStringLiteral("c.tif"), Qt::blue)};
    // A default-constructed host is enough here: nothing in this test depends on translation or
    // notices.
    TCleanup_Form form(CleanupFormHost{});
    // After setFiles every row is checked, row 0 is current and its picture is already in the
    // preview; checkedFiles gives the checked paths in list order.
    form.setFiles(files);
    QCOMPARE(form.RzCheckList1->count(), 3);
    QCOMPARE(form.checkedFiles(), files);
    QCOMPARE(form.RzCheckList1->currentRow(), 0);
    QCOMPARE(form.CurrImage, files[0]);
    QCOMPARE(form.ImageScrollBox1->picture().size(), QSize(40, 30));

    // Unchecking rows 0 and 2 leaves only b; unchecking the last one gives an empty list rather
    // than an error.
    form.RzCheckList1->item(0)->setCheckState(Qt::Unchecked);
    form.RzCheckList1->item(2)->setCheckState(Qt::Unchecked);
    QCOMPARE(form.checkedFiles(), QStringList{files[1]});
    form.RzCheckList1->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(form.checkedFiles().isEmpty());
}

void TestPictureCleanupForm::previewReadsOnlyANewSelection()
{
    QTemporaryDir folder;
    const QStringList files{writePicture(folder, QStringLiteral("a.bmp"), Qt::red),
                            writePicture(folder, QStringLiteral("b.bmp"), Qt::green)};
    TCleanup_Form form(CleanupFormHost{});
    form.setFiles(files);
    form.show();
    // The window must be exposed before visualItemRect gives real positions for the clicks to land
    // on.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The loads counter counts picture reads; setFiles read the first file, so it starts at 1.
    QCOMPARE(form.loads, 1);

    // Clicks land 20 pixels right of a row's centre in the list's viewport, selecting the row as a
    // mouse click would.
    const auto click = [&form](int row) {
        const QRect item = form.RzCheckList1->visualItemRect(form.RzCheckList1->item(row));
        QTest::mouseClick(form.RzCheckList1->viewport(), Qt::LeftButton, {}, item.center() + QPoint(20, 0));
    };
    // Clicking the row that is already current twice reads nothing: the count stays at 1.
    click(0);
    click(0);
    QCOMPARE(form.loads, 1);
    // Each change of row reads its file once, and going back to row 0 reads it again (3), so
    // earlier pictures are not kept.
    click(1);
    QCOMPARE(form.CurrImage, files[1]);
    QCOMPARE(form.loads, 2);
    QCOMPARE(QColor(form.ImageScrollBox1->picture().pixel(5, 5)), QColor(Qt::green));
    click(1);
    QCOMPARE(form.loads, 2);
    click(0);
    QCOMPARE(form.loads, 3);
    QCOMPARE(QColor(form.ImageScrollBox1->picture().pixel(5, 5)), QColor(Qt::red));
}

void TestPictureCleanupForm::unreadablePictureIsReported()
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has a picture's extension but holds plain text, so reading it fails.
        file.write("not a picture at all");
    }
    const QString good = writePicture(folder, QStringLiteral("good.bmp"), Qt::red);
    QStringList notices;
    CleanupFormHost host;
    host.showNotice = [&notices](const QString &text) { notices << text; };
    TCleanup_Form form(host);
    form.setFiles({broken, good});
    // Showing the broken first file gives exactly one notice, starting with the fixed text, a
    // carriage return and the path, and leaves the preview empty.
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().startsWith(QStringLiteral("The picture could not be read.\r") + broken));
    QVERIFY(form.ImageScrollBox1->isEmpty());
    // The list stays usable: the next picture shows.
    form.RzCheckList1->setCurrentRow(1);
    QVERIFY(!form.ImageScrollBox1->isEmpty());
    QCOMPARE(notices.size(), 1);
}

void TestPictureCleanupForm::scriptAnswers()
{
    QTemporaryDir folder;
    const QStringList files{writePicture(folder, QStringLiteral("a.bmp"), Qt::red),
                            writePicture(folder, QStringLiteral("b.bmp"), Qt::green)};
    TCleanup_Form form(CleanupFormHost{});
    form.setFiles(files);
    // While the script object exists, execute() is answered by its callback: the test expects the
    // form to be shown to it once, with the files offered in order, and the callback's unchecking
    // and true answer to reach the caller.
    CleanupFormScript script([](TCleanup_Form &shown) {
        shown.RzCheckList1->item(0)->setCheckState(Qt::Unchecked);
        return true;
    });
    QVERIFY(form.execute());
    QCOMPARE(script.shown, 1);
    QCOMPARE(script.offered, files);
    QCOMPARE(form.checkedFiles(), QStringList{files[1]});
}

QTEST_MAIN(TestPictureCleanupForm)
#include "test_picture_cleanup_form.moc"
