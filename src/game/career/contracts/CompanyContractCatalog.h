#pragma once

#include "engine/core/DataNode.h"
#include "game/career/contracts/CompanyContractDefinition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace drennholt {

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// Every contract that can be drawn, how many of them at a time, and when they are drawn anew.
struct CompanyContractCatalog {
    static constexpr int kMostSlots = 12;
    static constexpr int kLastHour = 23;

    /// assets/data/contracts.yaml
    static std::shared_ptr<const CompanyContractCatalog> Load();
    /// Throws `AssetError`.
    static CompanyContractCatalog From(const DataNode& file);

    int DailyContractSlots() const { return std::clamp(dailyContractSlots, 1, kMostSlots); }
    int WeeklyContractSlots() const { return std::clamp(weeklyContractSlots, 1, kMostSlots); }
    int DailyResetHourUtc() const { return std::clamp(dailyResetHourUtc, 0, kLastHour); }
    int WeeklyResetHourUtc() const { return std::clamp(weeklyResetHourUtc, 0, kLastHour); }
    Weekday WeeklyResetDayUtc() const { return weeklyResetDayUtc; }
    const std::vector<CompanyContractDefinition>& DailyContracts() const { return dailyContracts; }
    const std::vector<CompanyContractDefinition>& WeeklyContracts() const { return weeklyContracts; }

    int GetSlots(CompanyContractCadence cadence) const;
    const std::vector<CompanyContractDefinition>& GetContracts(CompanyContractCadence cadence) const;
    /// The first of that id in any case, daily before weekly.
    const CompanyContractDefinition* GetContract(std::string_view contractId) const;

    int dailyContractSlots = 4;
    int weeklyContractSlots = 3;
    int dailyResetHourUtc = 8;
    Weekday weeklyResetDayUtc = Weekday::Monday;
    int weeklyResetHourUtc = 8;
    /// Their order is part of the draw: another order gives other contracts on the same day.
    std::vector<CompanyContractDefinition> dailyContracts;
    std::vector<CompanyContractDefinition> weeklyContracts;
};

} // namespace drennholt
