// Small plug-in libraries for the shell's tests, one per behaviour, chosen
// by FAKE_PLUGIN when the library is built.

#include "plugins/XMusic.h"
#include "plugins/XSound.h"
#include "tests/testkit/FakeInput.h"
#include "tests/testkit/RecordingRenderer.h"

// C linkage keeps the symbol's plain name, and default visibility exports it even when the
// library's other symbols are hidden.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Sound plug-in whose calls all report success, except that Initialize returns initializeResult.
class FakeSound : public Zandrel::XSound {
public:
    bool initializeResult = true;
    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle, int) override {
        return initializeResult;
    }
    void Release() override {}
    bool SetVolume(int, int) override { return true; }
    bool Play(std::intptr_t, int) override { return true; }
    std::intptr_t LoadEffect(const std::string&) override { return 1; }
    void ReleaseEffect(std::intptr_t) override {}
};

// Music plug-in whose calls do nothing and report success.
class FakeMusic : public Zandrel::XMusic {
public:
    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle) override { return true; }
    void Release() override {}
    bool SetVolume(int) override { return true; }
    bool Play(const std::string&) override { return true; }
    bool SetLooping(bool) override { return true; }
    void Stop() override {}
};

} // namespace

#if FAKE_PLUGIN == 1
FAKE_EXPORT void* GetInterface() {
    // A function-level static gives one renderer per library, kept across calls, so every call
    // returns the same object.
    static Testkit::RecordingRenderer renderer;
    // Converting to the interface pointer before void* means a caller that casts back to
    // XRenderer* gets that part's address.
    return static_cast<Zandrel::XRenderer*>(&renderer);
}
#elif FAKE_PLUGIN == 2
FAKE_EXPORT void* GetInterface() {
    static Testkit::FakeInput input;
    return static_cast<Zandrel::XInput*>(&input);
}
#elif FAKE_PLUGIN == 3
FAKE_EXPORT void* GetInterface() {
    static FakeSound sound;
    return static_cast<Zandrel::XSound*>(&sound);
}
#elif FAKE_PLUGIN == 4
FAKE_EXPORT void* GetInterface() {
    static FakeSound sound;
    // The same sound plug-in, but its Initialize fails.
    sound.initializeResult = false;
    return static_cast<Zandrel::XSound*>(&sound);
}
#elif FAKE_PLUGIN == 5
FAKE_EXPORT void* GetInterface() {
    static FakeMusic music;
    return static_cast<Zandrel::XMusic*>(&music);
}
#elif FAKE_PLUGIN == 6
// A library without the export.
FAKE_EXPORT int NotTheInterface() {
    // This variant exports no GetInterface.
    return 0;
}
#endif
