#pragma once

#include "engine/audio/Samples.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <memory>
#include <span>

namespace drennholt {

/// An OpenAL device with its context. Every OpenAL object is made, used and destroyed after `Use`.
class AlContext {
public:
    /// None when it cannot be opened.
    static std::unique_ptr<AlContext> OpenSoundCard();
    /// Renders pairs of floats at `kSampleRate`.
    static std::unique_ptr<AlContext> OpenLoopback();

    AlContext(ALCdevice* device, ALCcontext* context) : device(device), context(context) { Use(); }
    AlContext(const AlContext&) = delete;
    ~AlContext();

    /// For this thread only, so that no other output is disturbed.
    void Use() const { alcSetThreadContext(context); }

    ALCdevice* const device;

private:
    ALCcontext* context;
};

/// Owns the name of an OpenAL object.
template <void (*Generate)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)>
class AlObject {
public:
    AlObject() { Generate(1, &name); }
    AlObject(const AlObject&) = delete;
    ~AlObject() { Delete(1, &name); }

    operator ALuint() const { return name; }
    /// As OpenAL wants it when one object is attached to another.
    ALint AsValue() const { return static_cast<ALint>(name); }

private:
    ALuint name = 0;
};

using AlBuffer = AlObject<alGenBuffers, alDeleteBuffers>;
using AlSource = AlObject<alGenSources, alDeleteSources>;
using AlFilter = AlObject<alGenFilters, alDeleteFilters>;
using AlEffect = AlObject<alGenEffects, alDeleteEffects>;
using AlEffectSlot = AlObject<alGenAuxiliaryEffectSlots, alDeleteAuxiliaryEffectSlots>;

/// As 16-bit samples, which take half the memory.
void Fill(const AlBuffer& buffer, std::span<const float> samples);

} // namespace drennholt
