// A small named series tree shared by the series tree's tests:
//
//   root (1)
//     A (10)
//       A1 (11)      2 coins
//         A1a (12)   3 coins
//       A2 (13)      4 coins
//     B (20)
//       B1 (21)      1 coin
//     C (11)         the number of A1 once more, as a pasted copy can leave it
#pragma once

#include "collection/series_pictures.h"
#include "collection/series_tree.h"

#include <QHash>
#include <QStringList>

struct NamedTree {
    QHash<QString, SeriesNode *> nodes;
    SeriesNode *operator[](const QString &name) const { return nodes.value(name); }
};

inline NamedTree buildNamedTree(SeriesTree &tree, bool alternate = false)
{
    NamedTree named;
    const auto add = [&](const char *name, const char *parent, qint32 number, int coins) {
        SeriesNode *node = tree.addNode(parent ? named[QString::fromLatin1(parent)] : nullptr, QString::fromLatin1(name));
        node->info.CoinType = number;
        addToEntryCount(node, coins);
        named.nodes.insert(QString::fromLatin1(name), node);
    };
    add("root", nullptr, 1, 0);
    add("A", "root", 10, 0);
    add("A1", "A", 11, 2);
    add("A1a", "A1", 12, 3);
    add("A2", "A", 13, 4);
    add("B", "root", 20, 0);
    add("B1", "B", 21, 1);
    add("C", "root", 11, 0);
    setAllSeriesPictures(tree, alternate);
    return named;
}

// "root(A(A1(A1a) A2) B(B1) C)": names in tree order, sub-series in brackets.
inline QString treeShape(const SeriesNode *node)
{
    QString text = node->text;
    if (node->hasChildren()) {
        QStringList children;
        for (int row = 0; row < node->childCount(); ++row)
            children << treeShape(node->child(row));
        text += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return text;
}

inline QString treeShape(const SeriesTree &tree)
{
    QStringList tops;
    for (int row = 0; row < tree.topLevelCount(); ++row)
        tops << treeShape(tree.topLevel(row));
    return tops.join(QLatin1Char(' '));
}

// "root=10 A=9 ...": every entry count in tree order.
inline QString entryCounts(const SeriesTree &tree)
{
    QStringList counts;
    tree.forEachPreOrder([&counts](SeriesNode *node) {
        counts << QStringLiteral("%1=%2").arg(node->text).arg(node->info.EntryCount);
    });
    return counts.join(QLatin1Char(' '));
}
