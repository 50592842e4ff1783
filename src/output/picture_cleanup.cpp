#include "output/picture_cleanup.h"

#include "collection/main_data.h"
#include "collection/records.h"
#include "output/coin_images.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

PictureFileSystem::Kind PictureFileSystem::kind(const QString &path) const
{
    if (path.isEmpty())
        return Kind::Missing;
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode))
        return Kind::SymLink;
    if (S_ISREG(info.st_mode))
        return Kind::File;
    return Kind::Other;
}

QString PictureFileSystem::resolved(const QString &path) const
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

QString PictureFileSystem::programFolder() const
{
    return Folders::programFolder();
}

bool PictureFileSystem::remove(const QString &path)
{
    if (QFile::moveToTrash(path))
        return true;
    return QFile::remove(path);
}

bool isPictureExtension(const QString &path)
{
    static const QSet<QString> extensions{
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("pcx"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("emf"), QStringLiteral("wmf"),
        QStringLiteral("png")};
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    return extensions.contains(path.mid(dot + 1).toLower());
}

namespace {

// Whether a path holds a "." or ".." component, a doubled separator or a trailing one.
bool needsCleaning(QStringView path)
{
    const char16_t *text = path.utf16();
    const qsizetype size = path.size();
    if (size > 1 && text[size - 1] == u'/')
        return true;
    bool componentStart = true;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c == u'/') {
            if (i > 0 && text[i - 1] == u'/')
                return true;
            componentStart = true;
            continue;
        }
        if (componentStart && c == u'.') {
            qsizetype end = i + 1;
            if (end < size && text[end] == u'.')
                ++end;
            if (end == size || text[end] == u'/')
                return true;
        }
        componentStart = false;
    }
    return false;
}

// A stored path as compared: the program folder's "~" expanded, "." and ".." and doubled
// separators resolved by text. A path that needs none of it is shared, not copied.
QString cleaned(const QString &stored)
{
    const QString path = stored.startsWith(QLatin1Char('~')) ? fullpath(stored) : stored;
    return needsCleaning(path) ? QDir::cleanPath(path) : path;
}

// A path compared without regard to case, without making a folded copy.
struct FoldedKey {
    QString text;
    bool operator==(const FoldedKey &other) const
    {
        return text.size() == other.text.size() && QString::compare(text, other.text, Qt::CaseInsensitive) == 0;
    }
};

size_t qHash(const FoldedKey &key, size_t seed = 0) noexcept
{
    size_t hash = seed ^ 14695981039346656037ull;
    const char16_t *text = QStringView(key.text).utf16();
    for (qsizetype i = 0, size = key.text.size(); i < size; ++i) {
        char16_t c = text[i];
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += 32;
        } else if (QChar::isSurrogate(c)) {
            continue; // folded pairs compare equal anyway; they only stay out of the hash
        } else {
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

using FoldedSet = QSet<FoldedKey>;

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool inOrBelow(const QString &folderKey, const QString &topKey)
{
    if (topKey.isEmpty())
        return false;
    return folderKey == topKey || folderKey.startsWith(topKey.endsWith(QLatin1Char('/')) ? topKey : topKey + QLatin1Char('/'));
}

// Calls `visit` with every picture path the collection uses, as compared: the coins' obverse,
// reverse, receipt and further pictures, and the series' pictures.
template <typename Visit>
void forEachPictureInUse(const MainData &data, Visit &&visit)
{
    const auto offer = [&visit](const QString &stored) {
        if (stored.isEmpty())
            return;
        const QString path = cleaned(stored);
        if (!path.isEmpty())
            visit(path);
    };
    for (const auto &coin : data.CoinList) {
        offer(coin->Obverse);
        offer(coin->Reverse);
        offer(coin->Receipt);
        if (!coin->OtherImages.isEmpty()) {
            for (const QString &entry : otherImageEntries(*coin)) {
                QString file, label;
                UnpackImageEntry(entry, file, label);
                offer(file);
            }
        }
    }
    data.Tree.forEachPreOrder([&offer](SeriesNode *node) {
        offer(node->info.Obverse);
        offer(node->info.Reverse);
    });
}

struct QueuedFile {
    QString entry;           // as queued
    QString path;            // as compared
    QString resolved;        // once the file system was asked
    QString folderResolved;
    bool inUse = false;
};

} // namespace

QStringList cleanupCandidates(const QStringList &queue, const MainData &data, const PictureFileSystem &files)
{
    QStringList candidates;
    if (queue.isEmpty())
        return candidates;

    // Exact duplicates: the first is kept.
    std::vector<QueuedFile> queued;
    queued.reserve(static_cast<std::size_t>(queue.size()));
    {
        QSet<QString> seen;
        for (const QString &entry : queue) {
            if (seen.contains(entry))
                continue;
            seen.insert(entry);
            queued.push_back(QueuedFile{entry, cleaned(entry), {}, {}, false});
        }
    }

    // Files in use by their text, without regard to case: one pass over the collection, which
    // also gathers the folders that hold its pictures.
    QHash<FoldedKey, QList<std::size_t>> byPath;
    for (std::size_t i = 0; i < queued.size(); ++i) {
        if (!queued[i].path.isEmpty())
            byPath[FoldedKey{queued[i].path}] << i;
    }
    FoldedSet usedFolders;
    {
        QString lastFolder;
        forEachPictureInUse(data, [&](const QString &path) {
            const auto found = byPath.constFind(FoldedKey{path});
            if (found != byPath.cend()) {
                for (const std::size_t i : *found)
                    queued[i].inUse = true;
            }
            // Pictures mostly lie in a few folders: a folder is kept once per run of paths in it.
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            if (slash < 0)
                return;
            const QStringView folder = slash == 0 ? QStringView(u"/") : QStringView(path).left(slash);
            if (folder == lastFolder)
                return;
            lastFolder = folder.toString();
            usedFolders.insert(FoldedKey{lastFolder});
        });
    }

    // What the file system holds for the rest: only absolute paths to picture files are asked
    // about, and only a regular file or a link to one goes on.
    QHash<QString, QString> folderResolution; // a folder as written -> as resolved
    const auto resolveFolder = [&](const QString &folder) {
        auto known = folderResolution.constFind(folder);
        if (known == folderResolution.cend())
            known = folderResolution.insert(folder, files.resolved(folder));
        return *known;
    };
    std::vector<QueuedFile *> pending;
    for (QueuedFile &file : queued) {
        if (file.inUse || file.path.isEmpty() || !QDir::isAbsolutePath(file.path) || !isPictureExtension(file.path))
            continue;
        const PictureFileSystem::Kind kind = files.kind(file.path);
        if (kind != PictureFileSystem::Kind::File && kind != PictureFileSystem::Kind::SymLink)
            continue;
        file.folderResolved = resolveFolder(folderOf(file.path));
        if (file.folderResolved.isEmpty())
            continue;
        if (kind == PictureFileSystem::Kind::File) {
            file.resolved = joined(file.folderResolved, nameOf(file.path));
        } else {
            // A link is judged where it lies and where it points.
            file.resolved = files.resolved(file.path);
            if (file.resolved.isEmpty() || files.kind(file.resolved) != PictureFileSystem::Kind::File ||
                !isPictureExtension(file.resolved))
                continue;
        }
        pending.push_back(&file);
    }
    if (pending.empty())
        return candidates;

    // The folders of the pictures in use as the file system resolves them; those that resolve
    // elsewhere than they read (linked folders) are kept apart.
    FoldedSet resolvedUsedFolders;
    QHash<FoldedKey, QString> linkedFolders;
    for (const FoldedKey &folder : std::as_const(usedFolders)) {
        const QString resolved = resolveFolder(folder.text);
        if (resolved.isEmpty())
            continue;
        resolvedUsedFolders.insert(FoldedKey{resolved});
        if (!(FoldedKey{resolved} == folder))
            linkedFolders.insert(folder, resolved);
    }

    // Files in use once resolved: a queued link or a path through a linked folder naming a
    // picture in use, or a picture in use named through a linked folder. A second pass, run
    // only when links are involved.
    QHash<FoldedKey, QList<QueuedFile *>> byResolved;
    bool resolvedElsewhere = !linkedFolders.isEmpty();
    for (QueuedFile *file : pending) {
        byResolved[FoldedKey{file->resolved}] << file;
        resolvedElsewhere = resolvedElsewhere || !(FoldedKey{file->resolved} == FoldedKey{file->path});
    }
    if (resolvedElsewhere) {
        const auto mark = [&byResolved](const QString &path) {
            const auto found = byResolved.constFind(FoldedKey{path});
            if (found != byResolved.cend()) {
                for (QueuedFile *file : *found)
                    file->inUse = true;
            }
        };
        forEachPictureInUse(data, [&](const QString &path) {
            mark(path);
            if (linkedFolders.isEmpty())
                return;
            const QString folder = folderOf(path);
            const auto linked = linkedFolders.constFind(FoldedKey{folder});
            if (linked != linkedFolders.cend())
                mark(joined(*linked, nameOf(path)));
        });
    }

    // Never outside the collection's picture folders, nor in the program folder.
    const QString program = QDir::cleanPath(files.programFolder());
    const QString programResolved = files.resolved(program);
    const QString programKey = (programResolved.isEmpty() ? program : programResolved).toCaseFolded();
    const auto holdsPictures = [&](const QString &folder, const QString &resolvedFolder) {
        return usedFolders.contains(FoldedKey{folder}) || resolvedUsedFolders.contains(FoldedKey{resolvedFolder});
    };
    for (const QueuedFile *file : pending) {
        if (file->inUse)
            continue;
        const QString folder = folderOf(file->path);
        const QString targetFolder = folderOf(file->resolved);
        if (!holdsPictures(folder, file->folderResolved) || !holdsPictures(targetFolder, targetFolder))
            continue;
        if (inOrBelow(folder.toCaseFolded(), programKey) || inOrBelow(file->folderResolved.toCaseFolded(), programKey) ||
            inOrBelow(targetFolder.toCaseFolded(), programKey))
            continue;
        candidates << file->entry;
    }
    return candidates;
}

QStringList runPictureCleanup(MainData &data, PictureFileSystem &files, const CleanupOffer &offer)
{
    QStringList failed;
    if (data.DeletePictureList.isEmpty())
        return failed;
    const QStringList candidates = cleanupCandidates(data.DeletePictureList, data, files);
    data.DeletePictureList.clear();
    if (candidates.isEmpty() || !offer)
        return failed;
    const std::optional<QStringList> chosen = offer(candidates);
    if (!chosen)
        return failed;
    for (const QString &file : *chosen) {
        // Only what was offered is ever deleted.
        if (!candidates.contains(file))
            continue;
        if (!files.remove(cleaned(file)))
            failed << file;
    }
    return failed;
}
