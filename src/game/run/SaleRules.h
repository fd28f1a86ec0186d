#pragma once

#include <string>
#include <vector>

namespace drennholt {

/// What the lab pays for loot, in percent of its value, with so many days left of the quota cycle: more the
/// longer one waits, and all of it on the last day.
int GetSalePercentage(int daysToQuota);

/// The money that one item brings: its value at the percentage, rounded half to even.
int SaleValue(int itemValue, int percentage);

/// One sale's proceeds by item name, in the order in which the names first came up.
class SoldItemsTally {
public:
    struct Line {
        std::string name;
        int count = 0;
        float sum = 0;
    };

    void Add(const std::string& name, int saleValue);
    bool IsEmpty() const { return lines.empty(); }
    float Total() const;
    const std::vector<Line>& Lines() const { return lines; }

private:
    std::vector<Line> lines;
};

} // namespace drennholt
