// An item model's rows as one line of text, each row's children in brackets after it:
// "root(A(A1 A2) B C)", so a test compares a whole tree in one check.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

inline QString modelShape(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex at = model.index(row, 0, parent);
        QString text = at.data().toString();
        if (model.rowCount(at) > 0)
            text += QLatin1Char('(') + modelShape(model, at) + QLatin1Char(')');
        rows << text;
    }
    return rows.join(QLatin1Char(' '));
}
