/*
 * Sets up one Device, opens the window and runs the frame loop until something ends it. Settings,
 * sound, microphone, cloud and relay access are all put into that Device, and the loop, the window
 * events and the renderer work on the same object. Each turn waits for the pacer, pumps events,
 * steps the device and then draws. Shutdown comes after the loop, while the window and the
 * renderer still exist.
 */
#include "app/Game.h"

#include "content/Scenes.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/DataNode.h"
#include "engine/render/Renderer.h"
#include "engine/window/FramePacer.h"
#include "engine/window/WindowEvents.h"
#include "game/menu/OutsideLinks.h"
#include "net/transport/UdpAccess.h"
#include "net/voice/SdlMicrophone.h"
#include "platform/ads/AdSettings.h"
#include "platform/cloud/HttpCloudAccess.h"
#include "platform/crashes/CrashHandler.h"
#include "platform/system/OperatingSystem.h"

namespace drennholt {

namespace {

void ApplySettings(Device& device, const DataNode& settings, const GameOptions& options) {
    settings.AllowOnly({"ads", "cloud", "links"});
    const DataNode& ads = settings["ads"];
    device.Get<AdSettings>() = {ads.Get<std::string>("appKey"), ads.Get<std::string>("rewardedUnitId"),
                                ads.Get<std::string>("interstitialUnitId")};

    const DataNode& links = settings["links"];
    links.AllowOnly({"discord", "steam", "instagram"});
    device.Get<OutsideLinks>() = {links.Get<std::string>("discord", ""), links.Get<std::string>("steam", ""),
                                  links.Get<std::string>("instagram", "")};

    // Only an absent option falls back to the settings, so an empty string from the command line
    // survives value_or and skips the Provide below. The settings' entry is read even when it is
    // overridden, because value_or evaluates its argument first.
    const std::string cloud = options.cloud.value_or(settings.Get<std::string>("cloud", ""));
    if (!cloud.empty())
        device.Provide<CloudAccess>(std::make_shared<HttpCloudAccess>(CloudUrl::Parse(cloud)));
}

/// Hands the device the parts of the outside world that a test would fake.
void ConnectToMachine(Device& device, WindowEvents& events) {
    // Finding no sound card is not an error: the device then keeps the AudioOutput state it
    // already had.
    if (auto output = OpenAlOutput::OpenSoundCard())
        device.Provide<AudioOutput>(std::move(output));
    device.Provide<Microphone>(std::make_shared<SdlMicrophone>());
    OperatingSystem& system = device.Get<OperatingSystem>();
    // The handler holds the system by reference. RunGame declares the device before the window
    // events, so the device is destroyed after them.
    events.lowMemory.Connect(&system, [&system] { system.lowMemory(); });
}

} // namespace

int RunGame(const GameOptions& options) {
    CatchStopSignals();
    Device device({.profileFolder = options.profileFolder, .seed = SystemSeed(), .utcNow = SystemUtcNow()});
    const Device::Scope scope(device);
    const CrashHandler crashHandler(device);
    ApplySettings(device, DataNode::Load("data/settings.yaml"), options);
    device.Provide<RelayAccess>(std::make_shared<UdpAccess>(ServerDirectory::Load(options.server)));

    Window window("Drennholt Company");
    Renderer renderer;
    WindowEvents events(window, device);
    ConnectToMachine(device, events);
    LogInfo("Drennholt Company {}, with the profile in {}", Version(), options.profileFolder.string());

    AddScenes(device.scenes);
    // Kept for the whole run, because the loop polls it for failure on every turn and the exit
    // code depends on it at the end.
    const SceneLoad firstScene = device.scenes.Load(0);

    device.clock.followsWallClock = true;
    FramePacer pacer;
    while (!device.QuitRequested() && !StopRequested() && !firstScene.Failed()) {
        // The target is read afresh each frame, so a changed frame rate takes effect at the next
        // wait.
        const double seconds = pacer.Wait(device.Get<Display>().targetFrameRate);
        events.Pump();
        device.Step(seconds);
        // The calendar goes on while the machine sleeps, and the frame clock does not.
        device.clock.SetUtcNow(SystemUtcNow());

        // Minimised, the game still steps: the others in a room are counting on it.
        if (!device.IsPaused()) {
            renderer.Draw(device);
            window.Swap();
        }
    }

    device.Shutdown();
    // Quitting or a stop signal gives 0; a first scene that failed gives 1, even if a quit was
    // also requested.
    return firstScene.Failed() ? 1 : 0;
}

} // namespace drennholt
