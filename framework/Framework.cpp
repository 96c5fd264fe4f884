/*
 * Runs the shell's plug-in lifecycle and its stored settings. Each Load method releases the
 * current plug-in object, its registered service and its library before trying the named library;
 * sound and music fall back to their null objects, while input and renderer stay absent.
 * InitPlugins loads sound, input, music and renderer in that order, then sets the display mode and
 * initializes the renderer. SaveSettings and LoadSettings write and read one settings chunk field
 * by field in the same order. OnSettingChanged pushes later registry changes into the plug-ins and
 * the text database.
 */
#include "framework/Framework.h"

#include "assets/AppPath.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "input/CWinInput.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "platform/DynamicLibrary.h"
#include "platform/Folders.h"
#include "platform/Window.h"
#include "plugins/XMusic.h"
#include "plugins/XRenderer.h"
#include "plugins/XSound.h"
#include "util/Chunk.h"
#include "util/MemoryStream.h"

namespace NRV::Gamebase {

namespace {

// Every plug-in service is registered in and removed from this one environment.
IEnvironment* Registry() {
    return &Service::Environment::Instance();
}

// Releases the plug-in object, takes its service away and unloads its
// library, in that order: the object's code lives in the library.
template <typename Plugin>
void ReleasePlugin(IEnvironment& registry, const char* service, Plugin*& plugin,
                   std::unique_ptr<Platform::DynamicLibrary>& module) {
    if (plugin != nullptr) {
        plugin->Release();
        registry.RemoveService(service);
        plugin = nullptr;
    }
    // The module is unloaded even when no object was held, so a library that yielded no usable
    // object is unloaded too.
    module.reset();
}

// Codes 6 and 7 both give 32 and any unlisted code gives 16; FormatOfBits maps back, so the
// default format 4 becomes 16 bits and 16 bits becomes 4 again.
int BitsOfFormat(int format) {
    switch (format) {
    case 1:
        return 8;
    case 5:
        return 24;
    case 6:
    case 7:
        return 32;
    default:
        return 16;
    }
}

int FormatOfBits(int bits) {
    switch (bits) {
    case 8:
        return 1;
    case 24:
        return 5;
    case 32:
        return 6;
    default:
        return 4;
    }
}

} // namespace

// Splits on unquoted spaces, drops the quote marks and collapses runs of spaces; for instance, a
// "b c" "" becomes a, then b c, then an empty argument, because a quote alone starts an argument.
std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    bool inArgument = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == ' ' && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

// The same binding is removed in the destructor before the plug-ins are released, so setting
// changes during teardown no longer reach them.
Framework::Framework() : FrameworkAssets(NRV::Service::Environment::Instance()) {
    AddHandler(LocalRegistry::Handler::Bind<&Framework::OnSettingChanged>(this));
}

Framework::~Framework() {
    RemoveHandler(LocalRegistry::Handler::Bind<&Framework::OnSettingChanged>(this));
    ReleasePlugins();
}

// Removed keys are ignored, so deleting a setting leaves the current volumes and plug-in state as
// they are.
void Framework::OnSettingChanged(int kind, const std::string& key) {
    if (kind == LocalRegistry::REMOVED) {
        return;
    }
    // The stored volume is updated even when no plug-in is loaded, and SetPluginVolumes applies it
    // later.
    if (key == "FX.Volume") {
        effectsVolume_ = GetInt(key);
        if (sound_ != nullptr) {
            sound_->SetVolume(effectsVolume_, 1);
        }
    } else if (key == "Music.Volume") {
        musicVolume_ = GetInt(key);
        if (music_ != nullptr) {
            music_->SetVolume(musicVolume_);
        }
    } else if (key == "GUI.Language") {
        // Switches the current language of every table in the text database.
        TextDatabase().SetLanguage(std::uint32_t(GetInt(key)));
    } else if (key == SCALING_KEY) {
        ApplyScaling();
    }
}

Platform::Scaling Framework::ScalingMode() const {
    // Only the exact text "0" selects Whole; any other text selects Fill.
    return GetString(SCALING_KEY) == "0" ? Platform::Scaling::Whole : Platform::Scaling::Fill;
}

void Framework::ApplyScaling() {
    if (Platform::WindowHandle window = MainWindow()) {
        window->SetScaling(ScalingMode());
    }
}

void Framework::SetCommandLine(const std::string& commandLine) {
    commandLine_ = commandLine;
    // The split arguments are kept for ApplyDisplaySwitches.
    arguments_ = SplitCommandLine(commandLine);
}

bool Framework::SaveSettings(IO::IIOStream& stream) {
    // Scaling and rumble are copied into integers_ under numeric ids only when their keys have a
    // value, so they travel in the saved pairs.
    if (!GetString(SCALING_KEY).empty()) {
        integers_[SCALING_ID] = std::int32_t(ScalingMode());
    }
    if (!GetString(RUMBLE_KEY).empty()) {
        integers_[RUMBLE_ID] = RumbleOn() ? 1 : 0;
    }
    // Payload order: pair count, key/value pairs, effects and music volumes, input, sound, music
    // and renderer library names, width, height, format, fullscreen flag. LoadSettings reads
    // exactly this order, so both must change together.
    IO::ByteBuffer payload;
    IO::MemoryStream out(payload, IO::STREAM_WRITE);
    out.WriteU32(std::uint32_t(integers_.size()));
    for (const auto& [key, value] : integers_) {
        out.WriteI32(key);
        out.WriteI32(value);
    }
    const DisplaySettings& display = renderFrame_.Display();
    out.WriteU32(std::uint32_t(effectsVolume_));
    out.WriteU32(std::uint32_t(musicVolume_));
    out.WriteString(inputLibrary);
    out.WriteString(soundLibrary);
    out.WriteString(musicLibrary);
    out.WriteString(rendererLibrary);
    out.WriteU32(std::uint32_t(display.Width));
    out.WriteU32(std::uint32_t(display.Height));
    out.WriteU32(std::uint32_t(display.Format));
    out.WriteU32(display.Fullscreen ? 1 : 0);
    out.Close();

    IO::Chunk chunk;
    chunk.SetType(SETTINGS_CHUNK);
    chunk.Payload() = std::move(payload);
    return chunk.Write(stream);
}

bool Framework::LoadSettings(IO::IIOStream& stream) {
    // Defaults are set before the chunk is checked, so a missing or foreign chunk still leaves
    // volumes 100 and 80 and no stored pairs; library names and display settings keep their
    // earlier values.
    integers_.clear();
    musicVolume_ = 80;
    effectsVolume_ = 100;

    IO::Chunk chunk;
    if (!chunk.Read(stream) || chunk.Type() != SETTINGS_CHUNK) {
        return false;
    }
    IO::MemoryStream in;
    chunk.OpenReader(in);
    std::uint32_t pairs = in.ReadU32();
    // A damaged count must not keep us reading zeros for billions of pairs.
    for (std::uint32_t i = 0; i < pairs && !in.EndOfData(); ++i) {
        std::int32_t key = in.ReadI32();
        std::int32_t value = in.ReadI32();
        // A pair whose reading reached the end of the data is not stored.
        if (!in.EndOfData()) {
            integers_[key] = value;
        }
    }
    effectsVolume_ = std::int32_t(in.ReadU32());
    musicVolume_ = std::int32_t(in.ReadU32());
    inputLibrary = in.ReadString();
    soundLibrary = in.ReadString();
    musicLibrary = in.ReadString();
    rendererLibrary = in.ReadString();
    DisplaySettings& display = renderFrame_.Display();
    display.Width = std::int32_t(in.ReadU32());
    display.Height = std::int32_t(in.ReadU32());
    display.Format = std::int32_t(in.ReadU32());
    display.Fullscreen = in.ReadU32() == 1;
    // The volumes are written back into the registry so that GetInt readers see the loaded values.
    SetInt("FX.Volume", effectsVolume_);
    SetInt("Music.Volume", musicVolume_);
    if (auto scaling = integers_.find(SCALING_ID); scaling != integers_.end()) {
        SetInt(SCALING_KEY, scaling->second);
    }
    if (auto rumble = integers_.find(RUMBLE_ID); rumble != integers_.end()) {
        // Any non-zero stored value is written as 1.
        SetInt(RUMBLE_KEY, rumble->second != 0 ? 1 : 0);
    }
    return true;
}

void Framework::SendFrameEvent(std::int32_t type, const std::string& text) {
    tXFrameEvent event;
    event.Type = type;
    event.Text = text;
    SendEvent(event);
}

void Framework::ShowStartupError() {}

void Framework::SetScreenSize(int width, int height) {
    renderFrame_.Display().Width = width;
    renderFrame_.Display().Height = height;
}

// An empty name installs the null sound object without registering a "Sound" service and returns
// null. A library that cannot be loaded or whose object fails Initialize falls back to the same
// path. If the library yields no interface function, sound_ stays null.
Zandrel::XSound* Framework::LoadSound(const std::string& library) {
    // The service is taken away before the old object is released.
    Registry()->RemoveService("Sound");
    if (sound_ != nullptr) {
        sound_->Release();
        sound_ = nullptr;
    }
    soundModule_.reset();

    if (library.empty()) {
        sound_ = &Zandrel::XNullSound::Instance();
        Repaint();
        SendFrameEvent(XFE_SOUND_LOADED);
        return nullptr;
    }
    soundModule_ = Platform::DynamicLibrary::Load(library);
    if (soundModule_ == nullptr) {
        return LoadSound("");
    }
    if (auto getInterface = soundModule_->GetInterface()) {
        auto* sound = static_cast<Zandrel::XSound*>(getInterface());
        if (sound == nullptr || !sound->Initialize(Registry(), MainWindow(), 16)) {
            return LoadSound("");
        }
        sound_ = sound;
        Registry()->SetService("Sound", sound_);
        SendFrameEvent(XFE_SOUND_LOADED);
    }
    // Callers get null whenever the null sound object is in use.
    return sound_ == &Zandrel::XNullSound::Instance() ? nullptr : sound_;
}

// An empty name installs the null music object and sends no event. A library that yields no object
// installs it too but sends XFE_MUSIC_LOADED. In every path music_ ends up non-null.
Zandrel::XMusic* Framework::LoadMusic(const std::string& library) {
    if (music_ != nullptr) {
        music_->Release();
    }
    Registry()->RemoveService("Music");
    music_ = nullptr;
    musicModule_.reset();

    if (library.empty()) {
        music_ = &Zandrel::XNullMusic::Instance();
        return nullptr;
    }
    musicModule_ = Platform::DynamicLibrary::Load(library);
    auto getInterface = musicModule_ ? musicModule_->GetInterface() : nullptr;
    auto* music = getInterface ? static_cast<Zandrel::XMusic*>(getInterface()) : nullptr;
    if (music == nullptr) {
        musicModule_.reset();
        music_ = &Zandrel::XNullMusic::Instance();
        SendFrameEvent(XFE_MUSIC_LOADED);
        return nullptr;
    }
    music_ = music;
    // The service is registered before Initialize; if that fails, the recursive call with an empty
    // name removes it again.
    Registry()->SetService("Music", music_);
    if (!music_->Initialize(Registry(), MainWindow())) {
        return LoadMusic("");
    }
    SendFrameEvent(XFE_MUSIC_LOADED);
    return music_;
}

// There is no null input object: an empty or unusable name leaves input_ null, which InitPlugins
// treats as a startup failure. OWN_WINDOW_INPUT selects the built-in CWinInput, owned by
// ownInput_, instead of a library.
Zandrel::XInput* Framework::LoadInput(const std::string& library) {
    if (input_ != nullptr) {
        input_->Release();
    }
    Registry()->RemoveService("Input");
    input_ = nullptr;
    inputModule_.reset();
    ownInput_.reset();

    if (library.empty()) {
        return nullptr;
    }
    Zandrel::XInput* input = nullptr;
    if (library == OWN_WINDOW_INPUT) {
        ownInput_ = std::make_unique<Zandrel::CWinInput>();
        input = ownInput_.get();
    } else {
        inputModule_ = Platform::DynamicLibrary::Load(library);
        auto getInterface = inputModule_ ? inputModule_->GetInterface() : nullptr;
        input = getInterface ? static_cast<Zandrel::XInput*>(getInterface()) : nullptr;
        if (input == nullptr) {
            inputModule_.reset();
            return nullptr;
        }
    }
    // input_ is assigned only after a successful Initialize, so a failed input is never registered
    // as a service.
    if (!input->Initialize(Registry(), MainWindow())) {
        return LoadInput("");
    }
    input_ = input;
    Registry()->SetService("Input", input_);
    SendFrameEvent(XFE_INPUT_LOADED);
    return input_;
}

// The result tells only whether a name was given; whether a renderer exists is read from
// renderer_, as InitPlugins does.
bool Framework::LoadRenderer(const std::string& library) {
    Registry()->RemoveService("Renderer");
    if (renderer_ != nullptr) {
        renderer_->Release();
        renderer_ = nullptr;
    }
    rendererModule_.reset();

    if (library.empty()) {
        SendFrameEvent(XFE_RENDERER_LOADED);
        return false;
    }
    rendererModule_ = Platform::DynamicLibrary::Load(library);
    if (auto getInterface = rendererModule_ ? rendererModule_->GetInterface() : nullptr) {
        renderer_ = static_cast<Zandrel::XRenderer*>(getInterface());
        if (renderer_ != nullptr) {
            Registry()->SetService("Renderer", renderer_);
        }
    }
    SendFrameEvent(XFE_RENDERER_LOADED);
    if (renderer_ != nullptr) {
        // Announces the renderer's own size once it is registered.
        renderFrame_.SendSize(RFE_SIZE_CHANGED, renderer_->Width(), renderer_->Height());
    }
    return true;
}

// Only two-character arguments count, such as -f or /f for fullscreen and -w or /w for windowed;
// -fw is ignored. When both switches are given, windowed wins because it is applied last.
void Framework::ApplyDisplaySwitches() {
    bool full = false;
    bool windowed = false;
    for (const std::string& argument : arguments_) {
        if (argument.size() == 2 && (argument[0] == '-' || argument[0] == '/')) {
            full = full || argument[1] == 'f';
            windowed = windowed || argument[1] == 'w';
        }
    }
    if (full) {
        renderFrame_.Display().Fullscreen = true;
    }
    if (windowed) {
        renderFrame_.Display().Fullscreen = false;
    }
}

bool Framework::InitPlugins() {
    DisplaySettings& display = renderFrame_.Display();
    // A width of 0 is taken as no display settings loaded, so 640 by 480, format 4, windowed is
    // used.
    if (display.Width == 0) {
        display = DisplaySettings{640, 480, 4, false};
    }
    // Runs after the defaults and the loaded settings, so the command line overrides both.
    ApplyDisplaySwitches();

    // While audio is deferred, the null sound and music objects stand in, so the sound_ check
    // below passes; StartAudio loads the real libraries later.
    if (audioDeferred_) {
        LoadSound("");
        LoadConfiguredInput();
        LoadMusic("");
    } else {
        LoadSound(soundLibrary.empty() ? DEFAULT_SOUND : soundLibrary);
        LoadConfiguredInput();
        LoadMusic(musicLibrary.empty() ? DEFAULT_MUSIC : musicLibrary);
        SetPluginVolumes();
    }
    LoadRenderer(rendererLibrary.empty() ? DEFAULT_RENDERER : rendererLibrary);

    // Music is not checked because LoadMusic always leaves an object, at worst the null one.
    if (renderer_ == nullptr || input_ == nullptr || sound_ == nullptr) {
        ShowStartupError();
        return false;
    }
    // The default format 4 gives 16 bits.
    int bits = BitsOfFormat(display.Format);
    SetDisplayMode(display.Width, display.Height, bits);
    if (!renderer_->Initialize(display.Width, display.Height, bits, MainWindow(),
                               display.Fullscreen, Registry())) {
        DebugPrint("RenderClass Initialize failed");
        return false;
    }
    // The renderer may settle on a different size than requested, so its own dimensions become the
    // screen size.
    SetScreenSize(renderer_->Width(), renderer_->Height());
    return true;
}

bool Framework::StartAudio() {
    // Cleared first, so a later InitPlugins loads the configured audio libraries instead of the
    // null objects.
    audioDeferred_ = false;
    LoadSound(soundLibrary.empty() ? DEFAULT_SOUND : soundLibrary);
    LoadMusic(musicLibrary.empty() ? DEFAULT_MUSIC : musicLibrary);
    SetPluginVolumes();
    // Only sound can fail here; music falls back to its null object.
    if (sound_ == nullptr) {
        ShowStartupError();
        return false;
    }
    return true;
}

void Framework::LoadConfiguredInput() {
    // A forced input library takes precedence over the configured or default one.
    if (!forcedInputLibrary_.empty()) {
        LoadInput(forcedInputLibrary_);
    } else {
        LoadInput(inputLibrary.empty() ? DEFAULT_INPUT : inputLibrary);
    }
}

void Framework::SetPluginVolumes() {
    if (sound_ != nullptr) {
        sound_->SetVolume(effectsVolume_, 1);
    }
    if (music_ != nullptr) {
        music_->SetVolume(musicVolume_);
    }
}

void Framework::ReleasePlugins() {
    ReleasePlugin(*Registry(), "Renderer", renderer_, rendererModule_);
    ReleasePlugin(*Registry(), "Sound", sound_, soundModule_);
    ReleasePlugin(*Registry(), "Music", music_, musicModule_);
    ReleasePlugin(*Registry(), "Input", input_, inputModule_);
    ownInput_.reset();
}

void Framework::SetDisplayMode(int width, int height, int bits) {
    // In fullscreen the renderer changes the mode using the format code for the depth, for
    // instance 32 bits becomes 6; otherwise the window's client area is resized.
    if (renderer_ != nullptr && renderer_->IsFullscreen()) {
        renderer_->SetDisplayMode(width, height, FormatOfBits(bits), 1);
    } else {
        ResizeClient(width, height);
    }
    SetScreenSize(width, height);
}

void Framework::ToggleFullscreen() {
    SendFrameEvent(XFE_FULLSCREEN_TOGGLING);
    if (renderer_ != nullptr && renderer_->ToggleFullscreen()) {
        SendFrameEvent(XFE_FULLSCREEN_TOGGLED);
    }
}

void Framework::UpdateDisplayFromRenderer(bool sizeChangeEvent) {
    if (renderer_ == nullptr) {
        return;
    }
    DisplaySettings& display = renderFrame_.Display();
    // A size-change event with width 0 updates nothing and sends nothing. Otherwise the size is
    // stored, the frame repainted and RFE_SIZE_CHANGED sent with the size, while the other path
    // sends RFE_RESIZED with zeros and no repaint.
    if (sizeChangeEvent) {
        if (renderer_->Width() == 0) {
            return;
        }
        display.Width = renderer_->Width();
        display.Height = renderer_->Height();
        display.Fullscreen = renderer_->IsFullscreen();
        Repaint();
        renderFrame_.SendSize(RFE_SIZE_CHANGED, display.Width, display.Height);
    } else {
        display.Fullscreen = renderer_->IsFullscreen();
        display.Width = renderer_->Width();
        display.Height = renderer_->Height();
        renderFrame_.SendSize(RFE_RESIZED, 0, 0);
    }
}

std::string Framework::UserDataPath(const std::string& fileName) const {
    return Platform::Folders::Join(settingsFolder_, fileName);
}

bool Framework::SetProject(const std::string& projectFile, const std::string& subFolder) {
    projectFile_ = projectFile;
    // Without a subfolder the app data folder is used as it is; a user-data subfolder must be
    // created first.
    settingsFolder_ = subFolder.empty() ? Platform::Folders::AppDataFolder()
                                        : Platform::Folders::UserDataFolder(subFolder);
    Platform::Folders::CreateFailure failure;
    // The project file name is already recorded, but on failure the project is not loaded and
    // false is returned.
    if (!subFolder.empty() && !Platform::Folders::CreateFolder(settingsFolder_, &failure)) {
        DebugPrint("Win::Util::CreateSubDir  Failed to create directory %s (%x)",
                   failure.Folder.c_str(), unsigned(failure.Code));
        return false;
    }
    // A missing or broken project is reported by the loader; the game then
    // runs without assets, as it would without the folder.
    Zandrel::Asset::XAssetLoader::Instance().LoadProject(
        Zandrel::Asset::AppPath("%s", projectFile.c_str()));
    return true;
}

} // namespace NRV::Gamebase
