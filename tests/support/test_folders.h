// Points the program's folders into a test's temporary folder, so no test touches the home
// folder: "Documents", "Program" and "System" (where the side file goes) below it.
#pragma once

#include "platform/folders.h"

#include <QStandardPaths>
#include <QTemporaryDir>

inline void useTestFolders(const QTemporaryDir &dir)
{
    QStandardPaths::setTestModeEnabled(true);
    Folders::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    Folders::setProgramFolder(dir.filePath(QStringLiteral("Program")));
    Folders::setSystemSideFolder(dir.filePath(QStringLiteral("System")));
}
