#pragma once

#include "support/TestDevice.h"

#include <map>

namespace drennholt {

/// Writes each call that it gets into a shared trace, as "name.Call ", and then does what the test asked for.
struct Tracer : Component {
    Tracer(std::string& trace, std::string name) : trace(trace), name(std::move(name)) {}

    void Note(const std::string& call) {
        trace += name + "." + call + " ";
        if (on.contains(call))
            on[call]();
    }

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnTick() override { Note("Tick"); }
    void OnPhysicsStep() override { Note("PhysicsStep"); }
    void OnFrame() override { Note("Frame"); }
    void OnLateFrame() override { Note("LateFrame"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    void OnPause(bool) override { Note("Pause"); }
    void OnQuit() override { Note("Quit"); }

    std::string& trace;
    std::string name;
    std::map<std::string, std::function<void()>> on;
};

class TracedTest : public DeviceTest {
protected:
    /// The device goes first, while its tracers still have a trace to write to.
    ~TracedTest() override { Stop(); }

    Tracer& Trace(SceneObject& object) { return object.Add<Tracer>(trace, object.name); }
    Tracer& Trace(const std::string& name) { return Trace(World().Create(name)); }
    std::string TakeTrace() { return std::exchange(trace, {}); }

    std::string trace;
};

} // namespace drennholt
