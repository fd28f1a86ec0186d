/*
 * Reaches the manager for a scene, lending it a catalogue if it has none and turning slot numbers
 * into contract ids.
 */
#include "game/career/contracts/CompanyContractsManagerLinker.h"

namespace drennholt {

CompanyContractsManagerLinker::CompanyContractsManagerLinker()
    : ManagerLinker("CompanyContractsManagerLinker could not find CompanyContractsManager. Make sure the "
                    "splashscreen manager object exists before this scene needs Company Contracts.") {}

// A catalogue that the manager already has is never replaced.
void CompanyContractsManagerLinker::SupplyFallback(Contracts& manager) {
    if (fallbackCatalog && !manager.Catalog())
        manager.SetCatalog(fallbackCatalog);
}

std::vector<CompanyContractSnapshot>
CompanyContractsManagerLinker::GetSnapshots(CompanyContractCadence cadence) {
    Contracts* manager = TryGetManager();
    return manager ? manager->GetSnapshots(cadence) : std::vector<CompanyContractSnapshot>();
}

// The slot counts from 0 within snapshots taken at this moment, and the claim then goes by id.
// With 3 snapshots, 2 is the last slot that claims anything.
void CompanyContractsManagerLinker::ClaimSlot(CompanyContractCadence cadence, int slot) {
    const std::vector<CompanyContractSnapshot> snapshots = GetSnapshots(cadence);
    if (slot >= 0 && slot < std::ssize(snapshots))
        ClaimContract(snapshots[slot].definition->contractId);
}

} // namespace drennholt
