#pragma once

#include "game/career/contracts/CompanyContractCatalog.h"
#include "game/career/contracts/CompanyContractState.h"

#include <memory>
#include <vector>

namespace drennholt {

/// The active contracts of one cadence, slot by slot, and the time at which they give way to new ones.
struct ContractSet {
    /// Shared with snapshots, which may outlast a contract's place in its set.
    using States = std::vector<std::shared_ptr<CompanyContractState>>;

    /// From the preferences. What cannot be read there counts as missing, which makes a redraw due.
    void Load();
    /// To the preferences, without requesting a save.
    void Store() const;

    /// Its time has come, or it is empty, or it holds a contract that the catalogue no longer has.
    bool IsDueForRedraw(const CompanyContractCatalog& catalog, UtcTicks now) const;
    /// Replaces every contract, unclaimed ones included, and sets the next reset.
    void Redraw(const CompanyContractCatalog& catalog, UtcTicks now);
    /// Drops or draws contracts at the end, to fill the catalogue's slots. True when that changed anything.
    bool FitToSlots(const CompanyContractCatalog& catalog, UtcTicks now);

    // These two leave the set as it is, and may come up short.
    States DrawWholeSet(const CompanyContractCatalog& catalog, UtcTicks now) const;
    /// Contracts that are not in the set.
    States DrawOthers(const CompanyContractCatalog& catalog, int count, UtcTicks now) const;

    CompanyContractCadence cadence;
    States states;
    /// 0 when unknown.
    UtcTicks nextResetUtcTicks = 0;
};

} // namespace drennholt
