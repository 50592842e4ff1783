// The program installed on a desktop: `cmake --install` into a temporary prefix writes the
// program with its folder, the link, the desktop entry, the file type and the icons, brings the
// desktop's caches up to date, and the uninstall takes it all away again. The installed program
// opens a collection named on its command line from a folder it cannot write.
#include "collection/collection_file.h"
#include "collection/main_data.h"
#include "synthetic_collection.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include <unistd.h>

namespace {

const QString kBuild = QStringLiteral(ORRINDEL_BUILD_DIR);
const QString kManifest = kBuild + QStringLiteral("/install_manifest.txt");
const QString kCollectionType = QStringLiteral("application/x-orrindel-collection");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

QProcessEnvironment withoutDestdir()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR"));
    return environment;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets the unprivileged user of the program's run (when the test runs as root) reach `path`.
void openToOthers(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup);
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A blank in the prefix: the desktop entry must quote the program's path.
        m_prefix = m_root.filePath(QStringLiteral("usr local"));
        m_savedManifest = QFileInfo::exists(kManifest);
        if (m_savedManifest)
            m_manifest = contents(kManifest);

        const Run install = run(QStringLiteral(ORRINDEL_CMAKE),
                                {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), m_prefix},
                                withoutDestdir());
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    void cleanupTestCase()
    {
        // The build's own record of a real install stays as it was.
        QFile::remove(kManifest);
        if (m_savedManifest) {
            QFile file(kManifest);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(m_manifest);
        }
        QFile::setPermissions(m_prefix + QStringLiteral("/lib/orrindel"),
                              QFile::permissions(m_prefix + QStringLiteral("/lib/orrindel")) | QFileDevice::WriteOwner);
    }

    void programFolderIsLaidOutAsInTheBuild()
    {
        const QString folder = m_prefix + QStringLiteral("/lib/orrindel/");
        const QStringList installed = filesBelow(folder);
        for (const char *expected : {"orrindel", "German.INI", "Tips.ini", "Bullion.QVB", "Sample Catalogue.pdf",
                                     "Sample Catalogue.eBook", "Map.jpg", "Socket.32"})
            QVERIFY2(installed.contains(QString::fromLatin1(expected)), expected);
        QVERIFY(std::any_of(installed.begin(), installed.end(),
                            [](const QString &f) { return f.startsWith(QLatin1String("Countries/")) && f.endsWith(QLatin1String(".QVC")); }));
        QVERIFY(std::any_of(installed.begin(), installed.end(),
                            [](const QString &f) { return f.startsWith(QLatin1String("Prices/")) && f.endsWith(QLatin1String(".QVP")); }));
        QVERIFY(std::any_of(installed.begin(), installed.end(),
                            [](const QString &f) { return f.startsWith(QLatin1String("Reports/")) && f.endsWith(QLatin1String(".RTM")); }));
        // Each file as the build made it.
        for (const QString &file : installed) {
            if (file == QLatin1String("orrindel"))
                continue;
            QVERIFY2(contents(folder + file) == contents(kBuild + QStringLiteral("/bin/") + file), qPrintable(file));
        }
        QVERIFY(QFileInfo(folder + QStringLiteral("orrindel")).isExecutable());

        const QFileInfo link(m_prefix + QStringLiteral("/bin/orrindel"));
        QVERIFY(link.isSymLink());
        QCOMPARE(QFile::symLinkTarget(link.filePath()), QFileInfo(folder + QStringLiteral("orrindel")).canonicalFilePath());
        // Relative, so the prefix may be moved or staged.
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(link.filePath().toStdString()).string()),
                 QStringLiteral("../lib/orrindel/orrindel"));
    }

    void desktopEntry()
    {
        const QString entry = m_prefix + QStringLiteral("/share/applications/orrindel.desktop");
        const QString text = QString::fromUtf8(contents(entry));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &expected :
             {QStringLiteral("Exec=\"") + m_prefix + QStringLiteral("/bin/orrindel\" %f"), QStringLiteral("Icon=orrindel"),
              QStringLiteral("Terminal=false"), QStringLiteral("Categories=Office;"), QStringLiteral("Name=Orrindel"),
              QStringLiteral("MimeType=application/x-orrindel-collection;")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text));
        QVERIFY(text.contains(QLatin1String("\nGenericName=")));
        QVERIFY(text.contains(QLatin1String("\nComment=")));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: make setup installs desktop-file-utils");
        const Run validation = run(validator, {entry}, withoutDestdir());
        QVERIFY2(validation.exitCode == 0 && !validation.output.contains(QLatin1String("error")),
                 qPrintable(validation.output));
    }

    void iconsInEverySize()
    {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString path =
                m_prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/orrindel.png").arg(size);
            const QImage icon(path);
            QVERIFY2(!icon.isNull(), qPrintable(path));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
            QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // a transparent ground
            QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
        }
        if (!QStandardPaths::findExecutable(QStringLiteral("gtk-update-icon-cache")).isEmpty())
            QVERIFY(QFileInfo::exists(m_prefix + QStringLiteral("/share/icons/hicolor/icon-theme.cache")));
    }

    // What a file manager asks: the type of a file by its name, the type's icon, and the
    // programs that open it.
    void collectionsHaveTheirType()
    {
        // make setup installs both tools (shared-mime-info, desktop-file-utils).
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty());
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty());
        QVERIFY(QFileInfo::exists(m_prefix + QStringLiteral("/share/mime/mime.cache")));
        QVERIFY(contents(m_prefix + QStringLiteral("/share/mime/packages/orrindel.xml")).contains("<glob pattern=\"*.QVD\"/>"));

        // Only the prefix's data: the first use of the MIME database reads these.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_prefix + QStringLiteral("/share")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("empty data home"))));
        const QMimeDatabase database;
        for (const char *name : {"a.QVD", "a.qvd", "My Coins.Qvd"}) {
            const QMimeType type = database.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension);
            QCOMPARE(type.name(), kCollectionType);
            QCOMPARE(type.iconName(), QStringLiteral("orrindel"));
            QCOMPARE(type.comment(), QStringLiteral("Orrindel collection"));
        }
        QVERIFY(database.mimeTypeForFile(QStringLiteral("a.QVD.bak"), QMimeDatabase::MatchExtension).name() !=
                kCollectionType);

        const QByteArray cache = contents(m_prefix + QStringLiteral("/share/applications/mimeinfo.cache"));
        QVERIFY2(cache.contains("application/x-orrindel-collection=orrindel.desktop;"), cache.constData());
    }

    // Started through the link from a file manager: "coins.qvd" as its argument, a program
    // folder it may not write, a home of its own.
    void installedProgramOpensTheCollection()
    {
        const QString home = m_root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QString collection = m_root.filePath(QStringLiteral("coins.qvd"));
        {
            MainData data;
            makeSyntheticCollection(data, 7, 3, 7);
            QString error;
            QVERIFY2(writeFileSafely(collection, collectionBytes(data), &error), qPrintable(error));
        }

        QString program = m_prefix + QStringLiteral("/bin/orrindel");
        QStringList arguments{collection};
        if (::geteuid() == 0) {
            // Root writes everywhere: the program runs as nobody, as a user runs an installed program.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("running as root without setpriv to start the program as another user");
            for (const QString &path : {m_root.path(), m_prefix, collection})
                openToOthers(path);
            QVERIFY(::chown(QFile::encodeName(home).constData(), 65534, 65534) == 0);
            arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), program} +
                        arguments;
            program = setpriv;
        } else {
            QVERIFY(QFile::setPermissions(m_prefix + QStringLiteral("/lib/orrindel"),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
        }

        QProcessEnvironment environment = withoutDestdir();
        environment.insert(QStringLiteral("HOME"), home);
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("orrindel.platform.folders.debug=true;orrindel.frame.caption.debug=true"));
        QProcess orrindel;
        orrindel.setProcessEnvironment(environment);
        orrindel.setProcessChannelMode(QProcess::MergedChannels);
        orrindel.start(program, arguments);
        QVERIFY2(orrindel.waitForStarted(), qPrintable(orrindel.errorString()));
        const auto stop = qScopeGuard([&orrindel] {
            orrindel.kill();
            orrindel.waitForFinished();
        });

        // The first collection opens after the start-up's delay of six seconds.
        QString log;
        const QString caption = QStringLiteral("caption Orrindel [coins.qvd]");
        QElapsedTimer waited;
        waited.start();
        while (!log.contains(caption) && orrindel.state() == QProcess::Running && waited.elapsed() < 60000) {
            orrindel.waitForReadyRead(500);
            log += QString::fromLocal8Bit(orrindel.readAll());
        }
        QVERIFY2(log.contains(caption), qPrintable(log));

        const QString copy = home + QStringLiteral("/.local/share/Orrindel/Orrindel/program/");
        QVERIFY2(log.contains(QStringLiteral("program folder \"") + copy + QLatin1Char('"')), qPrintable(log));
        const QStringList copied = filesBelow(copy);
        for (const char *expected : {"German.INI", "Tips.ini", "Sample Catalogue.pdf"})
            QVERIFY2(copied.contains(QString::fromLatin1(expected)), expected);
        QVERIFY(!copied.contains(QStringLiteral("orrindel")));
        QCOMPARE(filesBelow(m_prefix + QStringLiteral("/lib/orrindel")).size(), copied.size() + 1);
    }

    // Last: the uninstall leaves no file of the install behind, nor a cache made from them.
    void uninstallRemovesWhatTheInstallWrote()
    {
        QFile::setPermissions(m_prefix + QStringLiteral("/lib/orrindel"),
                              QFile::permissions(m_prefix + QStringLiteral("/lib/orrindel")) | QFileDevice::WriteOwner);
        const Run uninstall = run(QStringLiteral(ORRINDEL_CMAKE),
                                  {QStringLiteral("-DORRINDEL_MANIFEST=") + kManifest, QStringLiteral("-P"),
                                   QStringLiteral(ORRINDEL_UNINSTALL_SCRIPT)},
                                  withoutDestdir());
        QVERIFY2(uninstall.exitCode == 0, qPrintable(uninstall.output));
        QCOMPARE(filesBelow(m_prefix), QStringList());
        QVERIFY(!QFileInfo::exists(m_prefix + QStringLiteral("/lib/orrindel")));
        QVERIFY(!QFileInfo(m_prefix + QStringLiteral("/bin/orrindel")).isSymLink());
    }

    // A packager's staged install: the files under DESTDIR, the paths inside them without it,
    // and the caches left to the package's triggers.
    void stagedInstall()
    {
        const QString stage = m_root.filePath(QStringLiteral("stage"));
        QProcessEnvironment environment = withoutDestdir();
        environment.insert(QStringLiteral("DESTDIR"), stage);
        const Run install = run(QStringLiteral(ORRINDEL_CMAKE),
                                {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                environment);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        QVERIFY(QFileInfo(stage + QStringLiteral("/usr/lib/orrindel/orrindel")).isExecutable());
        QVERIFY(QFileInfo(stage + QStringLiteral("/usr/bin/orrindel")).isSymLink());
        QVERIFY(contents(stage + QStringLiteral("/usr/share/applications/orrindel.desktop"))
                    .contains("\nExec=/usr/bin/orrindel %f\n"));
        QVERIFY(QFileInfo::exists(stage + QStringLiteral("/usr/share/mime/packages/orrindel.xml")));
        QVERIFY(!QFileInfo::exists(stage + QStringLiteral("/usr/share/mime/mime.cache")));
        QVERIFY(!QFileInfo::exists(stage + QStringLiteral("/usr/share/applications/mimeinfo.cache")));
        QVERIFY(!QFileInfo::exists(stage + QStringLiteral("/usr/share/icons/hicolor/icon-theme.cache")));

        const Run uninstall = run(QStringLiteral(ORRINDEL_CMAKE),
                                  {QStringLiteral("-DORRINDEL_MANIFEST=") + kManifest, QStringLiteral("-P"),
                                   QStringLiteral(ORRINDEL_UNINSTALL_SCRIPT)},
                                  environment);
        QVERIFY2(uninstall.exitCode == 0, qPrintable(uninstall.output));
        QCOMPARE(filesBelow(stage), QStringList());
    }

private:
    QTemporaryDir m_root;
    QString m_prefix;
    bool m_savedManifest = false;
    QByteArray m_manifest;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
