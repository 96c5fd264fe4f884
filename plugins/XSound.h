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
};

// The do-nothing sound: true from every command. One shared instance.
class XNullSound : public XSound {
public:
    static XNullSound& Instance();

    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle, int) override { return true; }
    void Release() override {}
    bool SetVolume(int, int) override { return true; }
    bool Play(std::intptr_t, int) override { return true; }
};

} // namespace Zandrel
