// The template layout: UTF-8 XML after the program's 8192-byte header. Anyone can drop a file
// into the reports folder, so the reader bounds every size and count and refuses a DTD.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
struct ReportTemplate;

namespace ReportLayout {

constexpr qint64 kHeaderBytes = 8192;
constexpr qint64 kMaxLayoutBytes = 16 * 1024 * 1024;
constexpr int kMaxBands = 200;
constexpr int kMaxGroups = 16;
constexpr int kMaxObjectsPerBand = 2000;
constexpr int kMaxObjects = 20000;
constexpr int kMaxTextLength = 65536;
constexpr int kMaxPictureBytes = 4 * 1024 * 1024;

// Reads into `out` only when the whole layout is sound; otherwise `error` says what and where
// ("line 4, column 12: ...") and `out` is untouched.
bool read(const QByteArray &xml, ReportTemplate &out, QString &error);
QByteArray write(const ReportTemplate &report);

} // namespace ReportLayout
