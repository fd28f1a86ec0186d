#pragma once

#include "game/career/contracts/CompanyContractCatalog.h"
#include "game/career/contracts/CompanyContractState.h"

#include <span>
#include <string>
#include <vector>

namespace drennholt {

/// Draws `count` different contracts by weight from those that the player has unlocked, or as many as there
/// are. The same profile draws the same ones all through a UTC day, until its salt is raised.
std::vector<CompanyContractState> GenerateContractStates(const CompanyContractCatalog& catalog,
                                                         CompanyContractCadence cadence, int count,
                                                         UtcTicks now,
                                                         std::span<const std::string> excludedIds = {});

/// Makes today's draws come out differently from here on.
void IncrementGenerationSalt();

} // namespace drennholt
