#pragma once

// The GUI's reads from the asset loader (service "AssetLoader"): fonts,
// image sections and image textures by asset name. Each answers "not found"
// (false or null) when the service, the asset or its attached object is
// missing; the caller reports.

#include "plugins/RenderTypes.h"

#include <string>

namespace NRV {
class IEnvironment;
}

namespace GUI {

// True when the environment has an asset loader.
bool HasAssetLoader(NRV::IEnvironment* environment);
Zandrel::XFont* LookUpFont(NRV::IEnvironment* environment, const std::string& name);
bool LookUpSection(NRV::IEnvironment* environment, const std::string& name,
                   Zandrel::tImageSection& section);
Zandrel::XTexture* LookUpTexture(NRV::IEnvironment* environment, const std::string& name);

} // namespace GUI
