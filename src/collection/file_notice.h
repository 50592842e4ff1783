// A file that could not be read or written, reported to the user once the work is done.
// The core collects these; the window turns each into one message.
#pragma once

#include <QList>
#include <QString>

struct FileNotice {
    enum class Kind {
        Unreadable,       // the file is there but damaged or unreadable; it was skipped
        MissingStructure, // a country structure listed at start-up can no longer be opened
        NotWritten,       // a file the program writes could not be written
    };
    Kind kind = Kind::Unreadable;
    QString fileName; // full path
    QString subject;  // the country or price list the file belongs to, when there is one
    QString reason;   // what went wrong and where, in English
};

using FileNotices = QList<FileNotice>;
