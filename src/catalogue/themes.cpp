#include "catalogue/themes.h"

#include "collection/series_tree.h"

#include <algorithm>

ThemeRowLayout layOutThemeRows(const std::array<QString, kThemeCount> &names, bool pinned,
                               const ThemeRowMetrics &metrics, const QString &unusedText)
{
    ThemeRowLayout layout;
    int y = metrics.headerBottom + kThemeRowGap;
    const int height = std::max({kThemeButtonSize, metrics.checkHeight, metrics.labelHeight});
    for (int k = 0; k < kThemeCount; ++k) {
        const QString name = names[std::size_t(k)].trimmed();
        if (name.isEmpty() && !pinned)
            continue;
        layout.rows.append(ThemeRow{k, themeCaption(names[std::size_t(k)], unusedText), y, height});
        y += height + kThemeRowGap;
    }
    y += kThemeBoxBottomMargin;
    layout.boxHeight = std::min(y, metrics.tabClientHeight / 2);
    return layout;
}

QString themeCaption(const QString &name, const QString &unusedText)
{
    return name.trimmed().isEmpty() ? unusedText : name;
}

bool hasTheme(qint32 themes, int tag)
{
    return (quint32(themes) >> (tag & 31)) & 1u;
}

qint32 withTheme(qint32 themes, int tag, bool on)
{
    const quint32 bit = 1u << (tag & 31);
    return qint32(on ? quint32(themes) | bit : quint32(themes) & ~bit);
}

SeriesNode *nextSeriesWithTheme(const SeriesTree &tree, const SeriesNode *selected, int tag)
{
    const std::vector<SeriesNode *> nodes = tree.preOrder();
    const auto count = nodes.size();
    if (count == 0)
        return nullptr;
    const auto found = std::find(nodes.begin(), nodes.end(), selected);
    const std::size_t start = found == nodes.end() ? count - 1 : std::size_t(found - nodes.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        SeriesNode *node = nodes[(start + step) % count];
        if (node == selected)
            break;
        if (hasTheme(node->info.Themes, tag))
            return node;
    }
    return nullptr;
}

bool renameTheme(std::array<QString, kThemeCount> &names, int theme, const QString &typed)
{
    if (theme < 0 || theme >= kThemeCount)
        return false;
    QString &name = names[std::size_t(theme)];
    const bool modified = typed.trimmed() != name.trimmed();
    name = typed;
    return modified;
}
