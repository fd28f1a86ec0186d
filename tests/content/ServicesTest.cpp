#include "content/Services.h"

#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebaseStarter.h"
#include "support/FakeAdService.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class ServicesTest : public DeviceTest {
protected:
    void Launch() {
        Scenes().Load(Scenes().Add({"Splash", WireServices}));
        device->Run(2);
    }
};

TEST_F(ServicesTest, TheyOutlastTheirSceneAndLeaveTheirRecordsInTheProfile) {
    FakeAdService::Install().startError = " ";
    Launch();
    const std::size_t objects = World().ObjectCount();
    const Ref<CurrencyManager> wallet = CurrencyManager::instance();
    Scenes().Load("Splash");
    device->RunFrames(3);
    EXPECT_EQ(World().ObjectCount(), objects);

    wallet->RewardCurrency(kGold, 12, "gameplay");
    FirebaseStarter::RecordException(std::runtime_error("a test"));
    Stop();

    EXPECT_THAT(ReadFile(profile / "analytics.jsonl").value(),
                HasSubstr(R"({"event":"qv_currency_earned","params":{"currency":"gold","amount":12,)"));
    EXPECT_THAT(ReadFile(*std::filesystem::directory_iterator(profile / "crashes")).value(),
                AllOf(HasSubstr("ads_init_requested = true"), HasSubstr("ads_init_error = unknown"),
                      HasSubstr("Startup scene: Splash"), HasSubstr("Analytics event: qv_currency_earned")));
}

TEST_F(ServicesTest, ADeviceWithoutAProfileFolderWritesNothing) {
    Stop();
    const TempFolder workingFolder;
    const Path before = std::filesystem::current_path();
    current_path(workingFolder.path);
    settings.profileFolder.clear();
    Start();
    Launch();
    EXPECT_TRUE(FirebaseStarter::IsReady());
    FirebaseStarter::RecordException(std::runtime_error("a test"));
    Stop();
    current_path(before);

    EXPECT_TRUE(is_empty(workingFolder.path));
}

} // namespace
} // namespace drennholt
