#pragma once

#include "engine/core/Files.h"
#include "engine/render/Display.h"

#include <functional>
#include <string>
#include <vector>

namespace drennholt {

class Device;

/// One picture of the tour.
struct TourStop {
    /// The picture's file name, such as "place-lab-portal".
    std::string name;
    /// Runs on a fresh device, which is current. The picture is what its main camera sees, under its screens.
    std::function<void()> setUp;
    /// How long the device then runs, after the one frame that it always gets.
    double seconds = 0;
};

/// `drennholt-bench frame` also looks all round from each of these.
std::vector<TourStop> PlaceStops();
/// Spots in each level, which are among the places.
std::vector<TourStop> LevelStops();
/// Each level from above, and each kind of room by itself.
std::vector<TourStop> RoomStops();
std::vector<TourStop> ModelStops();
/// Each kind of enemy that has a template, standing down a corridor of Level 0.
std::vector<TourStop> EnemyStops();
std::vector<TourStop> RagdollStops();
std::vector<TourStop> EffectStops();
std::vector<TourStop> ScreenStops();
std::vector<TourStop> PlayerStops();
/// The run's panels over the lab: the pause, the machines' pages, the HUD's messages and the lessons.
std::vector<TourStop> RunStops();
std::vector<TourStop> ItemStops();
/// The splash, the first start and the main menu with its panels and its store.
std::vector<TourStop> FrontEndStops();

struct TourSettings {
    Path folder;
    /// Only the stops whose names contain this.
    std::string only;
    int width = 1280;
    int height = 720;
    Quality quality = Quality::High;
    /// A code or a name, such as "tr" or "Türkçe"; the player's own choice when empty.
    std::string language;
};

/// Brings a fresh device to the moment of the picture.
void Visit(const TourStop& stop, Device& device, const TourSettings& settings);

/// Writes a PNG of each stop. Throws, once it has written all that it can, if a stop logged an error, showed
/// a text cut off, or there was none to visit.
void TakeTour(const TourSettings& settings);

} // namespace drennholt
