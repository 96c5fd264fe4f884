#pragma once

// Which SDL renderer a window gets. A hardware renderer is the choice where
// there is a GPU; an OpenGL that rasterises on the CPU (Mesa's llvmpipe
// under Xvfb, in virtual machines and remote desktops) costs several times
// the CPU and memory of SDL's own software renderer for the same picture,
// so there the software renderer is taken instead. The GL is told apart by
// its renderer string (GL_RENDERER), which IsSoftwareGl reads; with no GPU
// device node at all the GL is not even tried (loading it alone maps tens of
// megabytes).
//
// Vertical sync: renderers are asked to wait for the display's refresh in
// Present unless SetWaitForRefresh(false) was called (runs on a fixed step
// have no use for real time). The switch is an SDL hint, so it reaches the
// plug-ins' copies of this layer too.

#include <string_view>

namespace Platform {

// Whether a GL_RENDERER string names a software rasteriser. Case is ignored.
bool IsSoftwareGl(std::string_view glRenderer);

// Whether the system has a device node a hardware GL could use.
bool HasGpuDevice();

// Renderers created from now on wait for the refresh in Present (true, the
// default) or present at once (false).
void SetWaitForRefresh(bool wait);

} // namespace Platform
