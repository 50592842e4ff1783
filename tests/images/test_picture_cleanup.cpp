// Which queued picture files the clean-up offers, and what it deletes, against real files in a
// temporary folder: pictures in use, case twins, links, folders, devices and sockets.
#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_images.h"
#include "output/picture_cleanup.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Counts what is asked of the file system and records deletions without making them.
class ScriptedFiles : public PictureFileSystem
{
public:
    // Counts calls to kind and resolved; it is mutable because both overrides are const.
    mutable int asked = 0;
    QStringList removed;
    QStringList refuse; // files whose deletion fails

    Kind kind(const QString &path) const override
    {
        ++asked;
        return PictureFileSystem::kind(path);
    }
    QString resolved(const QString &path) const override
    {
        ++asked;
        return PictureFileSystem::resolved(path);
    }
    // A refused path fails without touching the file. Any other path is recorded and then deleted
    // at once with QFile::remove, not through the base class.
    bool remove(const QString &path) override
    {
        if (refuse.contains(path))
            return false;
        removed << path;
        return QFile::remove(path);
    }
};

bool touch(const QString &path)
{
    QFile file(path);
    // True only if the file opens for writing and all 7 bytes of the text are written.
    return file.open(QIODevice::WriteOnly) && file.write("picture") == 7;
}

} // namespace

class TestPictureCleanup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filter_data();
    void filter();
    void fileSystemAskedOnlyAfterTheCollection();
    void run_data();
    void run();
    void emptyQueueOffersNothing();
    void deletionGoesToTheTrash();

private:
    QString at(const QString &relative) const { return m_root->filePath(relative); }
    QStringList expand(const QStringList &paths) const;
    void addCoin(const QString &obverse, const QString &reverse = {}, const QString &receipt = {},
                 const QString &others = {});

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<MainData> m_data;
    int m_socket = -1;
};

void TestPictureCleanup::initTestCase()
{
    // The trash of the real deleter lies in our folder, never in the user's.
    static QTemporaryDir home;
    // The folder is static so it outlives every test. HOME and XDG_DATA_HOME point into it, so
    // deletions by the base class land in a trash under it.
    QVERIFY(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("share"))));
    // The folder named by XDG_DATA_HOME must exist.
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("share")));
}

void TestPictureCleanup::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    // pics/sub.jpg is a folder named like a picture, and program/Pictures lies in the program
    // folder set below.
    for (const char *folder : {"pics", "pics/sub.jpg", "other", "program", "program/Pictures"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    // a.jpg and A.jpg are two distinct files on a case-sensitive file system. w.JPEG has a
    // capitalised extension, and notes.txt is not a picture.
    for (const char *file : {"pics/a.jpg", "pics/A.jpg", "pics/x.jpg", "pics/y.jpg", "pics/s.jpg", "pics/z.jpg",
                             "pics/notes.txt", "pics/w.JPEG", "other/o.jpg", "program/Pictures/used.jpg",
                             "program/Pictures/free.jpg"})
        QVERIFY(touch(at(QString::fromLatin1(file))));
    // out.jpg leads outside pics, folder.jpg to a folder, alias.jpg to a.jpg (in use), xlink.jpg
    // to the free x.jpg, picslink to the whole pics folder, dangling.jpg to a file never made, and
    // null.jpg to a device.
    QVERIFY(QFile::link(at("other/o.jpg"), at("pics/out.jpg")));
    QVERIFY(QFile::link(at("other"), at("pics/folder.jpg")));
    QVERIFY(QFile::link(at("pics/a.jpg"), at("pics/alias.jpg")));
    QVERIFY(QFile::link(at("pics/x.jpg"), at("pics/xlink.jpg")));
    QVERIFY(QFile::link(at("pics"), at("picslink")));
    QVERIFY(QFile::link(at("pics/gone.jpg"), at("pics/dangling.jpg")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), at("pics/null.jpg")));

    // A socket named like a picture.
    m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(m_socket >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("pics/sock.jpg"));
    // The path and its terminating zero must fit in sun_path, hence strictly less.
    QVERIFY(socketPath.size() < static_cast<int>(sizeof(address.sun_path)));
    qstrcpy(address.sun_path, socketPath.constData());
    // Binding creates the socket file at that path; the descriptor stays open until cleanup.
    QCOMPARE(::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    Folders::setProgramFolder(at("program") + QLatin1Char('/'));
    m_data = std::make_unique<MainData>();
    SeriesNode *series = m_data->Tree.addNode(nullptr, QStringLiteral("Coins"));
    // The series holds s.jpg and, in the ~ form, used.jpg in the program folder.
    series->info.Obverse = at("pics/s.jpg");
    series->info.Reverse = QStringLiteral("~Pictures/used.jpg");
    // The coin's text is in capitals at the tail, so a.jpg counts as in use only through a
    // case-blind match.
    addCoin(at("PICS/A.JPG"), {}, {}, {});
    // y.jpg is in use only as a further picture with a caption, packed beside one on another path.
    addCoin({}, {}, {}, PackImageEntry(QStringLiteral("/elsewhere/e.jpg"), QStringLiteral("Edge")) + QLatin1Char(',') +
                            PackImageEntry(at("pics/y.jpg"), QStringLiteral("Mint mark")));
    // z.jpg is in use only through the linked folder picslink.
    addCoin({}, at("picslink/z.jpg"), {}, {});
}

void TestPictureCleanup::cleanup()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    // The collection goes first, then the temporary folder with every file, link and the socket
    // file in it.
    m_data.reset();
    m_root.reset();
}

void TestPictureCleanup::addCoin(const QString &obverse, const QString &reverse, const QString &receipt,
                                 const QString &others)
{
    auto coin = std::make_unique<tCoinInfo>();
    coin->Obverse = obverse;
    coin->Reverse = reverse;
    coin->Receipt = receipt;
    coin->OtherImages = others;
    // Every coin belongs to the first node, the series.
    coin->Folder = m_data->Tree.firstNode();
    m_data->CoinList.push_back(std::move(coin));
}

QStringList TestPictureCleanup::expand(const QStringList &paths) const
{
    QStringList out;
    for (const QString &path : paths)
        out << (path.startsWith(QLatin1Char('@')) ? at(path.mid(1)) : path);
    return out;
}

void TestPictureCleanup::filter_data()
{
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<QStringList>("offered");

    // "@" stands for the temporary folder.
    QTest::newRow("twice, free, gone, in use by case")
        << QStringList{"@pics/a.jpg", "@pics/a.jpg", "@pics/x.jpg", "@pics/gone.jpg"} << QStringList{"@pics/x.jpg"};
    // Duplicates keep only their first entry. In the row above, a.jpg is refused however often it
    // is queued, gone.jpg does not exist, and only x.jpg is left.
    QTest::newRow("first of exact duplicates") << QStringList{"@pics/x.jpg", "@pics/x.jpg"} << QStringList{"@pics/x.jpg"};
    QTest::newRow("queue order kept") << QStringList{"@pics/x.jpg", "@pics/w.JPEG", "@pics/xlink.jpg"}
                                      << QStringList{"@pics/x.jpg", "@pics/w.JPEG", "@pics/xlink.jpg"};
    // A.jpg is a different file from a.jpg, yet both spellings are refused because the
    // collection's text matches them without regard to case.
    QTest::newRow("case twin of a file in use") << QStringList{"@pics/A.jpg", "@Pics/a.jpg"} << QStringList{};
    QTest::newRow("another coin's further picture") << QStringList{"@pics/y.jpg"} << QStringList{};
    QTest::newRow("series picture") << QStringList{"@pics/s.jpg"} << QStringList{};
    // The ~ form and its full path both name the series reverse in the program folder.
    QTest::newRow("series picture in the program folder") << QStringList{"~Pictures/used.jpg", "@program/Pictures/used.jpg"}
                                                          << QStringList{};
    // Paths are cleaned before comparing: other/../pics/a.jpg is pics/a.jpg.
    QTest::newRow("dot-dot naming a file in use") << QStringList{"@other/../pics/a.jpg"} << QStringList{};
    QTest::newRow("link to a file in use") << QStringList{"@pics/alias.jpg"} << QStringList{};
    QTest::newRow("in use through a linked folder") << QStringList{"@pics/z.jpg"} << QStringList{};
    // A link is offered in its own right when its target is also free and in pics.
    QTest::newRow("link to a free picture beside it") << QStringList{"@pics/xlink.jpg"} << QStringList{"@pics/xlink.jpg"};

    // From here on no row offers anything: a folder, a link leading out or nowhere, a relative,
    // empty or ~ path, a device, a socket, a non-picture, or a free file outside pics.
    QTest::newRow("dot-dot") << QStringList{"..", "@pics/.."} << QStringList{};
    QTest::newRow("link to a file elsewhere") << QStringList{"@pics/out.jpg"} << QStringList{};
    QTest::newRow("link to a folder") << QStringList{"@pics/folder.jpg"} << QStringList{};
    QTest::newRow("dangling link") << QStringList{"@pics/dangling.jpg"} << QStringList{};
    QTest::newRow("folder") << QStringList{"@pics/sub.jpg", "@pics", "/"} << QStringList{};
    QTest::newRow("relative path") << QStringList{"pics/x.jpg", "x.jpg"} << QStringList{};
    QTest::newRow("empty path") << QStringList{"", " "} << QStringList{};
    QTest::newRow("~ paths") << QStringList{"~", "~/", "~Pictures/free.jpg", "~/Pictures/free.jpg", "~root/x.jpg"}
                             << QStringList{};
    QTest::newRow("device") << QStringList{"/dev/null", "@pics/null.jpg"} << QStringList{};
    QTest::newRow("socket") << QStringList{"@pics/sock.jpg"} << QStringList{};
    QTest::newRow("not a picture") << QStringList{"@pics/notes.txt"} << QStringList{};
    QTest::newRow("outside every picture folder") << QStringList{"@other/o.jpg"} << QStringList{};
    QTest::newRow("program folder") << QStringList{"@program/Pictures/free.jpg"} << QStringList{};
}

void TestPictureCleanup::filter()
{
    QFETCH(QStringList, queue);
    QFETCH(QStringList, offered);
    ScriptedFiles files;
    // The offered list must match in content and in queue order.
    QCOMPARE(cleanupCandidates(expand(queue), *m_data, files), expand(offered));
}

void TestPictureCleanup::fileSystemAskedOnlyAfterTheCollection()
{
    // In use by their text, relative, or not pictures: the file system is never asked.
    ScriptedFiles files;
    // Each entry is settled by text alone, being in use (also by case), relative, not a picture or
    // empty, so asked stays 0.
    const QStringList queue = expand({"@pics/a.jpg", "@PICS/A.JPG", "@pics/y.jpg", "@pics/s.jpg", "x.jpg",
                                      "@pics/notes.txt", "", "@pics/a.jpg"});
    QVERIFY(cleanupCandidates(queue, *m_data, files).isEmpty());
    QCOMPARE(files.asked, 0);
}

void TestPictureCleanup::run_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QStringList>("failed");

    const QStringList offered{"@pics/x.jpg", "@pics/w.JPEG", "@pics/xlink.jpg"};
    QTest::newRow("OK, all checked") << true << offered << QStringList{} << offered << QStringList{};
    QTest::newRow("OK, one unchecked") << true << QStringList{"@pics/x.jpg", "@pics/xlink.jpg"} << QStringList{}
                                       << QStringList{"@pics/x.jpg", "@pics/xlink.jpg"} << QStringList{};
    QTest::newRow("OK, nothing checked") << true << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("Cancel") << false << offered << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("a file that cannot be deleted") << true << offered << QStringList{"@pics/w.JPEG"}
                                                   << QStringList{"@pics/x.jpg", "@pics/xlink.jpg"}
                                                   << QStringList{"@pics/w.JPEG"};
    // Checked paths that were never offered are ignored.
    QTest::newRow("never what was not offered") << true << QStringList{"@pics/a.jpg", "@other/o.jpg"} << QStringList{}
                                                << QStringList{} << QStringList{};
}

void TestPictureCleanup::run()
{
    QFETCH(bool, ok);
    QFETCH(QStringList, checked);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, deleted);
    QFETCH(QStringList, failed);

    ScriptedFiles files;
    files.refuse = expand(refused);
    // Only x.jpg, w.JPEG and xlink.jpg pass the filter; a.jpg is in use and gone.jpg is missing.
    m_data->DeletePictureList = expand({"@pics/x.jpg", "@pics/a.jpg", "@pics/w.JPEG", "@pics/gone.jpg", "@pics/xlink.jpg"});
    QStringList shown;
    // The callback sees the candidates; nullopt stands for Cancel, and otherwise it returns the
    // checked paths.
    const QStringList notDeleted = runPictureCleanup(*m_data, files, [&](const QStringList &candidates) -> std::optional<QStringList> {
        shown = candidates;
        if (!ok)
            return std::nullopt;
        return expand(checked);
    });
    QCOMPARE(shown, expand({"@pics/x.jpg", "@pics/w.JPEG", "@pics/xlink.jpg"}));
    QCOMPARE(files.removed, expand(deleted));
    QCOMPARE(notDeleted, expand(failed));
    // The queue is emptied in every row, Cancel included.
    QVERIFY(m_data->DeletePictureList.isEmpty());
    for (const QString &file : expand(deleted))
        QVERIFY(!QFileInfo::exists(file) && !QFileInfo(file).isSymLink());
    // A deleted link takes only itself.
    QVERIFY(QFileInfo::exists(at("pics/a.jpg")));
    // Deleting xlink.jpg takes only the link, so x.jpg stays unless it was checked itself.
    if (!expand(deleted).contains(at("pics/x.jpg")))
        QVERIFY(QFileInfo::exists(at("pics/x.jpg")));
}

void TestPictureCleanup::emptyQueueOffersNothing()
{
    ScriptedFiles files;
    int offers = 0;
    // Counts how often the dialog would be shown, and accepts nothing.
    const auto offer = [&offers](const QStringList &) -> std::optional<QStringList> {
        ++offers;
        return QStringList{};
    };
    // init sets no queue, so there is nothing to offer or delete.
    QVERIFY(runPictureCleanup(*m_data, files, offer).isEmpty());
    // Nothing left after filtering: no dialog either, and the queue is emptied.
    m_data->DeletePictureList = expand({"@pics/a.jpg", "@pics/gone.jpg", "@other/o.jpg"});
    QVERIFY(runPictureCleanup(*m_data, files, offer).isEmpty());
    QCOMPARE(offers, 0);
    QVERIFY(m_data->DeletePictureList.isEmpty());
    QVERIFY(files.removed.isEmpty());
}

void TestPictureCleanup::deletionGoesToTheTrash()
{
    PictureFileSystem files;
    m_data->DeletePictureList = expand({"@pics/x.jpg", "@pics/xlink.jpg"});
    // Accepts every candidate.
    const QStringList failed = runPictureCleanup(*m_data, files, [](const QStringList &candidates) {
        return std::optional<QStringList>(candidates);
    });
    QVERIFY(failed.isEmpty());
    QVERIFY(!QFileInfo::exists(at("pics/x.jpg")));
    // The link itself is gone, not only its target.
    QVERIFY(!QFileInfo(at("pics/xlink.jpg")).isSymLink());
    // Where the desktop keeps a trash, the file can be had back from it.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/x.jpg");
    const QString sameDevice = QDir::home().path();
    // The file is expected in the trash only when the home folder and the temporary folder share a
    // storage device.
    if (QStorageInfo(sameDevice) == QStorageInfo(m_root->path()))
        QVERIFY2(QFileInfo::exists(trash), qPrintable(trash));
}

QTEST_GUILESS_MAIN(TestPictureCleanup)
#include "test_picture_cleanup.moc"
