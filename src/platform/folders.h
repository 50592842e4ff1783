// Where the program finds its own files, the user's documents and its settings.
// Every path the program uses starts from one of these; tests point them at temporary folders.
#pragma once

#include <QString>

namespace Folders {

// The program folder: the folder of the program's own data files, ending in "/".
// It is the executable's folder, or a per-user copy of it when that folder cannot be written.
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

} // namespace Folders
