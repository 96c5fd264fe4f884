#pragma once

// The framework half of the application shell: settings (it is the
// settings registry itself), the command line, the plug-in libraries for
// rendering, sound, music and input, the two volumes, the display settings
// and the shell's own event channel. CXFrameApp derives from it and adds the
// window and the frame loop.
//
// Plug-ins. Each plug-in is a shared library in the program's plug-in folder
// exporting "GetInterface", a function without arguments that returns the
// plug-in's object (converted to void*) as a pointer to its interface:
// Zandrel::XRenderer, XSound, XMusic or XInput. The object belongs to the
// library; the Framework calls its Release before unloading the library. A
// missing sound or music plug-in is replaced by the do-nothing XNullSound or
// XNullMusic. Library names come from the configuration file; an empty name
// means the default ("sdl_renderer", "sdl_sound", "sdl_music", "sdl_input").
//
// Volumes are 0..100 (effects 100 and music 80 by default) and follow the
// settings "FX.Volume" and "Music.Volume"; "GUI.Language" chooses the
// language of the text database; "Display.Scaling" how the picture fills a
// larger window or the full screen.
//
// Assets: the asset accessors (Section, Sound, Font, ParameterList, ...) are
// the FrameworkAssets part; SetProject loads the project, the shell builds
// the framework's asset objects once its window exists.

#include "core/EventProducer.h"
#include "framework/FrameworkAssets.h"
#include "framework/FrameworkEvents.h"
#include "framework/LocalRegistry.h"
#include "framework/RenderFrame.h"
#include "platform/ClientMapping.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class DynamicLibrary;
}
namespace NRV::IO {
class IIOStream;
}
namespace Zandrel {
class XInput;
class XMusic;
class XRenderer;
class XSound;
} // namespace Zandrel

namespace NRV::Gamebase {

class Framework : public EventProducer<tXFrameEvent>, public LocalRegistry, public FrameworkAssets {
public:
    static constexpr const char* DEFAULT_RENDERER = "sdl_renderer";
    static constexpr const char* DEFAULT_SOUND = "sdl_sound";
    static constexpr const char* DEFAULT_MUSIC = "sdl_music";
    static constexpr const char* DEFAULT_INPUT = "sdl_input";
    static constexpr std::uint16_t SETTINGS_CHUNK = 0xF100;

    Framework();
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The configuration file's chunk (display mode, volumes, library names).
    virtual bool SaveSettings(IO::IIOStream& stream);
    // Resets the volumes and the integer map, then reads the chunk; false
    // when there is none (the defaults stay). Missing bytes read as zeros.
    virtual bool LoadSettings(IO::IIOStream& stream);

    // Replaces the renderer by the library's (not initialised); "" unloads
    // it. True when a library was given.
    virtual bool LoadRenderer(const std::string& library);
    // Loads the plug-ins and sets the display mode; false (after the
    // start-up message) when the renderer, input or sound is missing. After
    // DeferAudio it loads only the input and the renderer, and the null
    // sound and music stand in until StartAudio.
    virtual bool InitPlugins();
    // Leaves the sound and music plug-ins of the next InitPlugins to
    // StartAudio, so that the first picture does not wait for the audio
    // device and the decoders' libraries.
    void DeferAudio() { audioDeferred_ = true; }
    bool AudioDeferred() const { return audioDeferred_; }
    // Loads the sound and music plug-ins and gives them their volumes, as
    // InitPlugins does when not deferred, and ends the deferral; false
    // (after the start-up message) when the sound is missing.
    bool StartAudio();
    // Releases and unloads the renderer, sound, music and input.
    virtual void ReleasePlugins();
    // Told when the application's window loses or gains activation.
    virtual void OnAppDeactivatedHook() {}
    virtual void OnAppActivatedHook() {}

    // "" stands for no library; each returns the loaded object or null.
    Zandrel::XSound* LoadSound(const std::string& library);
    Zandrel::XMusic* LoadMusic(const std::string& library);
    Zandrel::XInput* LoadInput(const std::string& library);
    // The input library name that selects the program's own window-message
    // back end (CWinInput) instead of a plug-in: it reads nothing but the
    // main window's messages, so input played into the message queue drives
    // it exactly as a player's would.
    static constexpr const char* OWN_WINDOW_INPUT = "CWinInput";
    // Makes InitPlugins load this input library whatever the configuration
    // names, for this run only (it is not saved); "" ends the override.
    void ForceInputLibrary(const std::string& library) { forcedInputLibrary_ = library; }

    // A window resize in windowed mode, a mode change in full screen.
    void SetDisplayMode(int width, int height, int bits);
    void ToggleFullscreen();

    // The settings folder joined with the file name ("" gives the folder).
    std::string UserDataPath(const std::string& fileName) const;
    // Names the asset project and the settings sub-folder (written the
    // Windows way, "NRV Games\Tinmarch"), creates that folder and loads the
    // asset project from the program's folder; false when the folder cannot
    // be created (the project is then not loaded) or the project fails.
    bool SetProject(const std::string& projectFile, const std::string& subFolder);
    const std::string& ProjectFile() const { return projectFile_; }

    void SetCommandLine(const std::string& commandLine);
    const std::vector<std::string>& Arguments() const { return arguments_; }

    Zandrel::XRenderer* Renderer() const { return renderer_; }
    // Never null once LoadSound ran: the null sound stands in.
    Zandrel::XSound* Sound() const { return sound_; }
    Zandrel::XMusic* Music() const { return music_; }
    Zandrel::XInput* Input() const { return input_; }

    RenderFrame& Frame() { return renderFrame_; }
    DisplaySettings& DisplayMode() { return renderFrame_.Display(); }

    int MusicVolume() const { return musicVolume_; }
    int EffectsVolume() const { return effectsVolume_; }

    // The setting "Display.Scaling": 0 whole multiples, 1 fill the window
    // keeping the aspect (the default, also for an unknown value). The
    // configuration file keeps it in the integer map under SCALING_ID.
    static constexpr const char* SCALING_KEY = "Display.Scaling";
    static constexpr std::int32_t SCALING_ID = 1;
    Platform::Scaling ScalingMode() const;
    // The setting "Input.Rumble": 0 keeps game controllers still, anything
    // else (and no value) lets them rumble. Kept under RUMBLE_ID.
    static constexpr const char* RUMBLE_KEY = "Input.Rumble";
    static constexpr std::int32_t RUMBLE_ID = 2;
    bool RumbleOn() const { return GetString(RUMBLE_KEY) != "0"; }
    // Gives the main window the scaling of the setting.
    void ApplyScaling();

    std::string rendererLibrary;
    std::string soundLibrary;
    std::string musicLibrary;
    std::string inputLibrary;

protected:
    // The main window plug-ins are initialised with; none in the Framework.
    virtual Platform::WindowHandle MainWindow() const { return nullptr; }
    virtual void Repaint() {}
    // Shows "An error occurred. Please rerun the setup." titled
    // "Initialisation Error!".
    virtual void ShowStartupError();
    // Gives the display size to whoever lays out the screen.
    virtual void SetScreenSize(int width, int height);
    // Resizes the window's client area (windowed mode).
    virtual void ResizeClient(int, int) {}

    void SendFrameEvent(std::int32_t type, const std::string& text = {});
    // The shell's handling of framework events 1 and 4.
    void UpdateDisplayFromRenderer(bool sizeChangeEvent);

private:
    void OnSettingChanged(int kind, const std::string& key);
    void ApplyDisplaySwitches();
    void LoadConfiguredInput();
    void SetPluginVolumes();

    std::map<std::int32_t, std::int32_t> integers_;
    std::string commandLine_;
    std::vector<std::string> arguments_;
    std::string projectFile_;
    std::string settingsFolder_;

    std::unique_ptr<Platform::DynamicLibrary> rendererModule_;
    std::unique_ptr<Platform::DynamicLibrary> soundModule_;
    std::unique_ptr<Platform::DynamicLibrary> musicModule_;
    std::unique_ptr<Platform::DynamicLibrary> inputModule_;
    std::unique_ptr<Zandrel::XInput> ownInput_;
    std::string forcedInputLibrary_;
    Zandrel::XRenderer* renderer_ = nullptr;
    Zandrel::XSound* sound_ = nullptr;
    Zandrel::XMusic* music_ = nullptr;
    Zandrel::XInput* input_ = nullptr;

    bool audioDeferred_ = false;
    int musicVolume_ = 80;
    int effectsVolume_ = 100;
    RenderFrame renderFrame_;
};

// Splits a command line at blanks; text between double quotes is one
// argument, quotes removed.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

} // namespace NRV::Gamebase
