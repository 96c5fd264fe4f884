/*
 * Loads and draws a screen panel. The constructor and the XML load both force the no-background
 * edge flag, and the XML load takes the picture name from the "Image" attribute. Drawing looks the
 * picture up by name and draws it whole and untinted at the given origin.
 */
#include "gui/GUIScreen.h"

#include "gui/ComponentDisplayer.h"
#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"
#include "util/XMLElement.h"

namespace GUI {

GUIScreen::GUIScreen(int x, int y, int width, int height, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Screen";
    edge_ |= EDGE_NO_BACKGROUND;
}

void GUIScreen::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) {
    GUIComponent::ParseXML(element, environment);
    // Reapplied after the base load so the screen keeps no background colour even if that load
    // changed the edge flags.
    edge_ |= EDGE_NO_BACKGROUND;
    image_ = element.Attribute("Image");
}

void GUIScreen::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    if (image_.empty() || parent_ == nullptr) {
        return;
    }
    // When the displayer is this screen's parent and names it as its backdrop screen, the picture
    // is already drawn behind everything, so it is not drawn a second time.
    if (parent_ == &displayer && displayer.BackdropScreen() == this) {
        return; // the displayer draws it behind everything
    }
    Zandrel::XTexture* texture = displayer.LookUpImage(image_);
    if (texture == nullptr) {
        NRV::DebugPrint("GUIScreen::DisplayOnPage Image (%s) not found", image_.c_str());
        return;
    }
    Zandrel::tImageSection section;
    section.Texture = texture;
    section.UpdateCoordinates();
    displayer.DrawSection(x, y, section, 0xFFFFFFFFu);
}

} // namespace GUI
