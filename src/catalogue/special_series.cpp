#include "catalogue/special_series.h"

#include "collection/main_data.h"

#include <array>
#include <vector>

namespace {

struct SpecialReference {
    qint32 coinType;
    SeriesNode *MainData::*node;
};

constexpr std::array<SpecialReference, 6> kReferences = {{
    {kStateQuarterSeries, &MainData::QuarterNode},
    {kBeautifulFiveOunceSeries, &MainData::ATBFiveOzNode},
    {kBeautifulQuarterSeries, &MainData::ATBNode},
    {kPresidentialDollarSeries, &MainData::DollarNode},
    {kQuarterFDCSeries, &MainData::QuarterFDCNode},
    {kDollarFDCSeries, &MainData::DollarFDCNode},
}};

bool allFound(const MainData &data)
{
    for (const SpecialReference &reference : kReferences) {
        if (!(data.*reference.node))
            return false;
    }
    return true;
}

} // namespace

void FindQuarterNode(MainData &data)
{
    for (const SpecialReference &reference : kReferences)
        data.*reference.node = nullptr;
    // Pre-order without recursion: the children go on the stack last first.
    std::vector<SeriesNode *> pending;
    for (int row = data.Tree.topLevelCount() - 1; row >= 0; --row)
        pending.push_back(data.Tree.topLevel(row));
    while (!pending.empty()) {
        SeriesNode *node = pending.back();
        pending.pop_back();
        for (const SpecialReference &reference : kReferences) {
            if (node->info.CoinType == reference.coinType) {
                data.*reference.node = node;
                if (allFound(data))
                    return;
                break;
            }
        }
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
}

SpecialMenus specialMenusEnabled(const MainData &data)
{
    SpecialMenus menus;
    menus.stateQuarters = data.QuarterNode != nullptr;
    menus.beautifulQuarters = data.ATBNode != nullptr || data.ATBFiveOzNode != nullptr;
    menus.presidentialDollars = data.DollarNode != nullptr;
    return menus;
}

SeriesNode *quarterJumpTarget(const MainData &data, const SeriesNode *selected)
{
    if (!data.QuarterNode || data.QuarterNode == selected)
        return nullptr;
    return data.QuarterNode;
}

SeriesNode *beautifulJumpTarget(const MainData &data, const SeriesNode *selected)
{
    if (!data.ATBNode && !data.ATBFiveOzNode)
        return nullptr;
    if (selected && (selected == data.ATBNode || selected == data.ATBFiveOzNode))
        return nullptr;
    return data.ATBNode ? data.ATBNode : data.ATBFiveOzNode;
}

SeriesNode *dollarJumpTarget(const MainData &data)
{
    return data.DollarNode;
}
