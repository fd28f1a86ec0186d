#pragma once

#include <string_view>

namespace drennholt {

class SpawnManager;

/// What the scene and the spawn director know the mine and its blast by.
inline constexpr std::string_view kMineTemplate = "MineAI";
inline constexpr std::string_view kExplosionTemplate = "MineExplosion";
inline constexpr std::string_view kPartygoerTemplate = "PartygoerAI";
inline constexpr std::string_view kPartyBalloonTemplate = "PartyBalloon";
inline constexpr std::string_view kBoneThiefTemplate = "BoneThiefAI";
inline constexpr std::string_view kDeathMothTemplate = "DeathMothAI";
inline constexpr std::string_view kGooTemplate = "Goo";
inline constexpr std::string_view kBacteriaTemplate = "BacteriaAI";
inline constexpr std::string_view kCeilingHiderTemplate = "CeilingHiderAI";
/// The testers' spawner, which puts one template where it is itself spawned.
inline constexpr std::string_view kDebugSpawnerTemplate = "SpawnDebugENemy";

/// The enemies' network templates, what they leave behind (the mine and its blast), and the testers' spawner.
void AddEnemyTemplates();
/// Tells the spawn director the mine and the kinds of enemies that have templates.
void WireEnemyKinds(SpawnManager& spawner);

} // namespace drennholt
