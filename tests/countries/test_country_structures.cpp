// The plain file stream, the country structure files, their merge into the series tree and
// the home country taken from the locale.
#include "collection/country_structures.h"
#include "collection/home_country.h"
#include "platform/folders.h"
#include "structure_fixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(QLocale::Language)
Q_DECLARE_METATYPE(QLocale::Script)
Q_DECLARE_METATYPE(QLocale::Territory)

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each node as indentation, name, number and tree picture.
QStringList treeShape(const MainData &data)
{
    QStringList shape;
    data.Tree.forEachPreOrder([&shape](SeriesNode *n) {
        shape << QStringLiteral("%1%2:%3[%4]")
                     .arg(QString(n->level() * 2, QLatin1Char(' ')), n->text)
                     .arg(n->info.CoinType)
                     .arg(n->imageIndex);
    });
    return shape;
}

QStringList noticeTexts(const FileNotices &notices)
{
    QStringList texts;
    for (const FileNotice &n : notices)
        texts << QStringLiteral("%1|%2|%3|%4")
                     .arg(int(n.kind))
                     .arg(QFileInfo(n.fileName).fileName(), n.subject, n.reason);
    return texts;
}

const QList<StructureRecord> kUnitedStates = {
    {"United States", 1000, 1},
    {"Cents", 1001, 1000, "US\\Cents.jpg", "~Photo.jpg", "Small cents"},
    {"Indian Head", 1002, 1001, "~Map.jpg", "", "1859 to 1909", 0, 0, 19.05f},
};
const QList<StructureRecord> kCanada = {{"Canada", 3000, 1}, {"Cents", 3001, 3000}};
const QList<StructureRecord> kAustria = {{"Austria", 5000, 1}};
const QList<StructureRecord> kUsPaper = {{"US Paper", 2000, 1, "", "", "", 5}, {"Large size", 2001, 2000, "a.jpg", "b.jpg", "", 5}};
const QList<StructureRecord> kAlbaniaPaper = {{"Albania Paper", 4000, 1, "", "", "", 5}};

} // namespace

class TestCountryStructures : public QObject
{
    Q_OBJECT

    QString countries() const { return m_program.filePath(QStringLiteral("Countries")); }

    // The shipped set: coins of three countries (one in a file whose name sorts last), notes
    // of two.
    void shipStructures()
    {
        QDir(countries()).removeRecursively();
        writeFile(countries() + "/United States.QVC", structureBytes("United States", 1, false, kUnitedStates));
        writeFile(countries() + "/United States Paper.QVC", structureBytes("United States Paper", 2, true, kUsPaper));
        writeFile(countries() + "/Canada.QVC", structureBytes("Canada", 3, false, kCanada));
        writeFile(countries() + "/Albania paper.QVC", structureBytes("Albania Paper", 4, true, kAlbaniaPaper));
        writeFile(countries() + "/Zeta.QVC", structureBytes("Austria", 5, false, kAustria));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_program.isValid());
        Folders::setProgramFolder(m_program.path());
    }

    void plainStreamBytes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("integer") << "int" << QVariant(-2) << QByteArray("\xfe\xff\xff\xff", 4);
        QTest::newRow("single") << "single" << QVariant(1.5f) << QByteArray("\x00\x00\xc0\x3f", 4);
        QTest::newRow("true") << "bool" << QVariant(true) << QByteArray("\x01\x00\x00\x00", 4);
        QTest::newRow("false") << "bool" << QVariant(false) << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("empty text") << "string" << QVariant(QString()) << QByteArray("\x00\x00\x00\x00", 4);
        QTest::newRow("accented text in the code page") << "string" << QVariant(QStringLiteral("Café €"))
                                                        << QByteArray("\x06\x00\x00\x00" "Caf\xe9 \x80", 10);
        QTest::newRow("character outside the code page") << "string" << QVariant(QStringLiteral("Zł"))
                                                         << QByteArray("\x02\x00\x00\x00Z?", 6);
    }
    void plainStreamBytes()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, bytes);
        QByteArray written;
        TFileStreamEx out(&written);
        if (kind == "int")
            out.writeInteger(value.toInt());
        else if (kind == "single")
            out.writeSingle(value.toFloat());
        else if (kind == "bool")
            out.writeBoolean(value.toBool());
        else
            out.writeString(value.toString());
        QCOMPARE(written, bytes);

        TFileStreamEx in(written);
        if (kind == "int")
            QCOMPARE(in.readInteger(), value.toInt());
        else if (kind == "single")
            QCOMPARE(in.readSingle(), value.toFloat());
        else if (kind == "bool")
            QCOMPARE(in.readBoolean(), value.toBool());
        else if (kind == "string" && !value.toString().contains(QChar(0x142)))
            QCOMPARE(in.readString(), value.toString());
        else
            QCOMPARE(in.readString(), QStringLiteral("Z?"));
        QVERIFY(in.ok());
        QVERIFY(in.atEnd());
    }

    void plainStreamReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("errorOffset");
        QTest::newRow("boolean: only the low byte counts") << QByteArray("\x00\x01\x00\x00", 4) << "false" << true << qint64(-1);
        QTest::newRow("boolean: any low byte is true") << QByteArray("\x80\x00\x00\x00", 4) << "true" << true << qint64(-1);
        QTest::newRow("integer cut short") << QByteArray("\x01\x00\x00", 3) << "int" << false << qint64(0);
        QTest::newRow("text longer than the data") << QByteArray("\x05\x00\x00\x00" "abc", 7) << "string" << false << qint64(0);
        QTest::newRow("negative text length") << QByteArray("\xff\xff\xff\xff" "abc", 7) << "string" << false << qint64(0);
        QTest::newRow("huge text length") << QByteArray("\xff\xff\xff\x7f", 4) << "string" << false << qint64(0);
    }
    void plainStreamReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(qint64, errorOffset);
        TFileStreamEx in(bytes);
        if (kind == "false")
            QVERIFY(!in.readBoolean());
        else if (kind == "true")
            QVERIFY(in.readBoolean());
        else if (kind == "int")
            QCOMPARE(in.readInteger(), 0);
        else
            QCOMPARE(in.readString(), QString());
        QCOMPARE(in.ok(), ok);
        QCOMPARE(in.errorOffset(), errorOffset);
        if (!ok) {
            QCOMPARE(in.errorString(), QStringLiteral("Stream read error"));
            // The failure sticks: nothing more is read.
            QCOMPARE(in.readInteger(), 0);
            QVERIFY(!in.ok());
        }
    }

    void countryListReadsTheHeaders()
    {
        shipStructures();
        // Listed before "Canada.QVC" without regard to case: it wins the shared number.
        writeFile(countries() + "/canada coins.QVC", structureBytes("Dominion of Canada", 3, false, kCanada));
        writeFile(countries() + "/Columbia.QVC", structureBytes("Columbia", 60, false, {}));
        writeFile(countries() + "/Zaire paper.QVC", structureBytes("Zaire", 61, true, {}));
        writeFile(countries() + "/burundi paper.QVC", structureBytes("Burundi", 62, true, {})); // other case: read
        writeFile(countries() + "/Broken.QVC", structureBytes("Broken", 63, false, {}).left(60));
        writeFile(countries() + "/Readme.txt", "not a structure");
        writeFile(countries() + "/Lower.qvc", structureBytes("Lower", 64, false, {}, coreHeaderBitmap()));

        MainData data;
        const FileNotices notices = LoadCountryList(data, countriesFolder());
        QStringList listed;
        for (const auto &c : data.CountryList)
            listed << QStringLiteral("%1:%2:%3").arg(c->Name).arg(c->CountryID).arg(c->IsPaper);
        QCOMPARE(listed, QStringList({"Albania Paper:4:1", "Burundi:62:1", "Dominion of Canada:3:0", "Lower:64:0",
                                      "United States Paper:2:1", "United States:1:0", "Austria:5:0"}));
        QCOMPARE(noticeTexts(notices),
                 QStringList{"0|Broken.QVC||the menu picture is cut short at byte 41 (menu picture)"});
        const tCountryInfo &first = *data.CountryList.front();
        QCOMPARE(first.Description, QStringLiteral("Coins of Albania Paper"));
        QCOMPARE(first.Continent, 4);
        QCOMPARE(first.Path, countriesFolder() + "/Albania paper.QVC");
        QCOMPARE(first.Glyph.size(), QSize(16, 16));
        QCOMPARE(QColor(first.Glyph.pixel(3, 3)), QColor(Qt::darkGreen));
        QCOMPARE(data.CountryList[3]->Glyph.size(), QSize(8, 2));
    }

    // The records after the picture are found for every layout of the picture.
    void recordsFollowThePicture_data()
    {
        QTest::addColumn<QByteArray>("bitmap");
        QByteArray noImageSize = glyphBitmap();
        qToLittleEndian<quint32>(0, noImageSize.data() + 34);
        QTest::newRow("true colour") << glyphBitmap();
        QTest::newRow("palette of three colours") << glyphBitmap(QImage::Format_Indexed8);
        QTest::newRow("image size zero: scan lines") << noImageSize;
        QTest::newRow("short header of the oldest bitmaps") << coreHeaderBitmap();
    }
    void recordsFollowThePicture()
    {
        QFETCH(QByteArray, bitmap);
        const QByteArray bytes = structureBytes("United States", 1, false, kUnitedStates, bitmap);
        tCountryInfo header;
        QString error;
        QVERIFY2(readCountryHeader(bytes, header, &error), qPrintable(error));
        QVERIFY(!header.Glyph.isNull());
        std::vector<tloadinfo> records;
        QVERIFY2(readStructureRecords(bytes, records, &error), qPrintable(error));
        QCOMPARE(records.size(), std::size_t(3));
        const tloadinfo &last = records.back();
        QCOMPARE(last.text, QStringLiteral("Indian Head"));
        QCOMPARE(last.CoinType, 1002);
        QCOMPARE(last.ParentFolder, 1001);
        QCOMPARE(last.FaceValue, 3);
        QCOMPARE(last.Obverse, QStringLiteral("~Map.jpg"));
        QCOMPARE(last.Bio, QStringLiteral("1859 to 1909"));
        QCOMPARE(int(last.CoinShape), 0);
        QCOMPARE(last.Measure1, 19.05f);
    }

    void storedStructureFileReads()
    {
        const QString path = QFINDTESTDATA("data/Canada.QVC");
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        tCountryInfo header;
        std::vector<tloadinfo> records;
        QString error;
        QVERIFY2(readCountryHeader(bytes, header, &error), qPrintable(error));
        QVERIFY2(readStructureRecords(bytes, records, &error), qPrintable(error));
        QCOMPARE(header.Name, QStringLiteral("Canada"));
        QCOMPARE(header.CountryID, 3);
        QCOMPARE(header.Glyph.size(), QSize(8, 2));
        QStringList names;
        for (const tloadinfo &r : records)
            names << QStringLiteral("%1:%2:%3").arg(r.text).arg(r.CoinType).arg(r.ParentFolder);
        QCOMPARE(names, QStringList({"Canada:3000:1", "Cents:3001:3000", "Notes:3500:3000"}));
        QCOMPARE(int(records[2].CoinShape), 5);
    }

    void mergingStructures_data()
    {
        QTest::addColumn<int>("country");
        QTest::addColumn<bool>("countOnly");
        QTest::addColumn<QStringList>("before"); // series below the root before the merge
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::newRow("one country")
            << 1 << false << QStringList()
            << QStringList{"Entire Collection:1[28]", "  United States:1000[30]", "    Cents:1001[30]",
                           "      Indian Head:1002[31]"}
            << 4 << "United States";
        QTest::newRow("one country is not sorted")
            << 3 << false << QStringList{"Zanzibar"}
            << QStringList{"Entire Collection:1[28]", "  Zanzibar:9000[31]", "  Canada:3000[30]", "    Cents:3001[31]"}
            << 3 << "Canada";
        QTest::newRow("all coins, sorted by name")
            << kAllCoinStructures << false << QStringList{"Zanzibar"}
            << QStringList{"Entire Collection:1[28]", "  Austria:5000[31]", "  Canada:3000[30]", "    Cents:3001[31]",
                           "  United States:1000[30]", "    Cents:1001[30]", "      Indian Head:1002[31]",
                           "  Zanzibar:9000[31]"}
            << 7 << "Austria";
        QTest::newRow("the other code for all coins")
            << kAllCoinStructuresToo << false << QStringList()
            << QStringList{"Entire Collection:1[28]", "  Austria:5000[31]", "  Canada:3000[30]", "    Cents:3001[31]",
                           "  United States:1000[30]", "    Cents:1001[30]", "      Indian Head:1002[31]"}
            << 7 << "Austria";
        QTest::newRow("all bank notes")
            << kAllPaperStructures << false << QStringList()
            << QStringList{"Entire Collection:1[28]", "  Albania Paper:4000[55]", "  US Paper:2000[30]",
                           "    Large size:2001[55]"}
            << 4 << "US Paper";
        QTest::newRow("count only") << kAllCoinStructures << true << QStringList{"Zanzibar"}
                                    << QStringList{"Entire Collection:1[28]", "  Zanzibar:9000[31]"} << 6 << "";
        QTest::newRow("unknown country: only the root")
            << 77 << false << QStringList() << QStringList{"Entire Collection:1[28]"} << 1 << "";
    }
    void mergingStructures()
    {
        QFETCH(int, country);
        QFETCH(bool, countOnly);
        QFETCH(QStringList, before);
        QFETCH(QStringList, tree);
        QFETCH(int, count);
        QFETCH(QString, last);
        shipStructures();
        MainData data;
        QVERIFY(LoadCountryList(data, countriesFolder()).isEmpty());
        if (!before.isEmpty()) {
            SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("Entire Collection"));
            root->info.CoinType = 1;
            root->imageIndex = 28;
            qint32 number = 9000;
            for (const QString &name : before) {
                SeriesNode *node = data.Tree.addNode(root, name);
                node->info.CoinType = number++;
                node->imageIndex = 31;
            }
        }
        QStringList adding;
        StructureTexts texts;
        texts.adding = [&adding](const QString &name) { adding << name; };

        const StructureMergeResult result = LoadDefaultStructures(data, country, countOnly, texts);
        QVERIFY(result.notices.isEmpty());
        QCOMPARE(treeShape(data), tree);
        QCOMPARE(result.count, count);
        QCOMPARE(result.lastNode ? result.lastNode->text : QString(), last);
        QCOMPARE(data.DataModified, !countOnly);
        if (!countOnly && country == kAllCoinStructures)
            QCOMPARE(adding, QStringList({"Canada", "United States", "Austria"}));
    }

    void existingSeriesKeepTheirTexts()
    {
        shipStructures();
        MainData data;
        LoadCountryList(data, countriesFolder());
        SeriesNode *root = data.Tree.addNode(nullptr, QStringLiteral("My coins"));
        root->info.CoinType = 1;
        SeriesNode *us = data.Tree.addNode(root, QStringLiteral("My United States"));
        us->info.CoinType = 1000;
        us->info.Obverse = QStringLiteral("/home/me/eagle.jpg");
        us->info.Bio = QStringLiteral("my notes");
        us->info.CoinShape = 3;
        us->info.Measure1 = 30;

        const StructureMergeResult result = LoadDefaultStructures(data, 1, false);
        QCOMPARE(result.lastNode, us);
        QCOMPARE(root->text, QStringLiteral("My coins"));
        QCOMPARE(us->text, QStringLiteral("My United States"));
        QCOMPARE(us->info.Obverse, QStringLiteral("/home/me/eagle.jpg"));
        QCOMPARE(us->info.Bio, QStringLiteral("my notes"));
        QCOMPARE(int(us->info.CoinShape), 0); // shape and measures follow the structure
        QCOMPARE(us->info.Measure1, 0.0f);
        QCOMPARE(us->childCount(), 1);
        const SeriesNode *cents = us->child(0);
        QCOMPARE(cents->text, QStringLiteral("Cents"));
        QCOMPARE(cents->info.Obverse, QStringLiteral("~Hollowfen Obverse.jpg"));
        QCOMPARE(cents->info.Reverse, QStringLiteral("~Photo.jpg"));
        QCOMPARE(cents->info.Bio, QStringLiteral("Small cents"));
        QCOMPARE(cents->info.FaceValue, 3);
        QCOMPARE(cents->child(0)->info.Obverse, QStringLiteral("~Map.jpg"));
        QVERIFY(data.DataModified);

        // Merged again, every series exists: shapes follow the structure, but nothing was added.
        data.DataModified = false;
        us->info.CoinShape = 4;
        const int series = data.Tree.nodeCount();
        LoadDefaultStructures(data, 1, false);
        QCOMPARE(data.Tree.nodeCount(), series);
        QCOMPARE(int(us->info.CoinShape), 0);
        QVERIFY(!data.DataModified);
    }

    void samplePictures_data()
    {
        QTest::addColumn<QString>("obverse");
        QTest::addColumn<QString>("reverse");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("newObverse");
        QTest::addColumn<QString>("newReverse");
        QTest::newRow("no pictures") << "" << "" << 0 << "" << "";
        QTest::newRow("map and photo stay") << "~Map.jpg" << "~Photo.jpg" << 0 << "~Map.jpg" << "~Photo.jpg";
        QTest::newRow("map of another case is a picture") << "~map.jpg" << "~PHOTO.JPG" << 0
                                                          << "~Hollowfen Obverse.jpg" << "~Hollowfen Reverse.jpg";
        QTest::newRow("coin pictures") << "C:\\Coins\\a.jpg" << "b.jpg" << 1 << "~Hollowfen Obverse.jpg"
                                       << "~Hollowfen Reverse.jpg";
        QTest::newRow("bank-note pictures") << "a.jpg" << "b.jpg" << 5 << "~FRN 1 2003 Front.jpg"
                                            << "~FRN 1 2003 Back.jpg";
        QTest::newRow("photo is not a first picture") << "~Photo.jpg" << "~Map.jpg" << 0
                                                      << "~Hollowfen Obverse.jpg" << "~Hollowfen Reverse.jpg";
    }
    void samplePictures()
    {
        QFETCH(QString, obverse);
        QFETCH(QString, reverse);
        QFETCH(int, shape);
        QFETCH(QString, newObverse);
        QFETCH(QString, newReverse);
        MainData data;
        StructureMerge merge(data, false);
        tloadinfo record;
        record.text = QStringLiteral("Series");
        record.CoinType = 1000;
        record.Obverse = obverse;
        record.Reverse = reverse;
        record.CoinShape = quint8(shape);
        const SeriesNode *node = merge.AddStructureNode(record);
        QVERIFY(node);
        QCOMPARE(node->info.Obverse, newObverse);
        QCOMPARE(node->info.Reverse, newReverse);
    }

    void treePictures_data()
    {
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("alternate pictures")
            << true
            << QStringList{"Root:1[28]", "  Country:10[30]", "    Coins:11[31]", "    Notes:12[55]", "  Lost:13[31]",
                           "Second top:20[28]"};
        QTest::newRow("plain pictures")
            << false
            << QStringList{"Root:1[2]", "  Country:10[10]", "    Coins:11[0]", "    Notes:12[0]", "  Lost:13[0]",
                           "Second top:20[2]"};
    }
    void treePictures()
    {
        QFETCH(bool, alternate);
        QFETCH(QStringList, tree);
        MainData data;
        data.Alternate = alternate;
        StructureMerge merge(data, false);
        auto add = [&merge](const char *name, qint32 number, qint32 parent, int shape) {
            tloadinfo record;
            record.text = QString::fromLatin1(name);
            record.CoinType = number;
            record.ParentFolder = parent;
            record.CoinShape = quint8(shape);
            return merge.AddStructureNode(record);
        };
        add("Root", 1, 0, 0);
        add("Country", 10, 1, 0);
        add("Coins", 11, 10, 0);
        add("Notes", 12, 10, 5);
        add("Lost", 13, 999, 0); // no such parent: below the first top-level series
        add("Second top", 20, 0, 0);
        QVERIFY(!add("Country again", 10, 1, 0)); // exists: no node
        QCOMPARE(treeShape(data), tree);
        QCOMPARE(merge.count(), 7);
    }

    void damagedOrVanishedStructuresAreReportedAndSkipped()
    {
        shipStructures();
        MainData data;
        LoadCountryList(data, countriesFolder());
        // Damaged after start-up: the end marker and part of the last record are gone.
        const QByteArray whole = structureBytes("Canada", 3, false, kCanada);
        writeFile(countries() + "/Canada.QVC", whole.left(whole.size() - 20));
        QVERIFY(QFile::remove(countries() + "/Zeta.QVC"));

        const StructureMergeResult result = LoadDefaultStructures(data, kAllCoinStructures, false);
        QCOMPARE(treeShape(data), QStringList({"Entire Collection:1[28]", "  United States:1000[30]",
                                               "    Cents:1001[30]", "      Indian Head:1002[31]"}));
        QCOMPARE(result.notices.size(), 2);
        QCOMPARE(result.notices[0].kind, FileNotice::Kind::Unreadable);
        QCOMPARE(result.notices[0].subject, QStringLiteral("Canada"));
        // The cut leaves two bytes of the first value no longer used: 10 bytes of end marker and
        // 12 of that record's last three values are missing.
        QCOMPARE(result.notices[0].reason,
                 QStringLiteral("Stream read error at byte %1 (series record 2)").arg(whole.size() - 10 - 12));
        QCOMPARE(result.notices[1].kind, FileNotice::Kind::MissingStructure);
        QCOMPARE(result.notices[1].subject, QStringLiteral("Austria"));
        QCOMPARE(result.count, 4);
    }

    // Every cut of a valid structure file and thousands of damaged copies: no crash, and a
    // failed read hands back nothing.
    void damagedStructureFilesFailCleanly()
    {
        const QByteArray valid = structureBytes("United States", 1, false, kUnitedStates);
        const std::vector<tloadinfo> sentinel(1);
        auto check = [&](const QByteArray &bytes, bool mustFail) {
            tCountryInfo header;
            header.Name = QStringLiteral("kept");
            QString error;
            if (!readCountryHeader(bytes, header, &error))
                QVERIFY(!error.isEmpty());
            std::vector<tloadinfo> records = sentinel;
            const bool ok = readStructureRecords(bytes, records, &error);
            if (mustFail)
                QVERIFY2(!ok, qPrintable(QStringLiteral("a cut of %1 bytes was read").arg(bytes.size())));
            if (!ok) {
                QCOMPARE(records.size(), std::size_t(1));
                QVERIFY(!error.isEmpty());
            }
        };
        for (qsizetype cut = 0; cut < valid.size(); ++cut)
            check(valid.left(cut), true);
        QRandomGenerator rng(4711);
        for (int round = 0; round < 3000; ++round) {
            QByteArray damaged = valid;
            for (int i = 0, n = 1 + int(rng.bounded(6)); i < n; ++i)
                damaged[qsizetype(rng.bounded(quint32(damaged.size())))] = char(rng.bounded(256));
            check(damaged, false);
        }
    }

    void homeCountryFromLocale_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QLocale::Script>("script");
        QTest::addColumn<QLocale::Territory>("territory");
        QTest::addColumn<int>("localeId");
        QTest::addColumn<int>("country");
        const auto any = QLocale::AnyScript;
        QTest::newRow("United States: not in the table") << QLocale::English << any << QLocale::UnitedStates << 0x0409 << 0;
        QTest::newRow("Germany") << QLocale::German << any << QLocale::Germany << 0x0407 << 7;
        QTest::newRow("Austria") << QLocale::German << any << QLocale::Austria << 0x0C07 << 35;
        QTest::newRow("Switzerland in Italian") << QLocale::Italian << any << QLocale::Switzerland << 0x0810 << 10;
        QTest::newRow("Canada in French") << QLocale::French << any << QLocale::Canada << 0x0C0C << 2;
        QTest::newRow("Canada in English") << QLocale::English << any << QLocale::Canada << 0x1009 << 2;
        QTest::newRow("Wales") << QLocale::Welsh << any << QLocale::UnitedKingdom << 0x0452 << 6;
        QTest::newRow("Spain") << QLocale::Spanish << any << QLocale::Spain << 0x040A << 12;
        QTest::newRow("Nicaragua: last of the table") << QLocale::Spanish << any << QLocale::Nicaragua << 0x4C0A << 38;
        QTest::newRow("Saudi Arabia: first of the table") << QLocale::Arabic << any << QLocale::SaudiArabia << 0x0401 << 127;
        QTest::newRow("Taiwan") << QLocale::Chinese << any << QLocale::Taiwan << 0x0404 << 167;
        QTest::newRow("Hong Kong") << QLocale::Chinese << any << QLocale::HongKong << 0x0C04 << 46;
        QTest::newRow("Serbian in Latin") << QLocale::Serbian << QLocale::LatinScript << QLocale::Serbia << 0x081A << 47;
        QTest::newRow("Serbian in Cyrillic") << QLocale::Serbian << QLocale::CyrillicScript << QLocale::Serbia << 0x0C1A << 47;
        QTest::newRow("Azerbaijani in Cyrillic") << QLocale::Azerbaijani << QLocale::CyrillicScript
                                                 << QLocale::Azerbaijan << 0x082C << 97;
        QTest::newRow("Uzbek in Latin") << QLocale::Uzbek << QLocale::LatinScript << QLocale::Uzbekistan << 0x0443 << 101;
        QTest::newRow("Dari of Afghanistan") << QLocale::Persian << any << QLocale::Afghanistan << 0x048C << 138;
        QTest::newRow("Sami of Finland") << QLocale::NorthernSami << any << QLocale::Finland << 0x0C3B << 33;
        QTest::newRow("Belarus: no identifier") << QLocale::Belarusian << any << QLocale::Belarus << 0 << 0;
        QTest::newRow("French of Senegal: no identifier") << QLocale::French << any << QLocale::Senegal << 0 << 0;
        QTest::newRow("the C locale") << QLocale::C << any << QLocale::AnyTerritory << 0 << 0;
    }
    void homeCountryFromLocale()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QLocale::Script, script);
        QFETCH(QLocale::Territory, territory);
        QFETCH(int, localeId);
        QFETCH(int, country);
        const QLocale locale(language, script, territory);
        QCOMPARE(locale.language(), language);
        const QLocale saved;
        QLocale::setDefault(locale);
        const int home = HomeCountryFromLocale();
        QLocale::setDefault(saved);
        QCOMPARE(int(localeIdOf(locale)), localeId);
        QCOMPARE(home, country);
    }

    void localeTableEntries_data()
    {
        QTest::addColumn<int>("localeId");
        QTest::addColumn<int>("country");
        QTest::newRow("Belarusian: missing between two entries") << 0x0423 << 0;
        QTest::newRow("Basque") << 0x042D << 0;
        QTest::newRow("Spanish of Spain, newer sort order") << 0x0C0A << 0;
        QTest::newRow("Bulgarian") << 0x0402 << 66;
        QTest::newRow("Tibetan") << 0x0451 << 174;
        QTest::newRow("English of Zimbabwe") << 0x3009 << 75;
        QTest::newRow("identifier zero") << 0 << 0;
        QTest::newRow("largest identifier") << 0xFFFF << 0;
    }
    void localeTableEntries()
    {
        QFETCH(int, localeId);
        QFETCH(int, country);
        QCOMPARE(countryFromLocaleId(quint16(localeId)), country);
    }

private:
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestCountryStructures)
#include "test_country_structures.moc"
