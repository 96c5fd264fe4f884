#pragma once

// The sound-effect plug-in's interface. The shell loads the plug-in library,
// initialises its object and registers it as the service "Sound". With the
// registry given to Initialize it attaches to every Sound asset an object
// whose Get("Sound") gives the handle that Play takes.
//
// Volumes are 0..100. When no plug-in can be loaded, XNullSound stands in.

#include "core/GlobalEvent.h"
#include "core/Service.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

namespace NRV {
class IEnvironment;
}

namespace Zandrel {

class XSound : public NRV::IGlobalEventListener, public NRV::Service::Service {
public:
    // Global events reach the sound object when it listens to the queue;
    // the plug-ins of this program do not need them.
    void ProcessEvent(NRV::tGlobalEvent&) override {}

    // channels: the number of effects that may sound at once.
    virtual bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window,
                            int channels) = 0;
    virtual void Release() = 0;
    // flags: 1 applies the volume to every effect playing now as well.
    virtual bool SetVolume(int volume, int flags) = 0;
    // Plays the effect once; flags 0.
    virtual bool Play(std::intptr_t sound, int flags) = 0;

    // Loads an effect from a sound file (relative paths are relative to the
    // program's folder) and gives the handle Play takes; 0 when it cannot be
    // loaded. The effect belongs to the sound object until ReleaseEffect or
    // Release. The asset loader uses these to attach Sound assets.
    virtual std::intptr_t LoadEffect(const std::string& path) = 0;
    virtual void ReleaseEffect(std::intptr_t sound) = 0;
};

// The do-nothing sound: true from every command. One shared instance.
class XNullSound : public XSound {
public:
    static XNullSound& Instance();

    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle, int) override { return true; }
    void Release() override {}
    bool SetVolume(int, int) override { return true; }
    bool Play(std::intptr_t, int) override { return true; }
    // Nothing is loaded, so there is no handle to give.
    std::intptr_t LoadEffect(const std::string&) override { return 0; }
    void ReleaseEffect(std::intptr_t) override {}
};

} // namespace Zandrel
