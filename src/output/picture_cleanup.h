// The clean-up of picture files that coins stopped using: which of the queued files may be
// offered for deletion, and the deletion of the ones the user confirms.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MainData;

// What the clean-up asks of the file system. Tests replace it to count or script the answers.
class PictureFileSystem
{
public:
    virtual ~PictureFileSystem() = default;

    enum class Kind { Missing, File, SymLink, Other };
    // What the path names, a symbolic link not followed.
    virtual Kind kind(const QString &path) const;
    // The path with every link, "." and ".." resolved; empty when it does not resolve.
    virtual QString resolved(const QString &path) const;
    virtual QString programFolder() const;
    // Moves the file to the desktop's trash, or removes it where there is none. False when
    // the file stays.
    virtual bool remove(const QString &path);
};

// The extensions pictures are read from, lower case.
bool isPictureExtension(const QString &path);

// The queued files that may be offered, in queue order: duplicates dropped, files that a coin
// (obverse, reverse, receipt, further pictures) or a series still uses dropped, missing files
// dropped, and only regular picture files kept that lie in a folder holding a picture the
// collection uses and outside the program folder.
QStringList cleanupCandidates(const QStringList &queue, const MainData &data, const PictureFileSystem &files);

// The clean-up run of a save: nothing when the queue is empty; else the candidates are handed
// to `offer`, which returns the files to delete (nullopt or empty: none). The queue is emptied
// in every case. Returns the files that could not be deleted.
using CleanupOffer = std::function<std::optional<QStringList>(const QStringList &candidates)>;
QStringList runPictureCleanup(MainData &data, PictureFileSystem &files, const CleanupOffer &offer);
