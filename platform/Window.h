#pragma once

// The program's window. It keeps the Windows model the shell and the input
// layer are written against: a window procedure receives the window's
// messages (see MessageQueue for the queue), with the numbers and parameter
// packing of platform/WindowMessages.h.
//
// Creation sends WM_NCCREATE (lParam points at a CreateStruct holding the
// creation parameter; answering 0 cancels the creation) and WM_CREATE, and a
// window created with WS_VISIBLE is shown and sent WM_ACTIVATE (WA_ACTIVE)
// as the new foreground window. The window is centred on the screen.
//
// Client size. The client size given at creation or by SetClientSize is the
// logical size the game draws (640 x 480). The player may resize or maximise
// the real window, or it may be full screen; the picture is then scaled and
// letterboxed (ClientMapping), ClientRect stays the logical size, and mouse
// coordinates are reported in logical client coordinates. A change of the
// real size posts WM_SIZE (logical size packed in lParam) and
// WM_EXITSIZEMOVE so the renderer can follow.
//
// Painting. Invalidate marks the window for repainting; the queue then
// delivers WM_PAINT (after WM_ERASEBKGND when erasing was asked for) once no
// other message waits, and keeps delivering it until the window is validated
// (Validate, or DefaultProcedure's answer to WM_PAINT). Update paints at once.
//
// Ownership. Create gives the owner; WindowHandle (a plain Window*) only
// uses it. Destroy (or DefaultProcedure's answer to WM_CLOSE) sends
// WM_DESTROY and WM_NCDESTROY and closes the real window; the object stays
// valid until its owner deletes it, and Exists() then answers false. Deleting
// a window that still exists destroys it first. Messages still queued for a
// deleted window are dropped.
//
// The window needs SDL video; under SDL_VIDEODRIVER=dummy it works without a
// display. Texts (title) are code page 1252. A shown window whose client
// size and title match the early window main opened (EarlyWindow.h) is that
// window, adopted by SDL; otherwise SDL makes one.

#include "platform/ClientMapping.h"
#include "platform/WindowMessages.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct SDL_Window;
struct SDL_WindowEvent;
struct SDL_Rect;

namespace Platform {

class EarlyWindow;

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null (with a debug message) when the window cannot be made or its
    // procedure refused WM_NCCREATE. The icon id is kept for the shell
    // (SetIcon gives the real window its picture).
    static std::unique_ptr<Window> Create(std::uint32_t style, int clientWidth, int clientHeight,
                                          std::string_view title, int iconId,
                                          WindowProcedure procedure, void* createParam);

    bool Exists() const { return sdl_ != nullptr; }
    void Destroy();

    void SetProcedure(WindowProcedure procedure) { procedure_ = procedure; }
    WindowProcedure Procedure() const { return procedure_; }
    // Free for the owner's use (GWLP_USERDATA); null at creation.
    void SetUserData(void* data) { userData_ = data; }
    void* UserData() const { return userData_; }
    int IconId() const { return iconId_; }

    // (0, 0, logical width, logical height).
    Rect ClientRect() const;
    // Sets the logical client size and, in a window, the real size to match;
    // posts WM_SIZE.
    void SetClientSize(int width, int height);
    // Top left corner of the real window on the screen.
    Point Position() const;
    void SetPosition(int x, int y);
    void CentreOnScreen();
    // Where CentreOnScreen puts the window at its present real size.
    Point CentredPosition() const;
    // The size of the screen the window is on.
    Point ScreenSize() const;
    // The refresh rate of the window's display in Hz; 0 when unknown.
    int RefreshRate() const;
    const ClientMapping& Mapping() const { return mapping_; }
    // How the picture is scaled into a larger real window (Whole at
    // creation); the mapping follows at once.
    void SetScaling(Scaling scaling);
    Scaling GetScaling() const { return scaling_; }

    bool IsFullscreen() const;
    // Desktop full screen; the logical client size stays. False when refused.
    bool SetFullscreen(bool on);

    void SetTitle(std::string_view title);
    // 32-bit pixels, alpha in the top byte, rows top to bottom.
    void SetIcon(const std::uint32_t* argbPixels, int width, int height);

    void Invalidate(bool erase = true);
    void Validate();
    bool NeedsPaint() const { return needsPaint_; }
    // Sends WM_PAINT at once when the window needs painting.
    void Update();

    // Whether the window is the active (foreground, focused) window.
    bool IsActive() const { return active_; }
    bool IsVisible() const;

    // The window SDL events without a window go to (pushed events), and the
    // receiver of the viewer's settings: the oldest window that still exists.
    static Window* Main();

private:
    Window() = default;
    friend class MessageQueue;
    friend Window* WindowFromSdlId(std::uint32_t id);
    friend SDL_Window* SdlWindowOf(const Window* window);
    friend void TranslateWindowEvent(const ::SDL_WindowEvent& event);
    friend void ForwardEarlyWindowMessages();
    friend bool PresentWindowSurface(const Window* window, const ::SDL_Rect* rects, int count);
    friend void AwaitWindowSurface(const Window* window);

    void OnRealResize(int realWidth, int realHeight, bool maximised);
    void SetActive(bool active);

    SDL_Window* sdl_ = nullptr;
    // The X window SDL adopted (EarlyWindow.h); null when SDL made its own.
    std::unique_ptr<EarlyWindow> early_;
    WindowProcedure procedure_ = nullptr;
    void* userData_ = nullptr;
    int iconId_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    ClientMapping mapping_;
    Scaling scaling_ = Scaling::Whole;
    // The real size before full screen, given back when it ends (0: none).
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    bool active_ = false;
    bool needsPaint_ = false;
    bool needsErase_ = false;
};

} // namespace Platform
