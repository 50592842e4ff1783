// The shipped report templates: each readable source pair in data/reports (the header settings
// as JSON, the layout as XML) becomes "Reports/<name>.RTM" in the program folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct tReportInfo;

// Reads one header source; false with the key at fault.
bool readReportHeaderSource(const QByteArray &json, tReportInfo &header, QString &layoutFile, QString *error);

// Checks every template (its header settings and that its layout reads) and writes it. `files`
// gains the names written, relative to the program folder.
bool writeReportTemplates(const QString &templatesFolder, const QString &programFolder, QStringList *files,
                          QString *error);
