// The text of a notice about a file the program could not read or write.
#pragma once

#include "collection/file_notice.h"

QString describeNotice(const FileNotice &notice);
