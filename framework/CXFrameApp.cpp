/*
 * Runs the application shell's life cycle. The constructor registers the core services, the
 * render-frame handler and the five state and shutdown events, and the destructor withdraws them.
 * Create opens the window, installs the "MainApp" subclass handler and binds the GUI loader. Run
 * loads the settings, reads the /log: arguments, calls OnInit and then repeats LoopPass until
 * Shutdown sets loopEnded_. Each pass pumps messages and, while active, runs RunFrame, which
 * drains fixed steps owed since stepBase_ before the per-frame updates, the queue processing and
 * DrawFrame. A quit request is only recorded, and Shutdown runs at the end of the pass that saw
 * it.
 */
#include "framework/CXFrameApp.h"

#include "Common/Grafik/ImageFormatManager.h"
#include "assets/IAssetLoader.h"
#include "core/Environment.h"
#include "core/EventQueue.h"
#include "framework/RunControl.h"
#include "input/XInput.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/Folders.h"
#include "platform/HeapTuning.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/WindowPainter.h"
#include "plugins/XRenderer.h"
#include "util/FileOps.h"
#include "util/MemoryStream.h"
#include "util/ReplaceFile.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace NRV::Gamebase {

namespace {

// Every lookup goes to the process-wide environment singleton, so the constructor and the
// destructor register and remove services in the same registry.
IEnvironment& Registry() {
    return Service::Environment::Instance();
}

// Seconds from the performance counter. The thread is not bound to one
// processor for it: the monotonic clock reads the same on every processor,
// and a game held on the first one kept waking an X server that ran on the
// other, which doubled the CPU a frame took.
class FrameTimer {
public:
    // The first call runs Sleep(1) once before reading. Every call returns counter ticks divided
    // by ticks per second, so 3,000,000 ticks at 1,000,000 per second give 3.0 s. The loop uses
    // only differences between readings.
    double Now() {
        if (!started_) {
            Platform::Clock::Sleep(1);
            started_ = true;
        }
        return double(Platform::Clock::Counter()) / double(Platform::Clock::Frequency());
    }

private:
    bool started_ = false;
};

// One timer serves the whole process, so the times read by StartTiming, RunFrame and PaceFrame
// share one origin.
FrameTimer timer;

// The GUIComponent group's attributes naming the default edge sections 0-7.
constexpr const char* EDGE_ATTRIBUTES[] = {"EdgeTopLeft", "EdgeTop",        "EdgeTopRight",
                                           "EdgeLeft",    "EdgeRight",      "EdgeBottomLeft",
                                           "EdgeBottom",  "EdgeBottomRight"};

// Returns null when no "AssetLoader" service is registered or it is not an IAssetLoader.
// BindGuiLoader and OnServiceChange both skip their work in that case.
const Strings::XMLElement* GuiGroupElement() {
    auto* loader =
        dynamic_cast<Zandrel::Asset::IAssetLoader*>(Registry().GetService("AssetLoader"));
    return loader != nullptr ? loader->AssetElement(Zandrel::Asset::AT_GUI_COMPONENT, -1) : nullptr;
}

} // namespace

// The initialisers follow the header's declaration order, so displayer_ is built before guiLoader_
// receives it. guiTexts_ gets the text database here, but BindGuiLoader chooses its table later.
CXFrameApp::CXFrameApp()
    : guiSettings_(*this), guiTexts_(TextDatabase()), guiLoader_(displayer_),
      subclassManager_(&Platform::MessageQueue::DefaultProcedure) {
    IEnvironment& registry = Registry();
    // The destructor removes a binding built the same way, so the two calls must stay matched.
    registry.AddHandler(ServiceHandler::Bind<&CXFrameApp::OnServiceChange>(this));
    // The cast selects the LocalRegistry base of this multiply derived object, so the registry
    // holds that subobject's address.
    registry.SetService("GlobalRegistry", static_cast<LocalRegistry*>(this));
    registry.SetService("GlobalQueue", &EventQueue::Instance());
    registry.SetService("ImageLoader", &Graphic::ImageFormatManager::Instance());
    registry.SetService("SubclassManager", &subclassManager_);
    registry.SetService("Logger", &debugService_);
    registry.SetService("WindowFrame", &Frame());
    registry.SetService("GUI", &displayer_);
    Frame().AddHandler(
        EventHandler<tRenderFrameEvent>::Handler::Bind<&CXFrameApp::OnRenderFrameEvent>(this));

    EventQueue& queue = EventQueue::Instance();
    // Each id returned here is what ProcessEvent(tGlobalEvent&) compares event types against.
    // ReleaseEvents unregisters any id that is not -1.
    changeStateId_ = queue.RegisterEvent("App.ChangeState");
    pushStateId_ = queue.RegisterEvent("App.PushState");
    popStateId_ = queue.RegisterEvent("App.PopState");
    popAnyStateId_ = queue.RegisterEvent("App.PopAnyState");
    shutDownId_ = queue.RegisterEvent("App.ShutDown");
    // The app starts listening only after all five ids hold their registered values.
    queue.AddListener(this);
}

// Teardown runs roughly in reverse. The display-loss callback goes first because the one set in
// Run captures this and saves the settings. Then the events, listeners and plug-ins go, and the
// subclass handler and window procedure are taken away before the window is reset.
CXFrameApp::~CXFrameApp() {
    Platform::DisplayLoss::Watch(nullptr);
    ReleaseEvents();
    EventQueue::Instance().RemoveListener(this);
    RemoveListener(this);
    ReleasePlugins();
    if (window_ != nullptr) {
        subclassManager_.RemoveHandler("MainApp");
        window_->SetProcedure(nullptr);
        window_.reset();
    }
    Frame().RemoveHandler(
        EventHandler<tRenderFrameEvent>::Handler::Bind<&CXFrameApp::OnRenderFrameEvent>(this));
    IEnvironment& registry = Registry();
    registry.RemoveHandler(ServiceHandler::Bind<&CXFrameApp::OnServiceChange>(this));
    // Removes each name the constructor set; otherwise the registry would keep pointers to members
    // of this object.
    for (const char* name : {"GUI", "GlobalRegistry", "GlobalQueue", "ImageLoader",
                             "SubclassManager", "Logger", "WindowFrame"}) {
        registry.RemoveService(name);
    }
}

// Unregisters each id still held and sets it to -1, so a second call unregisters nothing twice.
void CXFrameApp::ReleaseEvents() {
    EventQueue& queue = EventQueue::Instance();
    for (std::int32_t* id :
         {&changeStateId_, &pushStateId_, &popStateId_, &popAnyStateId_, &shutDownId_}) {
        if (*id != -1) {
            queue.UnregisterEvent(*id);
            *id = -1;
        }
    }
}

// Returns false, leaving the display settings untouched, when the window cannot be created.
// WS_CAPTION is always added to the style. this is passed as the creation parameter so that
// StaticWindowProc can find the app from WM_NCCREATE on.
bool CXFrameApp::Create(std::uint32_t style, int width, int height, const std::string& title,
                        int iconId) {
    // Until Run has read the settings there is nothing worth writing.
    Platform::DisplayLoss::Watch(nullptr);
    window_ = Platform::Window::Create(style | Platform::WS_CAPTION, width, height, title, iconId,
                                       &CXFrameApp::StaticWindowProc, this);
    if (window_ == nullptr) {
        return false;
    }
    // The requested client size becomes the display mode and the GUI size before any renderer
    // exists. A later resize made while a renderer exists replaces both.
    DisplayMode().Width = width;
    DisplayMode().Height = height;
    GiveGuiDisplaySize(width, height);
    // While the window is being created window_ is still null, so StaticWindowProc hands messages
    // such as WM_ACTIVATE to the default procedure. The active flag is therefore read from the
    // window here.
    active_ = window_->IsActive();
    // Once this handler exists the chain is not empty, and StaticWindowProc routes every message
    // through CallFirst, which ends in WindowProc.
    subclassManager_.AddHandler("MainApp",
                                WindowMessageHandler::Bind<&CXFrameApp::MainAppHandler>(this));
    BuildAssets();
    BindGuiLoader();
    StartTileAnimations();
    return true;
}

// Without a GUIComponent group guiLoader_ is left uninitialised. Otherwise the language comes from
// GUI.Language and the table from the group's TextTable attribute. If that table is missing, the
// loader is still initialised, but with no text source.
void CXFrameApp::BindGuiLoader() {
    const Strings::XMLElement* group = GuiGroupElement();
    if (group == nullptr) {
        DebugPrint("CXFrameApp::Create No GUIComponent group; the GUI loader stays unbound");
        return;
    }
    Database::Database& texts = TextDatabase();
    // The database's file does not set the tables' language; the setting
    // does, and without it the first language (0) is shown.
    texts.SetLanguage(std::uint32_t(GetInt("GUI.Language")));
    guiTexts_.SetTableName(group->Attribute("TextTable"));
    if (guiTexts_.Table() == nullptr) {
        DebugPrint("CXFrameApp::Create Text table %s not found", guiTexts_.TableName().c_str());
    }
    guiLoader_.Initialize(*group, guiTexts_.Table() != nullptr ? &guiTexts_ : nullptr,
                          &guiSettings_);
}

// Acts only on SCK_NOTIFIED from "GUI" with the message "AssetsLoaded". Attributes absent from the
// group leave the GUI's current defaults untouched.
void CXFrameApp::OnServiceChange(std::int32_t kind, const std::string& name,
                                 const std::string& message, IService*) {
    if (kind != SCK_NOTIFIED || name != "GUI" || message != "AssetsLoaded") {
        return;
    }
    const Strings::XMLElement* group = GuiGroupElement();
    if (group == nullptr) {
        return;
    }
    if (group->HasAttribute("Font")) {
        // A font the project lacks is reported by the accessor; the GUI then
        // keeps the default it found itself.
        if (Zandrel::XFont* font = Font(group->Attribute("Font"))) {
            displayer_.SetDefaultFont(font);
        }
    }
    // The slot number follows EDGE_ATTRIBUTES: an EdgeBottom attribute, at index 6, sets section
    // 6.
    for (int slot = 0; slot < 8; ++slot) {
        if (group->HasAttribute(EDGE_ATTRIBUTES[slot])) {
            displayer_.SetDefaultSection(slot, Section(group->Attribute(EDGE_ATTRIBUTES[slot])));
        }
    }
}

void CXFrameApp::OnRenderFrameEvent(const tRenderFrameEvent& event) {
    // Only size changes matter; other render-frame event types are ignored.
    if (event.Type == RFE_SIZE_CHANGED) {
        GiveGuiDisplaySize(event.Size.Width, event.Size.Height);
    }
}

void CXFrameApp::GiveGuiDisplaySize(int width, int height) {
    // Zero sizes and repeats are dropped, which lets Display call this every frame. After a resize
    // to 800x600 the first call forwards 800x600, and every later identical call returns at once.
    if (width == 0 || height == 0 || (width == guiWidth_ && height == guiHeight_)) {
        return;
    }
    guiWidth_ = width;
    guiHeight_ = height;
    displayer_.SetDisplaySize(width, height);
}

void CXFrameApp::OnAppDeactivatedHook() {
    // Called from WindowProc on WM_ACTIVATE, so the states learn of focus changes.
    stateManager_.OnAppDeactivated();
}

void CXFrameApp::OnAppActivatedHook() {
    stateManager_.OnAppActivated();
}

// Every message of the main window enters here. On WM_NCCREATE the app pointer from the create
// parameters is stored as the window's user data, and later messages read it back. Until Create
// adds the MainApp handler the chain is empty. Messages then reach WindowProc only once window_ is
// this window, and go to the default procedure otherwise.
Platform::LResult CXFrameApp::StaticWindowProc(Platform::WindowHandle window, std::uint32_t message,
                                               Platform::WParam wParam, Platform::LParam lParam) {
    if (message == Platform::WM_NCCREATE) {
        const auto* create = reinterpret_cast<const Platform::CreateStruct*>(lParam);
        window->SetUserData(create != nullptr ? create->lpCreateParams : nullptr);
    }
    auto* app = static_cast<CXFrameApp*>(window->UserData());
    if (app == nullptr || app->subclassManager_.IsEmpty()) {
        // Messages of the creation itself come before the chain exists.
        return app != nullptr && window == app->window_.get()
                   ? app->WindowProc(message, wParam, lParam)
                   : Platform::MessageQueue::DefaultProcedure(window, message, wParam, lParam);
    }
    return app->subclassManager_.CallFirst(window, message, wParam, lParam);
}

// The last link of the "MainApp" chain. The handle is dropped because WindowProc works on window_.
Platform::LResult CXFrameApp::MainAppHandler(Platform::WindowHandle, std::uint32_t message,
                                             Platform::WParam wParam, Platform::LParam lParam) {
    return WindowProc(message, wParam, lParam);
}

Platform::WindowHandle CXFrameApp::MainWindow() const {
    return window_.get();
}

void CXFrameApp::Repaint() {
    // Does nothing before Create has made a window. Invalidate leads to a WM_PAINT, which
    // WindowProc answers.
    if (window_ != nullptr) {
        window_->Invalidate();
    }
}

void CXFrameApp::ShowStartupError() {
    Platform::ShowMessageBox(window_.get(), "An error occurred. Please rerun the setup.",
                             "Initialisation Error!", Platform::MB_OK);
}

// Resizes only when the client size differs, for example an 800x600 client asked for 1024x768, and
// then recentres. An unchanged size still recentres if the window has moved off centre, and
// otherwise nothing happens.
void CXFrameApp::ResizeClient(int width, int height) {
    if (window_ == nullptr) {
        return;
    }
    Platform::Rect client = window_->ClientRect();
    bool sizeDiffers = client.right - client.left != width || client.bottom - client.top != height;
    if (sizeDiffers) {
        window_->SetClientSize(width, height);
    }
    if (sizeDiffers || window_->Position() != window_->CentredPosition()) {
        window_->CentreOnScreen();
    }
}

// Only records the request; LoopPass runs Shutdown at the end of the current pass. A second
// request before then only replaces the exit code.
void CXFrameApp::RequestQuit(int exitCode) {
    exitCode_ = exitCode;
    quitRequested_ = true;
}

int CXFrameApp::Run() {
    // The log file and the settings come first, then scaling based on those settings, then the
    // display-loss hook that saves them. A missing or unreadable settings file keeps the defaults,
    // because LoadSettings runs only when the stream opens.
    debugService_.SetLogFile(UserDataPath(LOG_FILE));
    {
        IO::ByteBuffer settings = IO::LoadFileToBuffer(UserDataPath(SETTINGS_FILE));
        IO::MemoryStream stream;
        if (stream.OpenRead(settings, IO::STREAM_READ)) {
            LoadSettings(stream);
        }
    }
    ApplyScaling();
    Platform::DisplayLoss::Watch([this] { SaveSettingsFile(); });
    // Each "/log:" argument enables the comma-separated viewers it lists. "/log:net,,gui" enables
    // "net" and "gui"; the empty name between the two commas is skipped.
    for (const std::string& argument : Arguments()) {
        if (argument.rfind("/log:", 0) != 0) {
            continue;
        }
        std::string channels = argument.substr(5);
        std::size_t start = 0;
        while (start <= channels.size()) {
            std::size_t comma = channels.find(',', start);
            // When comma is npos, comma - start wraps to a huge count, and substr takes the rest
            // of the string.
            std::string name = channels.substr(start, comma - start);
            if (!name.empty()) {
                debugService_.EnableViewer(name, true);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    if (window_ != nullptr) {
        Platform::PaintBlackWithText(
            *window_, LOADING_TEXT,
            Platform::Folders::Join(Platform::Folders::DataFolder(), LOADING_FONT),
            LOADING_FONT_SIZE);
    }
    Print("XFrameApp Zandrel 1.0 InitInstance done");
    AddListener(this);

    // When OnInit fails, each plug-in slot is loaded with an empty name and the window procedure
    // is detached. Run then returns the current exit code without entering the loop.
    if (!OnInit()) {
        ReleaseFrameworkAssets();
        LoadRenderer("");
        LoadInput("");
        LoadSound("");
        LoadMusic("");
        if (window_ != nullptr) {
            window_->SetProcedure(nullptr);
        }
        return exitCode_;
    }
    // Timing starts just before the loop, so the first RunFrame does not count the start-up as
    // elapsed time.
    StartTiming();
    while (LoopPass()) {
    }
    // After a quit request Shutdown has already released the plug-ins. This call covers the loop
    // ending because Get reported the quit message or an error.
    ReleasePlugins();
    return exitCode_;
}

// Returns false when Get reports 0 or less, meaning the quit message or an error, or once Shutdown
// has set loopEnded_.
bool CXFrameApp::LoopPass() {
    if (runControl_ != nullptr) {
        runControl_->BeginPass();
    }
    Platform::Message message;
    // A run that counts passes keeps passing while inactive (without running
    // frames), so that a script's later frames, its "focus in" too, arrive.
    if (active_ || (runControl_ != nullptr && runControl_->CountsPasses())) {
        // While active, the queue is drained without blocking and then one frame runs. While
        // inactive, the else branch blocks in Get, so an unfocused game spends no time on frames.
        while (Platform::MessageQueue::Peek(message, nullptr, Platform::PM_NOREMOVE)) {
            if (Platform::MessageQueue::Get(message) <= 0) {
                return false;
            }
            Platform::MessageQueue::Translate(message);
            Platform::MessageQueue::Dispatch(message);
        }
        if (active_) {
            RunFrame();
            PaceFrame();
        }
    } else {
        // Blocks until one message arrives and handles only that one.
        if (Platform::MessageQueue::Get(message) <= 0) {
            return false;
        }
        Platform::MessageQueue::Translate(message);
        Platform::MessageQueue::Dispatch(message);
    }
    // A run control that reports the run over makes the app quit with exit code 0.
    if (runControl_ != nullptr && runControl_->EndPass(Renderer())) {
        RequestQuit(0);
    }
    // Shutdown runs here, after the pass's messages and frame, rather than inside the handler that
    // asked for it. The flag is cleared so that a later pass does not repeat it.
    if (quitRequested_) {
        Shutdown();
        quitRequested_ = false;
    }
    return !loopEnded_;
}

void CXFrameApp::StartTiming() {
    lastFrameTime_ = stepBase_ = timer.Now();
    if (window_ != nullptr) {
        // The pacer gets the window's refresh rate, which PaceFrame relies on.
        pacer_.SetRefreshRate(window_->RefreshRate());
    }
}

void CXFrameApp::PaceFrame() {
    // Runs on a fixed step owe nothing to real time: they go as fast as
    // they can.
    if (runControl_ != nullptr && runControl_->Options().fixedStep > 0) {
        return;
    }
    Zandrel::XRenderer* renderer = Renderer();
    const bool waited = renderer != nullptr && renderer->PresentWaitedForRefresh();
    // The pacer is told whether Present already waited for the refresh, and returns a wait to
    // sleep, or 0 for none.
    if (std::uint32_t wait = pacer_.FrameDone(timer.Now(), waited); wait > 0) {
        Platform::Clock::Sleep(wait);
    }
}

void CXFrameApp::RunFrame() {
    // Elapsed time is measured from the previous frame. Fixed steps are owed from stepBase_, which
    // advances only by whole steps, so fractions carry over. With stepBase_ 0.12 s behind now, two
    // steps run and 0.02 s carries into the next frame.
    double now = timer.Now();
    float elapsed = float(now - lastFrameTime_);
    double frameTime = now - stepBase_;
    // A gap above 10 s gives a frame with zero elapsed time instead of one huge update; the fixed
    // steps are capped separately below.
    if (elapsed > 10.0f) {
        elapsed = 0;
    }
    // frameTime was taken before this reset, so any backlog still runs this frame, but none builds
    // up while the console stays open.
    if (consoleVisible_) {
        elapsed = 0;
        lastFrameTime_ = stepBase_ = now;
    }
    int steps = 0;
    while (frameTime >= FIXED_STEP) {
        // The 26th step is never run: stepBase_ jumps to now and the rest of the backlog is
        // dropped. A 2 s stall owes 40 steps, runs 25 (1.25 s) and discards 0.75 s.
        if (++steps > MAX_FIXED_STEPS) {
            stepBase_ = now;
            break;
        }
        stateManager_.UpdateFixed();
        UpdateFixed();
        // Framework events queued by one step are handled before the next step runs.
        Framework::ProcessQueuedEvents();
        frameTime -= FIXED_STEP;
        stepBase_ += FIXED_STEP;
    }
    lastFrameTime_ = now;

    Zandrel::XInput* input = Input();
    if (input != nullptr) {
        input->Update(elapsed);
    }
    Zandrel::XRenderer* renderer = Renderer();
    screenshots_.Update(elapsed);
    // A screenshot is taken on the release of F3 when both a renderer and input exist. Its note
    // comes from the text table if that holds the entry, and is the English text otherwise.
    if (renderer != nullptr && input != nullptr && input->ReleasedKeyPressed(Zandrel::KEY_F3)) {
        Database::Table* table = guiTexts_.Table();
        screenshots_.Take(*renderer, UserDataPath(""),
                          table != nullptr && table->IsValid(SCREENSHOT_SAVED_TEXT)
                              ? guiTexts_.GetText(SCREENSHOT_SAVED_TEXT)
                              : "Screenshot saved:");
    }
    stateManager_.Update(elapsed);
    Update(elapsed);
    displayer_.UpdateAll(elapsed);
    // Tile animations take milliseconds, so the seconds are scaled by 1000.
    AdvanceTileAnimations(elapsed * 1000.0f);
    Framework::ProcessQueuedEvents();
    // Framework events go before global ones, and both go before drawing, so the drawn frame
    // already shows the state changes they cause.
    EventQueue::Instance().ProcessEvents();
    DrawFrame();
    // Runs after drawing, so a deferred audio start waits until a picture with a state has been
    // presented.
    StartDeferredAudio();
}

void CXFrameApp::StartDeferredAudio() {
    // Acts only while audio is deferred and after such a presentation. A failed start quits with
    // the current exit code.
    if (!AudioDeferred() || !statePresented_) {
        return;
    }
    if (!StartAudio()) {
        RequestQuit(exitCode_);
        return;
    }
    OnAudioStarted();
    // The start-up is over: what it freed goes back to the system.
    Platform::ReleaseFreeHeapPages();
}

void CXFrameApp::DrawFrame() {
    Zandrel::XRenderer* renderer = Renderer();
    // Skips the whole frame when there is no renderer or BeginScene fails, so statePresented_ can
    // only become true after a real Present.
    if (renderer == nullptr || !renderer->BeginScene()) {
        return;
    }
    Display(*renderer);
    // The note is drawn only while it has text. The console font is created on demand because it
    // is dropped whenever the renderer or the window size changes.
    if (!screenshots_.Note().empty()) {
        if (consoleFont_ == nullptr) {
            consoleFont_ = renderer->CreateDefaultFont();
        }
        screenshots_.Draw(*renderer, consoleFont_, DisplayMode().Height);
    }
    if (consoleVisible_) {
        DrawConsole(*renderer);
    }
    renderer->EndScene();
    renderer->Present(nullptr, nullptr);
    // Once true it stays true. It becomes true at the first present made while the manager held a
    // state.
    statePresented_ = statePresented_ || stateManager_.StateCount() > 0;
}

// Draws in two passes, each time restoring the renderer's viewport first. The first pass draws
// each state's screen from the manager's first state to its last; the second draws every top-level
// child of the displayer that no state owns. The clip rectangle and offset are reset before and
// after the passes.
void CXFrameApp::Display(Zandrel::XRenderer& renderer) {
    renderer.SetState(1, 1);
    renderer.SetState(1, 0);
    displayer_.SetRenderer(&renderer);
    GiveGuiDisplaySize(DisplayMode().Width, DisplayMode().Height);
    const Zandrel::tViewport viewport = renderer.GetViewport();
    {
        // Nothing drawn may be destroyed before the pass is over.
        GUI::ComponentContainer::DispatchScope scope;
        renderer.SetState(0, 1);
        renderer.SetBlendMode(1);
        const GUI::Rect& client = displayer_.ClientRect();
        displayer_.SetClipRect(0, 0, client.Right, client.Bottom);
        displayer_.SetOffset(0, 0);
        displayer_.DisplayBackground();
        // drawn collects each state's screen so that the second loop skips them. With states A and
        // B plus another child C, A and B are drawn in the first loop and only C in the second.
        std::vector<const GUI::Component*> drawn;
        for (std::size_t i = 0; i < stateManager_.StateCount(); ++i) {
            auto* state = dynamic_cast<GUIGameState<Zandrel::XRenderer>*>(stateManager_.StateAt(i));
            if (state == nullptr || state->Screen == nullptr) {
                continue;
            }
            renderer.SetViewport(viewport);
            drawn.push_back(state->Screen);
            // Only a screen still in the GUI is drawn.
            if (state->Screen->Parent() == &displayer_) {
                displayer_.DisplayTopLevel(*state->Screen);
            }
        }
        renderer.SetViewport(viewport);
        for (std::size_t i = 0; i < displayer_.ChildCount(); ++i) {
            GUI::Component* component = displayer_.Child(i);
            if (std::find(drawn.begin(), drawn.end(), component) == drawn.end()) {
                displayer_.DisplayTopLevel(*component);
            }
        }
        displayer_.SetClipRect(0, 0, client.Right, client.Bottom);
        displayer_.SetOffset(0, 0);
    }
    renderer.SetViewport(viewport);
    // Components deleted while drawing are freed only here, outside the dispatch scope.
    displayer_.PurgeDeleted();
}

// The first call after the font was dropped only creates the font and draws nothing that frame.
// Lines are drawn newest first, going up from 30 pixels above the bottom in 14-pixel steps, and
// stop once y falls below -14. At height 600 the newest line sits at y 570 and the next at 556.
void CXFrameApp::DrawConsole(Zandrel::XRenderer& renderer) {
    if (consoleFont_ == nullptr) {
        consoleFont_ = renderer.CreateDefaultFont();
        return;
    }
    renderer.SetBlendMode(3);
    float y = float(DisplayMode().Height - 30);
    const auto& lines = Lines();
    for (auto it = lines.rbegin(); it != lines.rend() && y >= -14; ++it, y -= 14) {
        renderer.DrawText(consoleFont_, 4, y, *it, 0xFFFFFFFF, 0);
    }
    renderer.DrawText(consoleFont_, 4, 465, consoleInput_ + "_", 0xFFFFFFFF, 0);
}

// States are popped while the renderer and the GUI still exist, and the settings are saved. GUI
// components are deleted and purged before the plug-ins go. The renderer pointer and the console
// font are then dropped, so nothing refers to the released renderer. Destroying the window leads
// to WM_DESTROY, which posts the quit message.
void CXFrameApp::Shutdown() {
    stateManager_.PopAll();
    SendFrameEvent(XFE_QUITTING);
    SaveSettingsFile();
    displayer_.DeleteAll();
    displayer_.PurgeDeleted();
    if (Renderer() != nullptr) {
        Renderer()->PrepareShutdown();
    }
    ReleasePlugins();
    displayer_.SetRenderer(nullptr);
    consoleFont_ = nullptr;
    ReleaseFrameworkAssets();
    if (window_ != nullptr) {
        window_->Destroy();
    }
    loopEnded_ = true;
}

void CXFrameApp::SaveSettingsFile() {
    // SaveSettings writes into memory, and the file is touched only once the whole buffer is
    // ready.
    IO::ByteBuffer settings;
    IO::MemoryStream stream(settings, IO::STREAM_WRITE);
    SaveSettings(stream);
    stream.Close();
    IO::SaveBufferToFileReplacing(UserDataPath(SETTINGS_FILE), settings);
}

// Returns false for every event, whether it acted on it or not.
bool CXFrameApp::ProcessEvent(const tXFrameEvent& event) {
    switch (event.Type) {
    case XFE_RENDERER_LOADED:
        // Fonts belong to the renderer they came from.
        consoleFont_ = nullptr;
        // The displayer gets the new renderer. UpdateDisplayFromRenderer receives true here and
        // false for a resize.
        displayer_.SetRenderer(Renderer());
        UpdateDisplayFromRenderer(true);
        break;
    case XFE_WINDOW_RESIZED:
        UpdateDisplayFromRenderer(false);
        break;
    case XFE_CONSOLE_LINE:
        ExecuteCommand(event.Text);
        break;
    default:
        break;
    }
    return false;
}

void CXFrameApp::ProcessEvent(tGlobalEvent& event) {
    // Each type is matched against an id registered in the constructor, and other ids fall through
    // untouched. The first parameter of App.ShutDown becomes the exit code.
    if (event.Type == shutDownId_) {
        RequestQuit(int(event.Param1));
    } else if (event.Type == changeStateId_) {
        stateManager_.HandleChangeEvent(event);
    } else if (event.Type == pushStateId_) {
        stateManager_.HandlePushEvent(event);
    } else if (event.Type == popStateId_) {
        stateManager_.PopStateByEvent(event.Params);
    } else if (event.Type == popAnyStateId_) {
        stateManager_.PopAnyStateByEvent(event.Params);
    }
}

} // namespace NRV::Gamebase
