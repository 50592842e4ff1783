// The single-byte Windows code pages that rich texts name through their fonts' character sets.
#pragma once

#include <QChar>

// The Windows code page of a rich text font's character set number: 1250 to 1258 and 874 for
// the sets that have one, 1252 for every other (double-byte sets are not read).
int codePageOfCharset(int charset);

// One byte of a single-byte Windows code page. 1252 comes from the program's own table; the
// others from the system's converter, each once per run; a byte a page leaves undefined, and
// every byte of a page the system lacks, reads as in 1252.
QChar decodeCodePageByte(int codePage, unsigned char byte);
