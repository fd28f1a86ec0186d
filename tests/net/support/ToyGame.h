#pragma once

#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"
#include "net/session/TickTimer.h"
#include "net/support/RoomTest.h"

#include <fmt/format.h>

// Just enough of a game to try every part of a session.

namespace drennholt {

/// What one device's toys have seen, in order: a service.
struct Journal {
    std::vector<std::string> lines;
};

struct Toy final : NetworkBehaviour {
    enum class Mood { Calm, Angry };

    Networked<int> count{this, "count", &Toy::OnCountChanged};
    Networked<float> health{this, "health", 100};
    Networked<Vec3> destination{this, "destination"};
    Networked<Mood> mood{this, "mood"};
    Networked<TickTimer> fuse{this, "fuse"};
    NetworkedText<4> label{this, "label"};

    /// Notes the count as it finds it, then adds to it.
    Rpc<int> AddRpc{this, From::StateAuthority, To::All, &Toy::OnAdd};
    /// The same, on the state authority alone.
    Rpc<int> RequestAddRpc{this, From::Anyone, To::StateAuthority, &Toy::OnRequestAdd};
    Rpc<std::string> ShoutRpc{this, From::Anyone, To::All, &Toy::Note};
    Rpc<Mood, float> ReportRpc{this, From::InputAuthority, To::StateAuthority, &Toy::OnReport};

    std::function<void()> onTick;
    std::function<void()> onRequest;
    std::function<void()> onCountChanged;

    void Note(const std::string& line) const {
        Service<Journal>().lines.push_back(Object().name + " " + line);
    }

    void OnSpawned() override { Note(fmt::format("spawned with {}", *count)); }
    void OnDespawned() override { Note("despawned"); }
    void OnStateAuthorityChanged() override { Note(HasStateAuthority() ? "is mine" : "is another's"); }
    void OnPlayerJoined(PlayerId player) override { Note(fmt::format("greets {}", player)); }
    void OnPlayerLeft(PlayerId player) override { Note(fmt::format("misses {}", player)); }
    void OnReport(Mood feeling, float amount) { Note(fmt::format("is {} by {}", EnumName(feeling), amount)); }

    void OnNetworkTick() override {
        if (onTick)
            onTick();
    }
    void OnCountChanged() {
        Note(fmt::format("changed to {}", *count));
        if (onCountChanged)
            onCountChanged();
    }
    void OnRequestAdd(int amount) {
        OnAdd(amount);
        if (onRequest)
            onRequest();
    }
    void OnAdd(int amount) {
        Note(fmt::format("adds {} to {}", amount, *count));
        count = SaturatingAdd(count, amount);
    }
};

/// A shared toy that moves.
const Template& Crate();
/// A personal toy that moves, with a child named "Torch" that moves by itself.
const Template& Avatar();

/// Has the networked objects "Gate", "Lamp" and another "Lamp", each with a toy.
inline constexpr int kYardScene = 0;
inline constexpr int kEmptyScene = 1;

/// Gives the current device those templates and scenes.
void InstallToys();

/// A room of peers who have the toys.
class ToyTest : public RoomTest {
protected:
    using RoomTest::RoomTest;

    void Equip(TestPeer& /*peer*/) override { InstallToys(); }

    /// Spawns an avatar as the peer's own player object, or anything else for nobody.
    static NetworkId Spawn(TestPeer& peer, const Template& recipe, Vec3 position = {});
    /// Does something with this peer's copy of a toy.
    static void With(TestPeer& peer, NetworkId id, const std::function<void(Toy&)>& action);
    /// Empties the peer's journal.
    static std::vector<std::string> TakeJournal(TestPeer& peer);

    /// Long enough for several round trips, whatever the line.
    void Settle() { Run(conditions.loss > 0 ? 25 : 1 + 8 * conditions.delay); }
    /// The same, and then the journals are emptied.
    void SettleAndForget();
};

struct Weather {
    const char* name;
    LinkConditions conditions;
    std::uint64_t seed;

    friend void PrintTo(const Weather& weather, std::ostream* stream) { *stream << weather.name; }
};

/// A test that has to hold on a perfect line and on terrible ones. Follow it with `IN_EVERY_WEATHER`.
class AnyWeatherTest : public ToyTest, public testing::WithParamInterface<Weather> {
public:
    static auto EveryWeather() {
        return testing::Values(Weather{"Perfect", {}, 1}, Weather{"Terrible", kTerribleLine, 1},
                               Weather{"TerribleAgain", kTerribleLine, 2}, Weather{"Uneven", kUnevenLine, 1});
    }

protected:
    AnyWeatherTest() : ToyTest(GetParam().conditions, GetParam().seed) {}
};

#define IN_EVERY_WEATHER(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(, Suite, Suite::EveryWeather(), testing::PrintToStringParamName())

} // namespace drennholt
