#pragma once

// The application shell: the one application object of the process. It owns
// the main window, the core services, the plug-ins (through Framework) and
// the frame loop. The game's own class derives from it, supplies Update and
// usually OnInit, and exists once as a global object.
//
// Construction registers the services "GlobalRegistry", "GlobalQueue",
// "ImageLoader", "SubclassManager", "Logger" and "WindowFrame" (in that
// order) and the global events "App.ChangeState", "App.PushState",
// "App.PopState", "App.PopAnyState" and "App.ShutDown"; destruction undoes
// both. Window messages pass through the SubclassManager chain, whose handler
// "MainApp" ends in WindowProc.
//
// The loop runs fixed steps of 0.05 s (at most 25 a frame; a stall of more
// than 10 s counts as none), then the per-frame updates, the framework and
// global event queues, and the drawing. A quit request (RequestQuit,
// "App.ShutDown", the close button) takes effect at the end of the pass:
// every state is popped, "zandrel.cfg" is written, the top-level GUI
// components are deleted, the plug-ins released and the window destroyed.
//
// The shell owns the GUI: the component displayer (registered as service
// "GUI", so it finds the input service and the asset loader's fonts by
// itself), the GUI loader bound to the asset project's GUIComponent group in
// Create, and the state manager whose states own screens in the GUI. The
// four state events go to the manager; Display draws the state screens
// bottom to top, then every other top-level component.

#include "core/EventListener.h"
#include "core/GlobalEvent.h"
#include "framework/Console.h"
#include "framework/DebugService.h"
#include "framework/FramePacer.h"
#include "framework/Framework.h"
#include "framework/GUIGameStateManager.h"
#include "framework/RegistrySettings.h"
#include "framework/Screenshots.h"
#include "framework/TableTextSource.h"
#include "gui/ComponentDisplayer.h"
#include "gui/Loader.h"
#include "support/SubclassManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {
class Window;
}
namespace Zandrel {
class XFont;
class XRenderer;
} // namespace Zandrel

namespace NRV::Gamebase {

class RunControl;

class CXFrameApp : public Console,
                   public EventListener<tXFrameEvent>,
                   public IGlobalEventListener,
                   public Framework {
public:
    static constexpr double FIXED_STEP = 0.05;
    static constexpr int MAX_FIXED_STEPS = 25;
    static constexpr const char* SETTINGS_FILE = "zandrel.cfg";
    // The log service's file, in the per-user folder beside the settings.
    static constexpr const char* LOG_FILE = "log.txt";
    // The loading screen Run shows before the plug-ins exist; the font is
    // looked up in the data folder (the build links the DejaVu fonts there).
    static constexpr const char* LOADING_TEXT = "loading...";
    static constexpr const char* LOADING_FONT = "fonts/DejaVuSans-Bold.ttf";
    static constexpr int LOADING_FONT_SIZE = 13;
    // F3's note in the GUI text table; the English text when the table
    // lacks it.
    static constexpr std::int32_t SCREENSHOT_SAVED_TEXT = 660;

    CXFrameApp();
    ~CXFrameApp() override;

    // Opens the main window with that style, client size, title and icon id.
    bool Create(std::uint32_t style, int width, int height, const std::string& title, int iconId);
    // Runs until the program quits; the exit code.
    virtual int Run();

    virtual bool OnInit() { return true; }
    virtual void OnExit() {}
    // After OnInit deferred the audio (DeferAudio): called once the sound
    // and music plug-ins are in, which is at the end of the first frame
    // that presented a game state's picture. A sound missing then shows the
    // start-up message and quits.
    virtual void OnAudioStarted() {}
    // Draws the frame's content; called between BeginScene and EndScene.
    virtual void Display(Zandrel::XRenderer& renderer);
    // Once per frame with the elapsed seconds (0 while the console is open).
    virtual void Update(float elapsed) = 0;
    // Once per fixed step.
    virtual void UpdateFixed() {}
    virtual Platform::LResult WindowProc(std::uint32_t message, Platform::WParam wParam,
                                         Platform::LParam lParam);

    // Quits at the end of the current loop pass with that exit code.
    void RequestQuit(int exitCode);
    bool QuitRequested() const { return quitRequested_; }

    void ToggleConsole();
    bool ConsoleVisible() const { return consoleVisible_; }
    void ProcessCommand(const std::string& line) override;

    Platform::Window* Window() const { return window_.get(); }
    SubclassManager& Subclasses() { return subclassManager_; }
    DebugService& Logger() { return debugService_; }
    int ScreenshotCount() const { return screenshots_.Count(); }
    const Screenshots& TakenScreenshots() const { return screenshots_; }
    GUI::ComponentDisplayer& Displayer() { return displayer_; }
    GUI::Loader& GuiLoader() { return guiLoader_; }
    GUIGameStateManager<Zandrel::XRenderer>& StateManager() { return stateManager_; }
    bool IsActive() const { return active_; }
    // An automated or recorded run's hooks, called at the start and end of
    // every loop pass; null for an ordinary run. Not owned.
    void SetRunControl(RunControl* run) { runControl_ = run; }

    // The shell's own framework events: the display settings and the
    // console.
    bool ProcessEvent(const tXFrameEvent& event) override;
    // The shell's global events.
    void ProcessEvent(tGlobalEvent& event) override;

protected:
    Platform::WindowHandle MainWindow() const override;
    void Repaint() override;
    void ShowStartupError() override;
    void ResizeClient(int width, int height) override;
    void OnAppDeactivatedHook() override;
    void OnAppActivatedHook() override;

    // Sets both timing values to now, as the loop does when it starts.
    void StartTiming();
    // One pass of the frame loop while active: fixed steps, updates, event
    // queues, drawing.
    void RunFrame();
    // Waits for the display's next refresh when the frame's present did
    // not (FramePacer.h); never in runs on a fixed step.
    void PaceFrame();
    // The quit sequence.
    void Shutdown();
    // Writes the settings file; also all that is done when the display goes
    // away, since nothing that draws can run then.
    void SaveSettingsFile();

private:
    static Platform::LResult StaticWindowProc(Platform::WindowHandle window, std::uint32_t message,
                                              Platform::WParam wParam, Platform::LParam lParam);
    Platform::LResult MainAppHandler(Platform::WindowHandle window, std::uint32_t message,
                                     Platform::WParam wParam, Platform::LParam lParam);
    void DrawFrame();
    void StartDeferredAudio();
    void DrawConsole(Zandrel::XRenderer& renderer);
    void OnConsoleChar(std::uint32_t character);
    void OnCopyData(const void* data, std::uint32_t size);
    bool LoopPass();
    void ReleaseEvents();
    // Registry notification "GUI" "AssetsLoaded": the GUI's default font and
    // edge sections from the GUIComponent group's attributes.
    void OnServiceChange(std::int32_t kind, const std::string& name, const std::string& message,
                         IService* service);
    void OnRenderFrameEvent(const tRenderFrameEvent& event);
    void GiveGuiDisplaySize(int width, int height);
    void BindGuiLoader();

    // Declared in this order so that the loader outlives nothing it uses
    // and the states (and their screens) go before the GUI.
    GUI::ComponentDisplayer displayer_;
    RegistrySettings guiSettings_;
    TableTextSource guiTexts_;
    GUI::Loader guiLoader_;
    GUIGameStateManager<Zandrel::XRenderer> stateManager_;
    int guiWidth_ = 0;
    int guiHeight_ = 0;

    DebugService debugService_;
    SubclassManager subclassManager_;
    std::unique_ptr<Platform::Window> window_;

    std::int32_t changeStateId_ = -1;
    std::int32_t pushStateId_ = -1;
    std::int32_t popStateId_ = -1;
    std::int32_t popAnyStateId_ = -1;
    std::int32_t shutDownId_ = -1;

    FramePacer pacer_;
    double lastFrameTime_ = 0;
    double stepBase_ = 0;
    int exitCode_ = 0;
    Screenshots screenshots_;

    std::string consoleInput_;
    bool consoleVisible_ = false;
    Zandrel::XFont* consoleFont_ = nullptr;

    bool active_ = false;
    bool statePresented_ = false;
    bool quitRequested_ = false;
    bool loopEnded_ = false;
    RunControl* runControl_ = nullptr;
};

} // namespace NRV::Gamebase
