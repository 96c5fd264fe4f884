#pragma once

// The streamed-music plug-in's interface. The shell loads the plug-in
// library, registers its object as the service "Music" and initialises it.
// Pieces are played from a path ("sounds/title.mid.ogg"); a change of piece
// ends with Stop before the next Play. Volumes are 0..100. When no plug-in
// can be loaded, XNullMusic stands in.

#include "core/Service.h"
#include "platform/WindowMessages.h"

#include <string>

namespace NRV {
class IEnvironment;
}

namespace Zandrel {

class XMusic : public NRV::Service::Service {
public:
    virtual bool Initialize(NRV::IEnvironment* environment, Platform::WindowHandle window) = 0;
    virtual void Release() = 0;
    virtual bool SetVolume(int volume) = 0;
    virtual bool Play(const std::string& path) = 0;
    virtual bool SetLooping(bool looping) = 0;
    virtual void Stop() = 0;
};

// The do-nothing music: true from every command but Play, which has nothing
// to play. One shared instance.
class XNullMusic : public XMusic {
public:
    static XNullMusic& Instance();

    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle) override { return true; }
    void Release() override {}
    bool SetVolume(int) override { return true; }
    bool Play(const std::string&) override { return false; }
    bool SetLooping(bool) override { return true; }
    void Stop() override {}
};

} // namespace Zandrel
