// The picture formats: round trips, resolutions, file names by extension, safe saving, and
// damaged files (every truncation, seeded mutations) failing cleanly.
#include "platform/image/picture.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Seven by five, every pixel different, so a shift, flip or swapped channel shows.
QImage colourSample()
{
    // Channels stay in range: red reaches 6 * 36 = 216, green 4 * 60 = 240, and blue falls to 255
    // - 120 - 40 = 95.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 36, y * 60, 255 - x * 20 - y * 10));
    return image;
}

// Nine pixels wide, an odd width, and grey, so the rows of an 8-bit or padded encoding are
// exercised; the modulo keeps each value within 0 to 255.
QImage greySample()
{
    QImage image(9, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int v = (x * 29 + y * 47) % 256;
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// A smooth picture, as JPEG is meant for.
QImage photoSample()
{
    // Red rises to 63 * 4 = 252 across the width and green to 47 * 5 = 235 down the height.
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    return image;
}

// Wraps an image with the same resolution on both axes, 300 dpi unless given.
Picture picture(const QImage &image, int dpi = 300)
{
    Picture p;
    p.image = image;
    p.xDpi = dpi;
    p.yDpi = dpi;
    return p;
}

// Returns an empty array when encoding fails and only logs the error, so callers check for
// emptiness themselves.
QByteArray encoded(const Picture &p, PictureFormat format)
{
    QByteArray bytes;
    QString error;
    if (!encodePicture(p, format, bytes, error))
        qWarning() << error;
    return bytes;
}

// Mean absolute difference per channel over every pixel of a, from 0 for equal images up to 255; b
// must be at least as large as a.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Written by Qt's own PNG writer, because encodePicture refuses PNG; 300 dpi is 300 / 0.0254 =
// 11811 dots per metre, rounded down.
QByteArray pngSample()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image = colourSample();
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestPictureCodecs : public QObject
{
    Q_OBJECT
private slots:
    void formatByExtension_data();
    void formatByExtension();
    void losslessRoundTrip_data();
    void losslessRoundTrip();
    void jpegRoundTrip();
    void pngIsReadOnly();
    void savesThroughTemporaryFile();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();
    void vectorMetafileIsRefused();
    void hugeDimensionsAreRefused_data();
    void hugeDimensionsAreRefused();
};

void TestPictureCodecs::formatByExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    // Extensions match without regard to case, and only the file name's extension counts: a dot in
    // a folder name gives Unknown.
    QTest::newRow("upper JPG") << "/pics/coin.JPG" << int(PictureFormat::Jpeg);
    QTest::newRow("mixed jpeg") << "/pics/coin.JpEg" << int(PictureFormat::Jpeg);
    QTest::newRow("tif") << "/pics/a.tif" << int(PictureFormat::Tiff);
    QTest::newRow("png") << "/pics/a.Png" << int(PictureFormat::Png);
    QTest::newRow("bmp") << "a.BMP" << int(PictureFormat::Bmp);
    QTest::newRow("pcx") << "a.pcx" << int(PictureFormat::Pcx);
    QTest::newRow("wmf") << "a.Wmf" << int(PictureFormat::Wmf);
    QTest::newRow("emf") << "a.EMF" << int(PictureFormat::Emf);
    QTest::newRow("dots in folder") << "/my.pics/coin" << int(PictureFormat::Unknown);
    QTest::newRow("text file") << "coin.txt" << int(PictureFormat::Unknown);
}

void TestPictureCodecs::formatByExtension()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QCOMPARE(int(pictureFormatForPath(path)), format);
}

void TestPictureCodecs::losslessRoundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QImage>("image");
    QTest::newRow("bmp") << int(PictureFormat::Bmp) << colourSample();
    QTest::newRow("pcx 24-bit") << int(PictureFormat::Pcx) << colourSample();
    QTest::newRow("pcx 8-bit grey") << int(PictureFormat::Pcx) << greySample();
    QTest::newRow("tiff") << int(PictureFormat::Tiff) << colourSample();
    QTest::newRow("emf") << int(PictureFormat::Emf) << colourSample();
    QTest::newRow("wmf") << int(PictureFormat::Wmf) << colourSample();
    QTest::newRow("wmf grey odd width") << int(PictureFormat::Wmf) << greySample();
}

void TestPictureCodecs::losslessRoundTrip()
{
    QFETCH(int, format);
    QFETCH(QImage, image);
    const QByteArray bytes = encoded(picture(image), PictureFormat(format));
    QVERIFY(!bytes.isEmpty());
    Picture read;
    QString error;
    QVERIFY2(decodePicture(bytes, PictureFormat(format), read, error), qPrintable(error));
    QCOMPARE(read.image.size(), image.size());
    // The decoded image is compared after conversion to RGB32, since a decoder may hand back
    // another pixel format for the same pixels.
    QCOMPARE(read.image.convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(read.xDpi, 300);
    QCOMPARE(read.yDpi, 300);
    // Written twice, the same bytes.
    QCOMPARE(encoded(read, PictureFormat(format)), bytes);
}

void TestPictureCodecs::jpegRoundTrip()
{
    const QImage image = photoSample();
    const QByteArray bytes = encoded(picture(image, 150), PictureFormat::Jpeg);
    Picture read;
    QString error;
    QVERIFY2(decodePicture(bytes, PictureFormat::Jpeg, read, error), qPrintable(error));
    QCOMPARE(read.image.size(), image.size());
    // JPEG is lossy, so only a mean difference under 3 of 255 per channel is required, while the
    // 150 dpi must come back exactly.
    QVERIFY2(meanDifference(read.image, image) < 3.0, qPrintable(QString::number(meanDifference(read.image, image))));
    QCOMPARE(read.xDpi, 150);
}

void TestPictureCodecs::pngIsReadOnly()
{
    Picture read;
    QString error;
    QVERIFY2(decodePicture(pngSample(), PictureFormat::Png, read, error), qPrintable(error));
    // The PNG decodes to exactly the sample and its 300 dpi, yet encoding PNG fails and the format
    // reports itself as not writable.
    QCOMPARE(read.image, colourSample());
    QCOMPARE(read.xDpi, 300);
    QByteArray out;
    QVERIFY(!encodePicture(read, PictureFormat::Png, out, error));
    QVERIFY(!canWritePictureFormat(PictureFormat::Png));
}

void TestPictureCodecs::savesThroughTemporaryFile()
{
    QTemporaryDir folder;
    // A subfolder with a space and a file name with a non-ASCII letter and an upper-case
    // extension; the test creates the subfolder first.
    const QString path = folder.filePath(QStringLiteral("My Coins/coin ä.Jpg"));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("My Coins"))));
    QString error;
    QVERIFY2(savePicture(path, picture(photoSample()), error), qPrintable(error));
    Picture read;
    QVERIFY2(loadPicture(path, read, error), qPrintable(error));
    QCOMPARE(read.image.size(), photoSample().size());
    // Saving the loaded picture over its own file keeps a whole file.
    QVERIFY2(savePicture(path, read, error), qPrintable(error));
    QVERIFY(loadPicture(path, read, error));
    // A failed save leaves the old file as it was.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString pngPath = folder.filePath(QStringLiteral("My Coins/coin ä.png"));
    // The .png copy holds the JPEG's bytes; since PNG cannot be written, the save fails, and those
    // bytes must be left exactly as they were.
    QVERIFY(QFile::copy(path, pngPath));
    QVERIFY(!savePicture(pngPath, read, error));
    QVERIFY(!error.isEmpty());
    QFile png(pngPath);
    QVERIFY(png.open(QIODevice::ReadOnly));
    QCOMPARE(png.readAll(), before);
    // A missing file and an unknown type are errors with the name in them.
    QVERIFY(!loadPicture(folder.filePath(QStringLiteral("none.jpg")), read, error));
    QVERIFY(error.contains(QStringLiteral("none.jpg")));
    // Only the failure is checked for the unknown type.
    QVERIFY(!loadPicture(folder.filePath(QStringLiteral("coin.txt")), read, error));
}

void TestPictureCodecs::damagedFilesFailCleanly_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("sample");
    QTest::newRow("jpeg") << int(PictureFormat::Jpeg) << encoded(picture(photoSample()), PictureFormat::Jpeg);
    QTest::newRow("tiff") << int(PictureFormat::Tiff) << encoded(picture(colourSample()), PictureFormat::Tiff);
    QTest::newRow("png") << int(PictureFormat::Png) << pngSample();
    QTest::newRow("bmp") << int(PictureFormat::Bmp) << encoded(picture(colourSample()), PictureFormat::Bmp);
    QTest::newRow("pcx 24-bit") << int(PictureFormat::Pcx) << encoded(picture(colourSample()), PictureFormat::Pcx);
    QTest::newRow("pcx 8-bit") << int(PictureFormat::Pcx) << encoded(picture(greySample()), PictureFormat::Pcx);
    QTest::newRow("emf") << int(PictureFormat::Emf) << encoded(picture(colourSample()), PictureFormat::Emf);
    QTest::newRow("wmf") << int(PictureFormat::Wmf) << encoded(picture(colourSample()), PictureFormat::Wmf);
}

void TestPictureCodecs::damagedFilesFailCleanly()
{
    QFETCH(int, format);
    QFETCH(QByteArray, sample);
    QVERIFY(!sample.isEmpty());
    Picture kept = picture(colourSample());
    // Every proper prefix, from zero bytes up to one short of the whole file, must fail with a
    // message and leave the picture passed in unchanged.
    for (qsizetype size = 0; size < sample.size(); ++size) {
        Picture read = kept;
        QString error;
        const bool ok = decodePicture(sample.left(size), PictureFormat(format), read, error);
        QVERIFY2(!ok, qPrintable(QStringLiteral("cut to %1 bytes read as a picture").arg(size)));
        QVERIFY(!error.isEmpty());
        QCOMPARE(read.image, kept.image); // untouched on failure
    }
    // The seed depends only on the format, so each row's 3000 mutations repeat on every run.
    QRandomGenerator random(format * 7919 + 13);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = sample;
        // Each round makes one to eight changes: a random byte, one flipped bit, or a byte set to
        // 0xFF or 0x00.
        const int changes = 1 + random.bounded(8);
        for (int i = 0; i < changes; ++i) {
            const int at = random.bounded(int(bytes.size()));
            switch (random.bounded(3)) {
            case 0: bytes[at] = char(random.bounded(256)); break;
            case 1: bytes[at] = char(bytes[at] ^ (1 << random.bounded(8))); break;
            default: bytes[at] = char(random.bounded(2) ? 0xFF : 0x00); break;
            }
        }
        Picture read;
        QString error;
        // A mutated file may still decode; then only its dimensions must be within
        // pictureSizeAllowed, otherwise it must fail with a message.
        if (decodePicture(bytes, PictureFormat(format), read, error))
            QVERIFY(pictureSizeAllowed(read.image.width(), read.image.height()));
        else
            QVERIFY(!error.isEmpty());
    }
}

void TestPictureCodecs::vectorMetafileIsRefused()
{
    // An EMF header and end record with a line between them: no bitmap to read.
    QByteArray emf = encoded(picture(colourSample()), PictureFormat::Emf);
    // The first 108 bytes are kept as the header and the last 20 as the end record, with the line
    // record placed between them.
    const int header = 108;
    QByteArray drawing = emf.left(header);
    const char line[] = {54, 0, 0, 0, 16, 0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0}; // EMR_LINETO
    drawing.append(line, sizeof line);
    drawing += emf.right(20);
    Picture read;
    QString error;
    QVERIFY(!decodePicture(drawing, PictureFormat::Emf, read, error));
    // With no bitmap inside, the decoder must refuse, and its message must say "no bitmap".
    QVERIFY(error.contains(QStringLiteral("no bitmap")));
}

void TestPictureCodecs::hugeDimensionsAreRefused_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("bytes");
    // A PCX header claiming 65536 by 65536 pixels, followed by a little data.
    QByteArray pcx(128, 0);
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = pcx[9] = pcx[10] = pcx[11] = char(0xFF);
    pcx[65] = 3;
    pcx[66] = pcx[67] = char(0xFF);
    // The 1000 bytes after the header mean the input is not merely cut short after the header,
    // leaving the claimed size to refuse it.
    pcx += QByteArray(1000, char(0xFF));
    QTest::newRow("pcx") << int(PictureFormat::Pcx) << pcx;
    // A BMP header of 30000 by 30000 pixels.
    QByteArray bmp = encoded(picture(colourSample()), PictureFormat::Bmp);
    // Offsets 18 and 22 of a BMP file are the signed 32-bit width and height of its info header.
    qToLittleEndian<qint32>(30000, bmp.data() + 18);
    qToLittleEndian<qint32>(30000, bmp.data() + 22);
    QTest::newRow("bmp") << int(PictureFormat::Bmp) << bmp;
    // Width, height and bit count whose row size times height overflows 64 bits.
    QByteArray overflowing = encoded(picture(colourSample()), PictureFormat::Bmp);
    qToLittleEndian<qint32>(0x7FFFFFFF, overflowing.data() + 18);
    qToLittleEndian<qint32>(0x7FFFFFFF, overflowing.data() + 22);
    // Offset 28 is the bit count: a row of 0x7FFFFFFF pixels at 65535 bits is about 2^44 bytes,
    // and times a height near 2^31 that is about 2^75, beyond 64 bits.
    qToLittleEndian<quint16>(0xFFFF, overflowing.data() + 28);
    QTest::newRow("bmp whose size overflows") << int(PictureFormat::Bmp) << overflowing;
    QByteArray jpeg = encoded(picture(photoSample()), PictureFormat::Jpeg);
    // Finds the first baseline frame marker; the two big-endian 16-bit fields at 5 and 7 bytes
    // after it are set to 65535 by 65535.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    jpeg[sof + 5] = char(0xFF); // height
    jpeg[sof + 6] = char(0xFF);
    jpeg[sof + 7] = char(0xFF); // width
    jpeg[sof + 8] = char(0xFF);
    QTest::newRow("jpeg") << int(PictureFormat::Jpeg) << jpeg;
}

void TestPictureCodecs::hugeDimensionsAreRefused()
{
    QFETCH(int, format);
    QFETCH(QByteArray, bytes);
    Picture read;
    QString error;
    QVERIFY(!decodePicture(bytes, PictureFormat(format), read, error));
    QVERIFY(!error.isEmpty());
    // A refused file leaves the picture empty, not partly filled.
    QVERIFY(read.isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureCodecs)
#include "test_picture_codecs.moc"
