/*
 * Implements the delayed tool tip. Attach registers the tip as a listener on its target, whose
 * output events arrive in ProcessEvent(OutputEvent): entering arms the tip and resets its timer,
 * leaving or deletion disarms it, and a move repositions it. Update runs each frame; it adds armed
 * frame time, moves the tip under the root when DELAY_MS is reached, shows it, and keeps it placed
 * above the target while it is visible. A tip given AttachTo in XML looks up its target by id when
 * it is added to a tree and detaches when it is removed. FitToText keeps the size in step with the
 * caption, font and alignment.
 */
#include "gui/GUIHottip.h"

#include "gui/ComponentDisplayer.h"
#include "gui/NumberSyntax.h"
#include "gui/TextLayout.h"
#include "plugins/XRenderer.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace GUI {

GUIHottip::GUIHottip(int x, int y, int width, int height, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Hottip";
    // 16 sets bit 0x10, which FitToText treats as multi-line sizing.
    textAlignment_ = 16;
    style_ = 0;
    // The tip may cover its target or its neighbours; it must not take
    // their pointing or clicks.
    flags_ |= FLAG_HIDDEN | FLAG_MOUSE_TRANSPARENT;
}

GUIHottip::~GUIHottip() {
    if (target_ != nullptr) {
        target_->RemoveListener(this);
    }
}

void GUIHottip::Attach(Component* target) {
    if (target_ != nullptr) {
        target_->RemoveListener(this);
    }
    target_ = target;
    if (target_ != nullptr) {
        target_->AddListener(this);
    }
    // Going through SetFont refits the size and places the tip above the new target.
    SetFont(font_);
}

void GUIHottip::Disarm() {
    armed_ = false;
    if (IsVisible()) {
        // Only the visibility changes here; elapsedMs_ restarts at the next OET_MOUSE_ENTERED.
        ModifyFlags(FLAG_HIDDEN, 0);
    }
}

void GUIHottip::SetFont(Zandrel::XFont* font) {
    font_ = font;
    FitToText();
    Reposition();
}

void GUIHottip::SetCaption(const std::string& caption) {
    GUIComponent::SetCaption(caption);
    FitToText();
}

void GUIHottip::SetTextAlignment(std::int32_t alignment) {
    textAlignment_ = alignment;
    FitToText();
}

void GUIHottip::FitToText() {
    if (font_ == nullptr) {
        return;
    }
    // Alignment 15 sizes the tip for the caption as one line. Any other alignment with bit 0x10
    // splits the caption with no width limit, takes the widest line, and gives each line
    // TextHeight plus 2: three lines at height 12 give 2 + 14 * 3 = 44 pixels. Other alignments
    // keep the current size.
    if (textAlignment_ == 15) {
        SetSize(font_->TextWidth(caption_) + 4, font_->TextHeight() + 4);
    } else if ((textAlignment_ & 0x10) != 0) {
        std::vector<std::string> lines = SplitTextLines(font_, caption_, -1);
        int widest = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, font_->TextWidth(line));
        }
        SetSize(widest + 4, 2 + (font_->TextHeight() + 2) * int(lines.size()));
    }
}

void GUIHottip::Reposition() {
    if (target_ == nullptr) {
        return;
    }
    // The target's client origin in screen coordinates is turned into the logical parent's client
    // coordinates when there is a logical parent.
    Rect origin = ClientRectToScreen(Rect{0, 0, 0, 0}, target_);
    Point t{origin.Left, origin.Top};
    if (logicalParent_ != nullptr) {
        t = ScreenToClient(t, logicalParent_);
    }
    // The tip is centred over the target and sits 2 pixels above it: a target at x 100 with width
    // 80 and a tip of width 40 gives x 120. It is then kept at least 10 pixels from the root's
    // left and top edges.
    int x = t.X + (target_->Width() - width_) / 2;
    int y = t.Y - height_ - 2;
    Rect root = GetRoot()->GetClientRect();
    x = std::max(x, 10);
    y = std::max(y, 10);
    if (x + width_ > root.Right - 10) {
        x = root.Right - width_ - 10;
    }
    if (y + height_ > root.Bottom - 30) {
        y = root.Bottom - height_ - 20;
    }
    // Update calls this every frame while the tip is visible, so the position is set only when it
    // actually differs.
    if (x != x_ || y != y_) {
        SetPosition(x, y);
    }
}

bool GUIHottip::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    if (event.Type == CET_ADDED && hasAttachTo_ && target_ == nullptr) {
        // Base handling runs first, so the tip is already in the tree when GetRoot looks up
        // attachTo_.
        bool result = GUIComponent::ProcessEvent(event);
        Attach(GetRoot()->GetComponent(attachTo_));
        return result;
    }
    if (event.Type == CET_REMOVED && hasAttachTo_) {
        Attach(nullptr);
    }
    return GUIComponent::ProcessEvent(event);
}

bool GUIHottip::ProcessEvent(const OutputEvent& event) {
    // Events from anything other than the current target are ignored, and the method returns false
    // in every case.
    if (event.Raiser != target_ || target_ == nullptr) {
        return false;
    }
    switch (event.Type) {
    case OET_MOUSE_ENTERED:
        armed_ = true;
        elapsedMs_ = 0;
        break;
    case OET_MOUSE_LEFT:
        Disarm();
        break;
    case OET_DELETING:
        // No RemoveListener here: it would end the delivery for the target's
        // other listeners, and the target drops its listeners itself.
        Disarm();
        target_ = nullptr;
        break;
    case OET_MOVED:
        Reposition();
        break;
    default:
        break;
    }
    return false;
}

void GUIHottip::Update(float elapsed) {
    if (!IsEnabled()) {
        if (IsVisible()) {
            ModifyFlags(FLAG_HIDDEN, 0);
        }
        return;
    }
    // A leave that never arrives (the pointer moved while another tree had
    // it, or the target's screen was taken away) must not keep the tip up.
    auto* tree = dynamic_cast<ComponentContainer*>(target_);
    if (armed_ && (target_ == nullptr || !target_->IsVisible() || !target_->IsEnabled() ||
                   !target_->IsMouseOver() || (tree != nullptr && tree->GetRoot() != GetRoot()))) {
        Disarm();
    }
    if (armed_ && !IsVisible()) {
        // Each frame's seconds are truncated to whole milliseconds: at 0.0167 s per frame each
        // frame adds 16, so 500 is reached on the 32nd frame.
        elapsedMs_ += int(elapsed * 1000.0f);
        if (elapsedMs_ >= DELAY_MS) {
            ComponentContainer* root = GetRoot();
            if (parent_ != nullptr && parent_ != root) {
                // Before it is first shown, the tip leaves its parent for the root; Remove hands
                // over ownership and Add takes it.
                std::unique_ptr<Component> self = parent_->Remove(this);
                root->Add(std::move(self));
            }
            ModifyFlags(0, FLAG_HIDDEN);
        }
    }
    if (IsVisible()) {
        Reposition();
    }
}

void GUIHottip::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    Zandrel::XRenderer* renderer = displayer.Renderer();
    if (renderer == nullptr) {
        return;
    }
    renderer->SetBlendMode(4);
    // x and y are the client origin, so subtracting client_ gives the component's corner. A
    // translucent white fill (alpha 0xC0) is drawn in blend mode 4, then a one-pixel black frame
    // in mode 2.
    displayer.DrawBox(x - client_.Left, y - client_.Top, width_, height_, 0xC0FFFFFFu);
    renderer->SetBlendMode(2);
    const int L = x - client_.Left, T = y - client_.Top;
    displayer.DrawBox(L, T, width_, 1, 0xFF000000u);
    displayer.DrawBox(L, T + height_ - 1, width_, 1, 0xFF000000u);
    displayer.DrawBox(L, T, 1, height_, 0xFF000000u);
    displayer.DrawBox(L + width_ - 1, T, 1, height_, 0xFF000000u);
    if (font_ == nullptr) {
        return;
    }
    const int clientWidth = client_.Right - client_.Left;
    int top = 2;
    // Lines wrap to the client width. Each band is 2 pixels taller than the font, but bands
    // advance by the font height alone.
    for (const std::string& line : SplitTextLines(font_, caption_, clientWidth)) {
        Rect band{0, top, clientWidth, top + font_->TextHeight() + 2};
        displayer.DrawText(font_, x, y, line, 3, Colour(8), &band);
        top += font_->TextHeight();
    }
}

void GUIHottip::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) {
    GUIComponent::ParseXML(element, environment);
    if (element.HasAttribute("AttachTo")) {
        hasAttachTo_ = true;
        // Only the id is kept here; the lookup waits for CET_ADDED.
        attachTo_ = ParseNumber(element.Attribute("AttachTo"));
    }
}

} // namespace GUI
