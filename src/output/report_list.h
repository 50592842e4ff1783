// The list of reports the user picks from: the seven built-in graphs and every template of the
// program folder's "Reports" folder, each with the settings header stored before its layout.
#pragma once

#include "catalogue/coin_list.h" // Translator
#include "collection/records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <vector>

constexpr qint32 kFirstReportHeaderVersion = 245961;
constexpr qint32 ReportHeaderVersion = 245968; // the newest, and the one written
constexpr qint64 kReportHeaderBytes = 8192;   // the layout starts here
constexpr qint64 kMaxTemplateFileBytes = 64 * 1024 * 1024; // larger files are no templates
constexpr int kGraphCount = 7;
constexpr int kCoinSortKeyCount = 6;

enum ReportPipelineKind : qint32 { PipelineGeneral = 0, PipelineCoins = 1, PipelinePrices = 2, PipelineFolders = 3 };

struct tReportInfo {
    QString FileName;   // full path; empty for graphs
    qint32 Pipeline = 0; // templates: ReportPipelineKind; graphs: the graph number
    qint32 CoinFilter = 0;
    bool Have = false;
    bool Need = false;
    bool Sell = false;
    bool Sold = false;
    qint32 Errors = 0;
    qint32 User1 = 0;
    bool StoredRestrict = false;
    QString StoredRestriction;
    bool FakeList = false;
    bool MergeSearch = false;
    qint32 CombinePrices = 0;
    qint32 EntryTypeCoins = 0;
    qint32 EntryTypePrices = 0;
    qint32 EntryTypeFolders = 0;
    qint32 RestrictedFolders = 0;
    qint32 RestrictedPrices = 0;
    qint32 RestrictedPrices2 = 0;
    bool IsGraph = false;
    qint32 ThemeNumber = -1;
    std::array<qint32, kCoinSortKeyCount> CoinSortMask{};
    QString Description;
    std::vector<std::unique_ptr<tReportUDFfield>> UDFlist;
};

// A regular file (or a link to one) of at most kMaxTemplateFileBytes: the only files the list
// and the preparation read as templates.
bool isReadableTemplateFile(const QString &path);

// A copy with user fields of its own (their FieldObject left empty).
std::unique_ptr<tReportInfo> copyReportInfo(const tReportInfo &info);

// Reads the settings header from the start of a template file; only the first 8192 bytes are
// looked at. `version` gets the stored version (a newer one reads as the newest layout). False
// with the stream's message when the header does not read as its version's layout; `out` is
// then untouched.
bool readReportHeader(QByteArrayView fileStart, tReportInfo &out, qint32 &version, QString *error);
// The header in the newest layout, without padding. File name, graph and theme are not stored.
QByteArray writeReportHeader(const tReportInfo &info);
// A whole template file: the header, zeros to byte 8192, then the layout. Empty when the header
// does not fit its block.
QByteArray reportTemplateBytes(const tReportInfo &header, const QByteArray &layout);

struct ReportEntry {
    QString text;
    std::unique_ptr<tReportInfo> info;
};

// The graph entry k (0 to 6) in the current language, and the texts a language switch replaces.
ReportEntry graphEntry(int graph, const Translator &translate);
void retranslateGraphEntries(std::vector<ReportEntry> &entries, const Translator &translate);

// The entries of the report list in the list's order: graphs and templates by their texts
// without regard to case, ties in the order they were made (graphs, then templates by file
// name). A template that cannot be read, or whose header is damaged, of an unknown version or
// pipeline, makes no entry. `themeNames` are the collection's 30 theme names.
std::vector<ReportEntry> buildReportEntries(const QString &programFolder,
                                            const std::array<QString, 30> &themeNames,
                                            const Translator &translate);
// The entry whose text equals `lastReportViewed` without regard to case, else the first; -1
// for an empty list.
int selectReportEntry(const std::vector<ReportEntry> &entries, const QString &lastReportViewed);
