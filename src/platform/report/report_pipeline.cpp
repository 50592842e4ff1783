/*
 * Forwards the engine's record walking to whichever event handlers the program has set, and
 * answers for any unset handler with end of data, no bookmark, an empty value or a null picture.
 * open puts the cursor on the first record and then skips InitialIndex records, next steps one
 * record, and gotoRecord returns to an earlier record. Fields keep the order they were added in,
 * and lookups ignore case.
 */
#include "platform/report/report_pipeline.h"

#include <iterator>

void ReportPipeline::detachFieldHandlers()
{
    OnGetFieldValue = nullptr;
    OnGetFieldAsPicture = nullptr;
}

void ReportPipeline::addField(const ReportField &field)
{
    m_fields.push_back(field);
}

bool ReportPipeline::removeField(const QString &name)
{
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            // std::next(it).base() is the forward iterator to the element the reverse iterator
            // points at, so the match itself is erased.
            m_fields.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

const ReportField *ReportPipeline::findField(const QString &name) const
{
    // Searches from the front, so with duplicate names this finds the earliest field, while
    // removeField removes the latest.
    for (const ReportField &field : m_fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

QString ReportPipeline::dataSetName() const
{
    return OnGetDataSetName ? OnGetDataSetName() : m_userName;
}

void ReportPipeline::open()
{
    if (OnOpenDataSet)
        OnOpenDataSet();
    if (OnGotoFirstRecord)
        OnGotoFirstRecord();
    if (InitialIndex > 0 && OnTraverseBy)
        OnTraverseBy(InitialIndex);
}

bool ReportPipeline::atEnd() const
{
    // An inactive data set counts as ended, and so does a pipeline with no end-of-data handler, so
    // a pipeline with no handlers yields no records.
    if (OnGetActive && !OnGetActive())
        return true;
    return OnCheckEOF ? OnCheckEOF() : true;
}

void ReportPipeline::next()
{
    if (OnTraverseBy)
        OnTraverseBy(1);
}

int ReportPipeline::bookmark() const
{
    // Reports a bookmark only when it can also be returned to.
    return OnGetBookmark && OnGotoBookmark ? OnGetBookmark() : -1;
}

void ReportPipeline::gotoRecord(int bookmark, int index)
{
    if (OnGotoBookmark && bookmark >= 0) {
        OnGotoBookmark(bookmark);
        return;
    }
    // open already skips InitialIndex, and index is stepped on top of it. For example,
    // InitialIndex 2 and index 3 leave the cursor 5 records past the first.
    open();
    if (index > 0 && OnTraverseBy)
        OnTraverseBy(index);
}

ReportValue ReportPipeline::fieldValue(const QString &fieldName) const
{
    return OnGetFieldValue ? OnGetFieldValue(fieldName) : ReportValue{};
}

QImage ReportPipeline::fieldPicture(const QString &fieldName) const
{
    return OnGetFieldAsPicture ? OnGetFieldAsPicture(fieldName) : QImage();
}
