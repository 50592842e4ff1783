// File paths shortened to fit a caption: leading folders give way to an ellipsis so that the
// start of the path and its last folders and file name stay readable.
#pragma once

#include <QString>

#include <functional>

// `fits` says whether a text fits the caption. The result starts with a blank, as the caption
// shows it. Folders after the root (or drive) are left out one by one, shown as "…"; when not even
// the root and the file name fit, the result is "…" and the file name.
QString shortenPathToFit(const QString &path, const std::function<bool(const QString &)> &fits);
