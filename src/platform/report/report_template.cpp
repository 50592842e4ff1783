/*
 * Classifies template objects by kind and gives each band and object kind a fixed lowercase name.
 */
#include "platform/report/report_template.h"

// A variable reads a field only when it sums one. Its other calculations use no field value here.
// DB data kinds always read their field.
bool ReportObject::readsField() const
{
    switch (kind) {
    case ObjectKind::DBText: case ObjectKind::DBCalc: case ObjectKind::DBMemo:
    case ObjectKind::DBBarCode: case ObjectKind::DBPicture:
        return true;
    case ObjectKind::Variable:
        return calc == CalcFunction::Sum;
    default:
        return false;
    }
}

// Text kinds are the labels, memos, data text and calculations, and the system and user variables.
// Shapes, lines, bar codes and pictures are not.
bool isTextKind(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label: case ObjectKind::DBText: case ObjectKind::DBCalc: case ObjectKind::Memo:
    case ObjectKind::DBMemo: case ObjectKind::SystemVariable: case ObjectKind::Variable:
        return true;
    default:
        return false;
    }
}

bool ReportObject::isText() const
{
    return isTextKind(kind);
}

const char *bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return "title";
    case BandKind::PageHeader: return "pageHeader";
    case BandKind::GroupHeader: return "groupHeader";
    case BandKind::Detail: return "detail";
    case BandKind::GroupFooter: return "groupFooter";
    case BandKind::Summary: return "summary";
    case BandKind::PageFooter: return "pageFooter";
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return "";
}

const char *objectKindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Label: return "label";
    case ObjectKind::DBText: return "dbText";
    case ObjectKind::DBCalc: return "dbCalc";
    case ObjectKind::Memo: return "memo";
    case ObjectKind::DBMemo: return "dbMemo";
    case ObjectKind::SystemVariable: return "systemVariable";
    case ObjectKind::Variable: return "variable";
    case ObjectKind::Shape: return "shape";
    case ObjectKind::Line: return "line";
    case ObjectKind::BarCode: return "barCode";
    case ObjectKind::DBBarCode: return "dbBarCode";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::DBPicture: return "dbPicture";
    }
    // A kind outside the enumerators gets an empty name, as in bandKindName.
    return "";
}
