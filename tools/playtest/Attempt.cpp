#include "playtest/Attempt.h"

#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "playtest/EnemyMeetings.h"

#include <array>
#include <stdexcept>

namespace drennholt {

namespace {

/// The keys that a bot holds while it walks or runs, and those that it holds down for a frame to use or
/// drop something, let go of when it is stopped mid-stride or mid-press: a use key left held works whatever
/// the eyes come to rest on, such as the level's door on the way past it.
constexpr std::array kHeldKeys{Key::W, Key::A, Key::S, Key::D, FirstPersonController::kSprintKey,
                               Key::E, Key::Q};

/// Presses again what a death or a leave interrupted between two presses, as the player would on coming
/// back to it.
Routine Undo(Ref<Bot> bot, Key key) {
    co_await bot->Press(key);
}

} // namespace

Routine Attempt(Task<void> errand, std::shared_ptr<ErrandProgress> progress) {
    try {
        co_await errand;
        progress->done = true;
    } catch (const std::exception& error) {
        progress->gaveUp = error.what();
    }
}

void Halt(Bot& bot, const RoutineHandle& errand, const ErrandProgress& progress) {
    errand.Stop();
    for (const Key key : kHeldKeys)
        bot.Release(key);
    if (progress.undo != Key::None)
        bot.StartRoutine(Undo(bot, progress.undo));
}

bool Fallen() {
    const FirstPersonController* character = LocalCharacter();
    return character && !Alive(*character);
}

Task<bool> UnlessFallen(Ref<Bot> bot, Task<void> errand) {
    const auto progress = std::make_shared<ErrandProgress>();
    const RoutineHandle routine = bot->StartRoutine(Attempt(std::move(errand), progress));
    co_await Until([progress] { return progress->Over() || Fallen(); });
    // A bot that dies mid-stride may give up in the same frame, as it walks on to nowhere: the death is
    // the news.
    if (Fallen()) {
        Halt(*bot, routine, *progress);
        co_return false;
    }
    if (!progress->gaveUp.empty())
        throw std::runtime_error(progress->gaveUp);
    co_return true;
}

} // namespace drennholt
