// Where the program finds its own files, the user's documents and its settings.
// Every path the program uses starts from one of these; tests point them at temporary folders.
#pragma once

#include <QString>
#include <QStringList>

namespace Folders {

// The program folder: the folder of the program's own data files, ending in "/".
// It is the executable's folder, or a per-user copy of it when that folder cannot be written
// (an installed program); the copy is brought up to date at each start.
QString programFolder();
void setProgramFolder(const QString &folder);

// The user's documents folder, without a trailing "/".
QString documentsFolder();
void setDocumentsFolder(const QString &folder);

// The settings file that stands in for the registry key of the current user.
QString settingsFile();
void setSettingsFile(const QString &file);

// A folder of ours that takes the place of the system folder that outside programs read.
QString systemSideFolder();
void setSystemSideFolder(const QString &folder);

// Finds `relative` (components separated by "/" or "\") below `base` without regard to the
// letter case of each name. Names that do not exist are kept as given.
QString findIgnoringCase(const QString &base, const QString &relative);

// A file or folder of the program folder, found without regard to letter case.
QString programFile(const QString &relative);

// How a file of an installed program folder reaches the per-user copy.
enum class ProgramCopyRule {
    CopyWhenMissing,  // the program or the user may have written the copy: it is kept
    ReplaceWhenNewer, // read only by the program: a newer installed file replaces the copy
};
ProgramCopyRule programCopyRule(const QString &relative);

// Copies the files of `installed` that `copy` lacks, and those of the ReplaceWhenNewer rule
// that are newer there; `skipped` names files (relative paths) that stay behind. A copied
// file keeps the installed file's time. Returns the number of files written.
int updateProgramCopy(const QString &installed, const QString &copy, const QStringList &skipped = {});

} // namespace Folders
