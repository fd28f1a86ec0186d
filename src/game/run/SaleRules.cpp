/*
 * Plain arithmetic for a sale: the day picks a percentage, that turns each item's value into
 * money, and the tally sums the money by name.
 */
#include "game/run/SaleRules.h"

#include <algorithm>
#include <cmath>

namespace drennholt {

int GetSalePercentage(int daysToQuota) {
    switch (daysToQuota) {
    case 3: return 23;
    case 2: return 51;
    case 1: return 76;
    // Day 0 lands here, as does any count outside 1 to 3.
    default: return 100;
    }
}

// At 23 percent, 150 gives 34.5 and pays 34, while 50 gives 11.5 and pays 12.
int SaleValue(int itemValue, int percentage) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<float>(itemValue * percentage) / 100.0f));
}

void SoldItemsTally::Add(const std::string& name, int saleValue) {
    const auto line = std::ranges::find(lines, name, &Line::name);
    if (line == lines.end()) {
        lines.push_back({name, 1, static_cast<float>(saleValue)});
    } else {
        line->count += 1;
        line->sum += static_cast<float>(saleValue);
    }
}

float SoldItemsTally::Total() const {
    float total = 0;
    for (const Line& line : lines)
        total += line.sum;
    return total;
}

} // namespace drennholt
