// A just-in-time data pipeline: the engine walks records by firing events that the program
// answers, and asks the value of each field it shows. Everything runs on the caller's thread.
#pragma once

#include "platform/report/report_value.h"

#include <QString>

#include <functional>
#include <vector>

struct ReportField {
    QString name;   // as templates refer to it
    QString alias;  // the caption shown in a designer
    ReportFieldType type = ReportFieldType::String;
    int length = 10;
    int displayWidth = 10;
};

class ReportPipeline
{
public:
    explicit ReportPipeline(QString userName = {}) : m_userName(std::move(userName)) {}

    QString UserName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }
    int RecordCount = 99999999; // the engine's upper bound; the end-of-data event gives the real end
    int InitialIndex = 0;

    // The events, named as the program's handlers know them. Unset ones answer harmlessly.
    std::function<bool()> OnCheckBOF;
    std::function<bool()> OnCheckEOF;
    std::function<bool()> OnGetActive;
    std::function<int()> OnGetBookmark;
    std::function<void(int)> OnGotoBookmark;
    std::function<void()> OnGotoFirstRecord;
    std::function<void()> OnOpenDataSet;
    std::function<void()> OnGotoLastRecord;
    std::function<void(int)> OnTraverseBy;
    std::function<QString()> OnGetDataSetName;
    std::function<ReportValue(const QString &fieldName)> OnGetFieldValue;
    std::function<QImage(const QString &fieldName)> OnGetFieldAsPicture;

    // The close of the window answering the events: nothing is asked for values after this.
    void detachFieldHandlers();

    const std::vector<ReportField> &fields() const { return m_fields; }
    void addField(const ReportField &field);
    // Removes the last field of that name (without regard to case), the one added most recently;
    // false when there is none.
    bool removeField(const QString &name);
    const ReportField *findField(const QString &name) const;

    // What the engine asks while it reads the records of a report.
    QString dataSetName() const;
    void open();
    bool atEnd() const;
    void next();
    // Where the cursor stands, as the pipeline's bookmark; -1 for a pipeline without bookmarks.
    int bookmark() const;
    // Back to a record read before: `index` counts records from the first. By its bookmark,
    // or, for a pipeline without bookmarks, from the first record on.
    void gotoRecord(int bookmark, int index);
    ReportValue fieldValue(const QString &fieldName) const;
    QImage fieldPicture(const QString &fieldName) const;

private:
    QString m_userName;
    std::vector<ReportField> m_fields;
};
