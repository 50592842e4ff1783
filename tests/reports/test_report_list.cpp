// The template header in every stored version, the report list built from a reports folder,
// and the header reader on damaged input.
#include "collection/typed_stream.h"
#include "output/report_list.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <QtTest>

#include <set>

namespace {

// The tests write report headers in the typed stream format for each stored version, then read
// them back with readReportHeader and compare every field to the sample values or to what an older
// layout leaves unset. headerBytes lays out one version, and templateFile pads it to the fixed
// header block and appends a layout. Other tests check that the writer reproduces a header and
// that damaged bytes are refused and leave the outputs untouched. They also build report lists
// from temporary program folders to check sorting, theme expansion, owned user fields and which
// files are skipped. kEnglish returns each default text unchanged.
const Translator kEnglish = [](const QString &, const QString &, const QString &text) { return text; };

// The settings every version stores, with values that tell each field apart.
struct Sample {
    qint32 pipeline = 1;
    qint32 coinFilter = 2;
    bool have = true, need = false, sell = true, sold = false;
    qint32 errors = 2;
    qint32 user1 = 1;
    qint32 entryTypeCoins = 1;
    bool storedRestrict = true;
    QString stored = QStringLiteral("Safe box");
    bool fakeList = true;
    bool mergeSearch = true;
    qint32 combinePrices = 3;
    qint32 entryTypePrices = 2;
    qint32 restrictedFolders = 1;
    qint32 entryTypeFolders = 2;
    qint32 restrictedPrices = 2;
    qint32 restrictedPrices2 = 1;
    // Old versions store only the first three sort keys; the last three show whether the reader
    // took the extra three.
    std::array<qint32, 6> sort{1, 255, 254, 17, 4, 0};
    QString description = QStringLiteral("What the report gives");
};

// A header of `version` exactly as that version lays it out.
QByteArray headerBytes(qint32 version, const Sample &s = {}, int userFields = 1, qint32 storedCount = -1)
{
    // userFields sets how many fields are written, while storedCount, when not negative, replaces
    // only the count in front of them, so a header can claim more fields than it holds.
    QByteArray bytes;
    TypedWriter w(bytes);
    w.writeListBegin();
    w.writeInteger(version);
    // Only 245961 carries an extra string after the version, which the reader must skip.
    if (version == 245961)
        w.writeString(QStringLiteral("dropped"));
    w.writeInteger(s.pipeline);
    w.writeInteger(s.coinFilter);
    w.writeBoolean(s.have);
    w.writeBoolean(s.need);
    w.writeBoolean(s.sell);
    w.writeBoolean(s.sold);
    w.writeInteger(s.errors);
    w.writeInteger(s.user1);
    if (version >= 245968)
        w.writeInteger(s.entryTypeCoins);
    w.writeBoolean(s.storedRestrict);
    w.writeString(s.stored);
    if (version >= 245963)
        w.writeBoolean(s.fakeList);
    if (version >= 245966)
        w.writeBoolean(s.mergeSearch);
    // With the default 3, versions up to 245966 store true, which reads back as 1.
    if (version > 245966)
        w.writeInteger(s.combinePrices);
    else
        w.writeBoolean(s.combinePrices != 0);
    if (version >= 245968)
        w.writeInteger(s.entryTypePrices);
    w.writeInteger(s.restrictedFolders);
    if (version >= 245968)
        w.writeInteger(s.entryTypeFolders);
    w.writeInteger(s.restrictedPrices);
    w.writeInteger(s.restrictedPrices2);
    for (int i = 0; i < 3; ++i)
        w.writeInteger(s.sort[i]);
    if (version >= 245964) {
        for (int i = 3; i < 6; ++i)
            w.writeInteger(s.sort[i]);
    }
    // User fields exist from 245965 on; each gets a type of i % 5, so field 0 has type 0.
    if (version > 245964) {
        w.writeInteger(storedCount >= 0 ? storedCount : userFields);
        for (int i = 0; i < userFields; ++i) {
            w.writeString(QStringLiteral("Field%1").arg(i));
            w.writeString(QStringLiteral("Label %1").arg(i));
            w.writeInteger(i % 5);
        }
    }
    w.writeString(s.description);
    w.writeListEnd();
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray templateFile(const QByteArray &header)
{
    // The header is padded with zero bytes to kReportHeaderBytes so the layout always starts at
    // the same offset, which writerReadsBack checks with a 9-byte layout.
    QByteArray bytes = header;
    bytes.append(kReportHeaderBytes - bytes.size(), '\0');
    return bytes + "<layout/>";
}

QStringList texts(const std::vector<ReportEntry> &entries)
{
    QStringList list;
    for (const ReportEntry &e : entries)
        list.append(e.text);
    return list;
}

} // namespace

class TestReportList : public QObject
{
    Q_OBJECT
private slots:
    void everyVersion_data();
    void everyVersion();
    void writerReadsBack();
    void rejected_data();
    void rejected();
    void graphsOnly();
    void orderAndSelection();
    void themeExpansion();
    void userFieldsKeptApart();
    void damagedFilesSkipped();
    void languageSwitchKeepsPlaces();
    void everyTruncation();
    void seededMutations();
};

void TestReportList::everyVersion_data()
{
    QTest::addColumn<qint32>("version");
    // 245969 lies past the newest known version and must still be read.
    for (qint32 v = 245961; v <= 245969; ++v)
        QTest::newRow(qPrintable(QString::number(v))) << v;
}

void TestReportList::everyVersion()
{
    QFETCH(qint32, version);
    const Sample s;
    tReportInfo info;
    qint32 read = 0;
    QString error;
    QVERIFY2(readReportHeader(templateFile(headerBytes(version, s)), info, read, &error), qPrintable(error));
    // A header newer than the reader is read with the newest layout, yet the version it carries is
    // still returned as read.
    const qint32 v = std::min(version, ReportHeaderVersion); // newer versions read as the newest
    QCOMPARE(read, version);
    QCOMPARE(info.Pipeline, s.pipeline);
    QCOMPARE(info.CoinFilter, s.coinFilter);
    QCOMPARE((QList<bool>{info.Have, info.Need, info.Sell, info.Sold}), (QList<bool>{true, false, true, false}));
    QCOMPARE(info.Errors, s.errors);
    QCOMPARE(info.User1, s.user1);
    QCOMPARE(info.EntryTypeCoins, v >= 245968 ? s.entryTypeCoins : 0);
    QCOMPARE(info.StoredRestrict, true);
    QCOMPARE(info.StoredRestriction, s.stored);
    // The sample stores true, so true shows the field was read and false shows an older layout
    // left it unset.
    QCOMPARE(info.FakeList, v >= 245963);
    QCOMPARE(info.MergeSearch, v >= 245966);
    QCOMPARE(info.CombinePrices, v > 245966 ? 3 : 1); // a Boolean up to 245966
    QCOMPARE(info.EntryTypePrices, v >= 245968 ? s.entryTypePrices : 0);
    QCOMPARE(info.RestrictedFolders, s.restrictedFolders);
    QCOMPARE(info.EntryTypeFolders, v >= 245968 ? s.entryTypeFolders : 0);
    QCOMPARE(info.RestrictedPrices, s.restrictedPrices);
    QCOMPARE(info.RestrictedPrices2, s.restrictedPrices2);
    // The first three sort keys are always stored; older versions leave the last three at 0.
    const std::array<qint32, 6> sort = v >= 245964 ? s.sort : std::array<qint32, 6>{1, 255, 254, 0, 0, 0};
    QCOMPARE(info.CoinSortMask, sort);
    QCOMPARE(info.UDFlist.size(), std::size_t(v > 245964 ? 1 : 0));
    if (!info.UDFlist.empty()) {
        QCOMPARE(info.UDFlist[0]->FieldName, QStringLiteral("Field0"));
        QCOMPARE(info.UDFlist[0]->FieldLabel, QStringLiteral("Label 0"));
        QCOMPARE(info.UDFlist[0]->FieldType, 0);
    }
    QCOMPARE(info.Description, s.description);
}

void TestReportList::writerReadsBack()
{
    tReportInfo info;
    qint32 version = 0;
    // Three user fields check that the writer keeps every field and its order.
    QVERIFY(readReportHeader(headerBytes(245968, Sample{}, 3), info, version, nullptr));
    const QByteArray written = writeReportHeader(info);
    // The writer's output equals the 245968 layout byte for byte.
    QCOMPARE(written, headerBytes(245968, Sample{}, 3));
    const QByteArray file = reportTemplateBytes(info, "<layout/>");
    QCOMPARE(file.size(), kReportHeaderBytes + 9);
    QCOMPARE(file.mid(kReportHeaderBytes), QByteArray("<layout/>"));

    tReportInfo huge;
    // A description of 9000 characters cannot fit the 8192-byte header block, so no template bytes
    // are produced.
    huge.Description = QString(9000, QLatin1Char('x'));
    QVERIFY(reportTemplateBytes(huge, "<layout/>").isEmpty());
}

void TestReportList::rejected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    Sample fourth;
    fourth.pipeline = 4;
    Sample negative;
    negative.pipeline = -1;
    // 245960 is just below the oldest version the reader knows.
    QTest::newRow("version 245960") << headerBytes(245960) << "Unknown report header version";
    // Only pipelines 0 to 3 are accepted, as seededMutations also requires.
    QTest::newRow("pipeline 4") << headerBytes(245968, fourth) << "Unknown report pipeline";
    QTest::newRow("pipeline -1") << headerBytes(245968, negative) << "Unknown report pipeline";
    QTest::newRow("empty file") << QByteArray() << "Stream read error";
    QByteArray noEnd = headerBytes(245968);
    noEnd.chop(1);
    QTest::newRow("list end missing") << noEnd << "Stream read error";
    QByteArray wrongKind = headerBytes(245968);
    // The first byte is replaced by an integer marker, so the stream no longer opens with a list.
    wrongKind[0] = char(vaInt8); // no list
    QTest::newRow("wrong value kind") << wrongKind << "Invalid property value";
    // A count of user fields larger than the rest of the block could hold: refused before
    // anything is made for them.
    QTest::newRow("huge user-field count") << templateFile(headerBytes(245968, Sample{}, 0, 2'000'000'000))
                                           << "Stream read error";
    // A header that runs past the 8192-byte block.
    Sample longText;
    longText.description = QString(8200, QLatin1Char('d'));
    QTest::newRow("past the header block") << headerBytes(245968, longText) + QByteArray(100, 'x')
                                           << "Stream read error";
}

void TestReportList::rejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    tReportInfo info;
    // Sentinel values in the outputs show that a refused header changes neither info nor version.
    info.Description = QStringLiteral("kept");
    qint32 version = -7;
    QString message;
    QVERIFY(!readReportHeader(bytes, info, version, &message));
    QCOMPARE(message, error);
    QCOMPARE(info.Description, QStringLiteral("kept"));
    QCOMPARE(version, -7);
}

void TestReportList::graphsOnly()
{
    QTemporaryDir program;
    // Without a reports folder, only the graphs come back, sorted by text.
    const auto entries = buildReportEntries(program.path() + QLatin1Char('/'), {}, kEnglish);
    QCOMPARE(texts(entries), (QStringList{"Certification piechart", "Circulation coinage by grade", "Grade piechart",
                                          "Grade splatter graph", "Price chart", "Proof coinage by grade",
                                          "Storage location piechart"}));
    for (const ReportEntry &e : entries) {
        QVERIFY(e.info->IsGraph);
        QCOMPARE(e.info->ThemeNumber, -1);
        QVERIFY(e.info->FileName.isEmpty());
        QVERIFY(!e.info->Description.isEmpty());
    }
    QCOMPARE(entries[1].info->Pipeline, 0);
    // An unknown name falls back to the first entry, matching ignores case, and an empty list
    // gives -1.
    QCOMPARE(selectReportEntry(entries, QStringLiteral("No such report")), 0);
    QCOMPARE(selectReportEntry(entries, QStringLiteral("price CHART")), 4);
    QCOMPARE(selectReportEntry({}, QString()), -1);
}

void TestReportList::orderAndSelection()
{
    QTemporaryDir program;
    // The mixed-case folder name checks that the folder is found whatever its case, and the path
    // keeps the name as stored.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("rePorts")));
    const QString folder = program.path() + QStringLiteral("/rePorts/");
    writeFile(folder + QStringLiteral("Inventory.rtm"), templateFile(headerBytes(245968)));
    writeFile(folder + QStringLiteral("apple list.RTM"), templateFile(headerBytes(245961)));
    writeFile(folder + QStringLiteral("APPLE LIST.Rtm"), templateFile(headerBytes(245964)));
    // Only the extension decides: any case of .rtm is taken and .txt is not.
    writeFile(folder + QStringLiteral("Notes.txt"), templateFile(headerBytes(245968)));
    const auto entries = buildReportEntries(program.path() + QLatin1Char('/'), {}, kEnglish);
    // Equal texts keep the order of the file names.
    QCOMPARE(texts(entries).mid(0, 4), (QStringList{"APPLE LIST", "apple list", "Certification piechart",
                                                    "Circulation coinage by grade"}));
    // Seven graphs plus three templates; Inventory lands at 6, after the two apple lists and the
    // four graphs from Certification to Grade splatter.
    QCOMPARE(entries.size(), std::size_t(10));
    QCOMPARE(texts(entries).indexOf(QStringLiteral("Inventory")), 6);
    QVERIFY(entries[0].info->FileName.endsWith(QStringLiteral("/rePorts/APPLE LIST.Rtm")));
    QVERIFY(QFile::exists(entries[0].info->FileName));
    QVERIFY(!entries[0].info->IsGraph);
    QCOMPARE(selectReportEntry(entries, QStringLiteral("inventory")), 6);
}

void TestReportList::themeExpansion()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
    writeFile(program.path() + QStringLiteral("/Reports/Coins of [theme] and [THEME].RTM"),
              templateFile(headerBytes(245968)));
    // Thirty theme slots, all empty, give the themed template no entry.
    std::array<QString, 30> themes;
    auto entries = buildReportEntries(program.path() + QLatin1Char('/'), themes, kEnglish);
    QCOMPARE(entries.size(), std::size_t(kGraphCount)); // no theme named: no entry

    themes[3] = QStringLiteral("Birds");
    // A theme of spaces only counts as empty, while " Ships " is used with its spaces, inside
    // quotes.
    themes[4] = QStringLiteral("   ");
    themes[29] = QStringLiteral(" Ships ");
    entries = buildReportEntries(program.path() + QLatin1Char('/'), themes, kEnglish);
    QCOMPARE(entries.size(), std::size_t(kGraphCount + 2));
    const QStringList all = texts(entries);
    // Only the first mark is replaced; the theme name is kept as stored.
    const int birds = int(all.indexOf(QStringLiteral("Coins of \"Birds\" and [THEME]")));
    const int ships = int(all.indexOf(QStringLiteral("Coins of \" Ships \" and [THEME]")));
    QVERIFY(birds >= 0 && ships >= 0);
    // ThemeNumber is the theme's index in the array.
    QCOMPARE(entries[std::size_t(birds)].info->ThemeNumber, 3);
    QCOMPARE(entries[std::size_t(ships)].info->ThemeNumber, 29);
}

void TestReportList::userFieldsKeptApart()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
    writeFile(program.path() + QStringLiteral("/Reports/A.RTM"), templateFile(headerBytes(245968, Sample{}, 2)));
    // The themed file expands to two entries, one per named theme, each with three fields, and A
    // has two, making eight fields in all.
    writeFile(program.path() + QStringLiteral("/Reports/B [THEME].RTM"), templateFile(headerBytes(245968, Sample{}, 3)));
    std::array<QString, 30> themes;
    themes[0] = QStringLiteral("One");
    themes[1] = QStringLiteral("Two");
    const auto entries = buildReportEntries(program.path() + QLatin1Char('/'), themes, kEnglish);
    std::set<const tReportUDFfield *> seen;
    for (const ReportEntry &e : entries) {
        if (e.info->IsGraph)
            continue;
        QCOMPARE(e.info->UDFlist.size(), std::size_t(e.text == QLatin1String("A") ? 2 : 3));
        for (const auto &field : e.info->UDFlist) {
            QVERIFY(seen.insert(field.get()).second); // each entry owns its own fields
            QCOMPARE(field->FieldObject, nullptr);
        }
    }
    // Eight distinct pointers mean no entry shares field objects, even the two made from one file.
    QCOMPARE(seen.size(), std::size_t(2 + 3 + 3));
}

void TestReportList::damagedFilesSkipped()
{
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
    const QString folder = program.path() + QStringLiteral("/Reports/");
    writeFile(folder + QStringLiteral("Good.RTM"), templateFile(headerBytes(245968)));
    // Twenty bytes stop partway through the header, with no padding or layout after.
    writeFile(folder + QStringLiteral("Damaged.RTM"), headerBytes(245968).left(20));
    writeFile(folder + QStringLiteral("Old.RTM"), templateFile(headerBytes(245960)));
    writeFile(folder + QStringLiteral("Locked.RTM"), templateFile(headerBytes(245968)));
    // With no permissions the file cannot be opened, except by root.
    QFile::setPermissions(folder + QStringLiteral("Locked.RTM"), QFileDevice::Permissions());
    QVERIFY(QDir(folder).mkdir(QStringLiteral("Folder.RTM")));
    // A pipe would block the reading, and so the start-up, for ever; a huge file is no template.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("Pipe.RTM")).constData(), 0600), 0);
    writeFile(folder + QStringLiteral("Huge.RTM"), templateFile(headerBytes(245968)));
    // Resized to 70 MiB, the file keeps a valid header but is too large to count as a template.
    QVERIFY(QFile::resize(folder + QStringLiteral("Huge.RTM"), 70 * 1024 * 1024));
    // A symbolic link to a good template is read like any other file and gives its own entry.
    QVERIFY(QFile::link(folder + QStringLiteral("Good.RTM"), folder + QStringLiteral("Linked.RTM")));
    const auto entries = buildReportEntries(program.path() + QLatin1Char('/'), {}, kEnglish);
    QStringList templates;
    for (const ReportEntry &e : entries) {
        if (!e.info->IsGraph)
            templates.append(e.text);
    }
    // Running as root reads the locked file anyway.
    QFile probe(folder + QStringLiteral("Locked.RTM"));
    const bool lockedReadable = probe.open(QIODevice::ReadOnly);
    // Only readable, well-formed, regular files of usable size are listed, in name order.
    const QStringList expected = lockedReadable ? QStringList{"Good", "Linked", "Locked"} : QStringList{"Good", "Linked"};
    QCOMPARE(templates, expected);
}

void TestReportList::languageSwitchKeepsPlaces()
{
    QTemporaryDir program;
    auto entries = buildReportEntries(program.path() + QLatin1Char('/'), {}, kEnglish);
    // Graph texts become "Z " and their key, so the test can see which graph sits at each place.
    const Translator german = [](const QString &section, const QString &key, const QString &text) {
        return section == QLatin1String("Graphs") ? QStringLiteral("Z ") + key : text;
    };
    retranslateGraphEntries(entries, german);
    // Retranslating does not sort again, so the last place, Storage location piechart, becomes
    // Name4.
    QCOMPARE(entries[0].text, QStringLiteral("Z Name3")); // Certification piechart stays first
    QCOMPARE(entries[0].info->Description, QStringLiteral("Z Info3"));
    QCOMPARE(entries[6].text, QStringLiteral("Z Name4"));
}

void TestReportList::everyTruncation()
{
    const QByteArray full = headerBytes(245968, Sample{}, 2);
    // Every proper prefix, from the empty one up to one byte short, must be refused.
    for (qsizetype n = 0; n < full.size(); ++n) {
        tReportInfo info;
        qint32 version = 0;
        QVERIFY2(!readReportHeader(full.left(n), info, version, nullptr), qPrintable(QString::number(n)));
        // Even when the field count was read before the data ran out, no user field objects are
        // left behind.
        QVERIFY(info.UDFlist.empty());
    }
}

void TestReportList::seededMutations()
{
    // A fixed seed makes every run try the same mutations.
    QRandomGenerator random(19);
    for (const qint32 v : {245961, 245964, 245966, 245968}) {
        const QByteArray full = templateFile(headerBytes(v, Sample{}, 2));
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes = full;
            const int changes = 1 + int(random.bounded(4));
            for (int c = 0; c < changes; ++c)
                bytes[qsizetype(random.bounded(200))] = char(random.bounded(256));
            tReportInfo info;
            qint32 version = 0;
            QString error;
            // Any mutated header either reads back with a pipeline from 0 to 3 and a known
            // version, or is refused with a message.
            if (readReportHeader(bytes, info, version, &error)) {
                QVERIFY(info.Pipeline >= 0 && info.Pipeline <= 3);
                QVERIFY(version >= kFirstReportHeaderVersion);
            } else {
                QVERIFY(!error.isEmpty());
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestReportList)
#include "test_report_list.moc"
