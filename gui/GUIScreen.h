#pragma once

// A full panel with an optional background picture (XML "Image"), the usual
// root of a loaded screen. No background colour (edge flag 0x8). The first
// top-level screen's picture is drawn by the displayer behind everything;
// any other screen draws its own picture at its drawing origin.

#include "gui/GUIComponent.h"

#include <string>

namespace GUI {

class GUIScreen : public GUIComponent {
public:
    GUIScreen(int x = 0, int y = 0, int width = 0, int height = 0, std::int32_t id = 0);

    const std::string& Image() const { return image_; }
    void SetImage(std::string name) { image_ = std::move(name); }

    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;

private:
    std::string image_;
};

} // namespace GUI
