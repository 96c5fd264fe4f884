/*
 * Creates the SDL renderer for a window, or returns the one it already has. WindowRenderer tries
 * an accelerated, vsynced renderer only when the video driver is a real one and a GPU device node
 * exists. CreateHardware reads the GL_RENDERER string through glGetString and destroys an OpenGL
 * renderer whose string IsSoftwareGl matches, so the caller falls back to SDL's software renderer.
 * SetWaitForRefresh works through the process-wide vsync hint, so it affects only renderers
 * created after the call.
 */
#include "platform/RendererChoice.h"

#include "platform/DebugOutput.h"
#include "platform/SdlRendererChoice.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Platform {

namespace {

constexpr unsigned GL_RENDERER_NAME = 0x1F01;

// Casting to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The renderer string of the current GL context, or empty.
std::string CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL; a missing function or a null result yields an empty string, which
    // IsSoftwareGl does not match, so the renderer is kept.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get != nullptr ? get(GL_RENDERER_NAME) : nullptr;
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool IsGlRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A prefix match, so any SDL driver name that starts with opengl, such as opengles2, counts as
    // GL.
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
           std::strncmp(info.name, "opengl", 6) == 0;
}

SDL_Renderer* CreateHardware(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // A failure (null) and any non-GL renderer go back unchanged; only GL is checked for CPU
    // rasterising.
    if (renderer == nullptr || !IsGlRenderer(renderer)) {
        return renderer;
    }
    const std::string gl = CurrentGlRenderer();
    if (!IsSoftwareGl(gl)) {
        return renderer;
    }
    NRV::DebugPrint("RendererChoice::WindowRenderer GL \"%s\" draws on the CPU; software renderer",
                    gl.c_str());
    SDL_DestroyRenderer(renderer);
    // Null makes WindowRenderer fall back to the software renderer.
    return nullptr;
}

} // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
    static constexpr const char* SOFTWARE[] = {"llvmpipe",
                                               "softpipe",
                                               "swrast",
                                               "software rasterizer",
                                               "lavapipe",
                                               "swiftshader",
                                               "basic render driver",
                                               "gdi generic"};
    // A case-blind substring match: for example "LLVMpipe" lowers to "llvmpipe" and matches, while
    // an empty string matches no name.
    const std::string lower = Lower(glRenderer);
    return std::any_of(std::begin(SOFTWARE), std::end(SOFTWARE),
                       [&](const char* name) { return lower.find(name) != std::string::npos; });
}

bool HasGpuDevice() {
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0"}) {
        // F_OK tests only that the node exists, not that it can be opened.
        if (access(node, F_OK) == 0) {
            return true;
        }
    }
    return false;
}

void SetWaitForRefresh(bool wait) {
    if (wait) {
        // Resetting the hint rather than setting "1" lets its default apply again.
        SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    }
}

SDL_Renderer* WindowRenderer(SDL_Window* window) {
    if (window == nullptr) {
        return nullptr;
    }
    if (SDL_Renderer* existing = SDL_GetRenderer(window)) {
        return existing;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy and offscreen drivers have no display, so they go straight to the software
    // renderer.
    const bool windowed = driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                          std::strcmp(driver, "offscreen") != 0;
    SDL_Renderer* renderer = nullptr;
    if (windowed && HasGpuDevice()) {
        renderer = CreateHardware(window);
    }
    if (renderer == nullptr) {
        // SDL would otherwise put the window's surface on a GL texture,
        // bringing up the very GL just refused.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer == nullptr) {
        NRV::DebugPrint("RendererChoice::WindowRenderer SDL_CreateRenderer: %s", SDL_GetError());
    }
    return renderer;
}

} // namespace Platform
