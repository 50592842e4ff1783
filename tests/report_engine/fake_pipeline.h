// A pipeline over rows held in the test, recording every event the engine fires.
#pragma once

#include "platform/report/report_pipeline.h"

#include <QMap>
#include <QStringList>

#include <vector>

// Stands in for a data source by answering each engine callback from a vector of rows and an index
// into it. It appends one line per callback to events, so a test can compare the exact order of
// calls. Every field is declared a string. Values come back as stored, and pictures only when the
// stored value holds a QImage. The bookmark callbacks stay unset until useBookmarks is called.
class FakePipeline : public ReportPipeline
{
public:
    using Row = QMap<QString, ReportValue>;

    FakePipeline(const QString &name, const QStringList &fieldNames, std::vector<Row> rows = {})
        : ReportPipeline(name), m_rows(std::move(rows))
    {
        for (const QString &field : fieldNames)
            addField({field, field, ReportFieldType::String, 10, 10});
        // BOF holds only at the first row, and EOF once the index reaches the row count; with no
        // rows, both are true at once.
        OnCheckBOF = [this] { events << QStringLiteral("CheckBOF"); return m_pointer < 1; };
        OnCheckEOF = [this] { events << QStringLiteral("CheckEOF"); return m_pointer >= int(m_rows.size()); };
        OnGetActive = [this] { events << QStringLiteral("GetActive"); return true; };
        OnGotoFirstRecord = [this] { events << QStringLiteral("GotoFirstRecord"); m_pointer = 0; };
        OnOpenDataSet = [this] { events << QStringLiteral("OpenDataSet"); m_pointer = 0; };
        OnTraverseBy = [this](int by) { events << QStringLiteral("TraverseBy %1").arg(by); m_pointer += by; };
        OnGetFieldValue = [this](const QString &field) {
            events << QStringLiteral("Value %1").arg(field);
            // A field the current row lacks gives a default-constructed ReportValue.
            return m_rows.at(m_pointer).value(field);
        };
        OnGetFieldAsPicture = [this](const QString &field) {
            events << QStringLiteral("Picture %1").arg(field);
            const ReportValue v = m_rows.at(m_pointer).value(field);
            const QImage *image = std::get_if<QImage>(&v);
            return image ? *image : QImage();
        };
    }

    // Bookmarks as the program's pipelines give them: the record's place.
    void useBookmarks()
    {
        OnGetBookmark = [this] { events << QStringLiteral("GetBookmark"); return m_pointer; };
        OnGotoBookmark = [this](int bookmark) { events << QStringLiteral("GotoBookmark %1").arg(bookmark); m_pointer = bookmark; };
    }

    std::vector<Row> &rows() { return m_rows; }
    QStringList events;

private:
    std::vector<Row> m_rows;
    int m_pointer = 0;
};
