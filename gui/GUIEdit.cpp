/*
 * Implements a text edit that keeps its text as lines_ without line breaks and rebuilds caption_
 * from them, joined by \r\n. The cursor is a (column, line) pair and the anchor is a second pair,
 * where anchorLine_ -1 means no selection; Normalised puts the two in order for copying, deleting
 * and drawing. Key presses, characters, mouse presses and drags move the cursor and the anchor.
 * Each move ends in ScrollToCursor, which keeps firstVisibleChar_, firstVisibleLine_ and
 * cursorPixel_ in step for DisplayContent and PositionAt to read back. A multiline edit gets two
 * scroll bars, created on CET_STYLE_CHANGED and placed on CET_SET_SIZE.
 */
#include "gui/GUIEdit.h"

#include "gui/ComponentDisplayer.h"
#include "gui/GUIScrollBar.h"
#include "gui/NumberSyntax.h"
#include "plugins/RenderTypes.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace GUI {

namespace {

// Child ids of the two scroll bars.
constexpr std::int32_t ID_VERTICAL_BAR = 2000000;
constexpr std::int32_t ID_HORIZONTAL_BAR = 2000001;

} // namespace

GUIEdit::GUIEdit(int x, int y, int width, int height, std::uint32_t style, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "Edit";
    style_ = style;
    // Only the low two bits are read, in AlignmentShift: 13 & 3 is 1, which stays left-aligned.
    textAlignment_ = 13;
    flags_ |= FLAG_TAB_STOP;
    // Sending CET_STYLE_CHANGED runs the same setup a later style change would, so a multiline
    // style gets its scroll bars here.
    ComponentEvent changed;
    changed.Type = CET_STYLE_CHANGED;
    ProcessEvent(changed);
}

int GUIEdit::LineHeight() const {
    // Falls back to 12 pixels when there is no font.
    return font_ != nullptr ? font_->TextHeight() : 12;
}

void GUIEdit::SyncCaption() {
    caption_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            caption_ += "\r\n";
        }
        caption_ += lines_[i];
    }
}

void GUIEdit::SetCaption(const std::string& caption) {
    // A \n starts a new line and a \r is dropped, so \r\n and \n each make one break. A
    // single-line edit joins the lines with no separator, so "a\r\nb" becomes "ab". The scroll is
    // forced so that STYLE_KEEP_SCROLL cannot keep an old offset into the new text.
    lines_.assign(1, std::string());
    for (char c : caption) {
        if (c == '\n') {
            lines_.emplace_back();
        } else if (c != '\r') {
            lines_.back().push_back(c);
        }
    }
    if (!IsMultiline() && lines_.size() > 1) {
        std::string joined;
        for (const std::string& line : lines_) {
            joined += line;
        }
        lines_.assign(1, joined);
    }
    cursorLine_ = cursorColumn_ = 0;
    anchorLine_ = anchorColumn_ = -1;
    firstVisibleLine_ = firstVisibleChar_ = 0;
    SyncCaption();
    ScrollToCursor(true);
}

bool GUIEdit::HasSelection() const {
    // An anchor that is set but sits at the cursor's position counts as no selection.
    return anchorLine_ >= 0 && (anchorLine_ != cursorLine_ || anchorColumn_ != cursorColumn_);
}

void GUIEdit::Normalised(int& fromColumn, int& fromLine, int& toColumn, int& toLine) const {
    fromColumn = anchorColumn_;
    fromLine = anchorLine_;
    toColumn = cursorColumn_;
    toLine = cursorLine_;
    if (fromLine > toLine || (fromLine == toLine && fromColumn > toColumn)) {
        std::swap(fromColumn, toColumn);
        std::swap(fromLine, toLine);
    }
}

// Lines are joined with \r\n, as in caption_. Example: with anchor (2,0), cursor (1,1) and lines
// "abcd" and "xyz", the result is "cd\r\nx".
void GUIEdit::GetSelectedText(std::string& text) const {
    text.clear();
    if (!HasSelection()) {
        return;
    }
    int fc, fl, tc, tl;
    Normalised(fc, fl, tc, tl);
    for (int line = fl; line <= tl; ++line) {
        const std::string& s = lines_[std::size_t(line)];
        std::size_t from = line == fl ? std::size_t(fc) : 0;
        std::size_t to = line == tl ? std::size_t(tc) : s.size();
        text += s.substr(from, to - from);
        if (line != tl) {
            text += "\r\n";
        }
    }
}

bool GUIEdit::SetSelection(int anchorColumn, int anchorLine, int cursorColumn, int cursorLine) {
    // All four values at -1 select everything: the anchor goes to the start and the cursor to the
    // end of the last line. Otherwise both positions have to lie in the text, with a column up to
    // the line length; if either is invalid nothing changes and the call returns false.
    if (anchorColumn == -1 && anchorLine == -1 && cursorColumn == -1 && cursorLine == -1) {
        anchorColumn_ = 0;
        anchorLine_ = 0;
        cursorLine_ = int(lines_.size()) - 1;
        cursorColumn_ = int(lines_.back().size());
        ScrollToCursor(false);
        return true;
    }
    auto valid = [&](int column, int line) {
        return line >= 0 && line < int(lines_.size()) && column >= 0 &&
               column <= int(lines_[std::size_t(line)].size());
    };
    if (!valid(anchorColumn, anchorLine) || !valid(cursorColumn, cursorLine)) {
        return false;
    }
    anchorColumn_ = anchorColumn;
    anchorLine_ = anchorLine;
    cursorColumn_ = cursorColumn;
    cursorLine_ = cursorLine;
    ScrollToCursor(false);
    return true;
}

void GUIEdit::DeleteSelection() {
    // With no real selection only the anchor is dropped. Otherwise the first line keeps its text
    // before the start and gains the last line's text after the end, the lines in between are
    // erased, and the cursor goes to the start.
    if (!HasSelection()) {
        anchorLine_ = anchorColumn_ = -1;
        return;
    }
    int fc, fl, tc, tl;
    Normalised(fc, fl, tc, tl);
    std::string& first = lines_[std::size_t(fl)];
    std::string tail = lines_[std::size_t(tl)].substr(std::size_t(tc));
    first.erase(std::size_t(fc));
    first += tail;
    lines_.erase(lines_.begin() + fl + 1, lines_.begin() + tl + 1);
    cursorLine_ = fl;
    cursorColumn_ = fc;
    anchorLine_ = anchorColumn_ = -1;
}

std::string GUIEdit::Filter(const std::string& text) const {
    // An empty allowed_ passes everything; line breaks always pass, so InsertText decides what
    // happens to them.
    if (allowed_.empty()) {
        return text;
    }
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r' || allowed_.find(c) != std::string::npos) {
            out.push_back(c);
        }
    }
    return out;
}

void GUIEdit::InsertText(const std::string& text) {
    // The selection is replaced first. A \n splits the line in a multiline edit and is dropped
    // otherwise. maxCharacters_ caps each line's length, with a negative value meaning no cap.
    // Characters over the cap are dropped one at a time while the rest continues, so a later \n
    // still starts a new line. caption_ stays stale until TextChanged runs.
    DeleteSelection();
    for (char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            if (!IsMultiline()) {
                continue;
            }
            std::string& line = lines_[std::size_t(cursorLine_)];
            std::string rest = line.substr(std::size_t(cursorColumn_));
            line.erase(std::size_t(cursorColumn_));
            lines_.insert(lines_.begin() + cursorLine_ + 1, rest);
            ++cursorLine_;
            cursorColumn_ = 0;
            continue;
        }
        std::string& line = lines_[std::size_t(cursorLine_)];
        if (maxCharacters_ >= 0 && int(line.size()) >= maxCharacters_) {
            continue;
        }
        line.insert(std::size_t(cursorColumn_), 1, c);
        ++cursorColumn_;
    }
}

void GUIEdit::TextChanged() {
    // caption_ is rebuilt before the root is told, so listeners read the new text.
    SyncCaption();
    RaiseEventToRoot(OET_EDIT_CHANGED);
    ScrollToCursor(false);
}

void GUIEdit::MoveCursor(int column, int line, bool extend) {
    // Extending keeps the anchor where the selection began and sets it at the old cursor only when
    // none is set; a plain move drops it. Both coordinates are clamped, so a request out of range
    // lands on the nearest end.
    if (extend) {
        if (anchorLine_ < 0) {
            anchorLine_ = cursorLine_;
            anchorColumn_ = cursorColumn_;
        }
    } else {
        anchorLine_ = anchorColumn_ = -1;
    }
    cursorLine_ = std::clamp(line, 0, int(lines_.size()) - 1);
    cursorColumn_ = std::clamp(column, 0, int(lines_[std::size_t(cursorLine_)].size()));
    ScrollToCursor(false);
}

int GUIEdit::AlignmentShift(int line) const {
    if (font_ == nullptr || line < 0 || line >= int(lines_.size())) {
        return 0;
    }
    const std::string& text = lines_[std::size_t(line)];
    // The free width is the client width minus the drawn text, measured from firstVisibleChar_ on
    // the cursor's line and from the start on other lines. Example: client 100 and text 40 wide
    // give 30 when centred (3) and 60 when right-aligned (2).
    const int first = line == cursorLine_ ? std::min(firstVisibleChar_, int(text.size())) : 0;
    const int free =
        (client_.Right - client_.Left) - font_->TextWidth(text.substr(std::size_t(first)));
    // A line wider than the box starts at the left edge whatever the
    // alignment, as the horizontal scrolling keeps the cursor in view from
    // there.
    if (free <= 0) {
        return 0;
    }
    switch (textAlignment_ & 3) {
    case 3:
        return free / 2;
    case 2:
        return free;
    default:
        return 0;
    }
}

void GUIEdit::PositionAt(Point p, int& column, int& line) const {
    // p is in client pixels. A single-line edit always hits the cursor's line.
    const int lineHeight = std::max(LineHeight(), 1);
    line = IsMultiline() ? firstVisibleLine_ + std::max(p.Y, 0) / lineHeight : cursorLine_;
    line = std::clamp(line, 0, int(lines_.size()) - 1);
    const std::string& text = lines_[std::size_t(line)];
    int first = line == cursorLine_ ? std::min(firstVisibleChar_, int(text.size())) : 0;
    column = first;
    if (font_ == nullptr) {
        return;
    }
    int left = AlignmentShift(line);
    // A point left of a character's middle lands before it, otherwise after it. Example: with
    // 8-pixel characters and no shift, x=11 passes the first character (11 >= 4) and stops before
    // the second (11 < 12), giving column 1.
    for (int i = first; i < int(text.size()); ++i) {
        int w = font_->TextWidth(text.substr(std::size_t(i), 1));
        if (p.X < left + w / 2) {
            column = i;
            return;
        }
        left += w;
        column = i + 1;
    }
}

bool GUIEdit::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    const bool active = IsEnabled();
    switch (event.Type) {
    case CET_KEY_DOWN:
        // A read-only edit passes no keys to HandleKey; characters go to HandleChar regardless.
        if (active && !IsReadOnly() && HandleKey(event)) {
            GUIComponent::ProcessEvent(event);
            return true;
        }
        break;
    case CET_CHAR:
        if (active && HandleChar(event.Key)) {
            GUIComponent::ProcessEvent(event);
            return true;
        }
        break;
    case CET_LBUTTON_DOWN:
        // leftHeld_ ignores a second press during a drag. The press collapses the anchor onto the
        // new cursor, so a drag extends from there and a plain click leaves an empty selection
        // that CET_LBUTTON_UP drops.
        if (active && !leftHeld_) {
            int column, line;
            PositionAt(Point{event.X, event.Y}, column, line);
            leftHeld_ = true;
            SetCapture(this);
            MoveCursor(column, line, false);
            anchorColumn_ = cursorColumn_;
            anchorLine_ = cursorLine_;
        }
        break;
    case CET_MOUSE_UPDATE:
        if (leftHeld_ && (event.Buttons & 1) != 0) {
            int column, line;
            // Coordinates are made relative to the client area only while this edit holds the
            // capture.
            Point p{event.X - client_.Left, event.Y - client_.Top};
            if (GetRoot()->Capture() != this) {
                p = Point{event.X, event.Y};
            }
            PositionAt(p, column, line);
            MoveCursor(column, line, true);
        }
        break;
    case CET_LBUTTON_UP:
        if (leftHeld_) {
            leftHeld_ = false;
            ReleaseCapture();
            if (!HasSelection()) {
                anchorLine_ = anchorColumn_ = -1;
            }
        }
        break;
    case CET_MOUSE_WHEEL:
        // Wheel events go to the vertical bar when there is one.
        if (vertical_ != nullptr) {
            vertical_->ProcessEvent(event);
            return true;
        }
        break;
    case CET_STYLE_CHANGED:
        // The bars are created once, the first time a multiline style is seen, and stay if the
        // style changes later.
        if (IsMultiline() && vertical_ == nullptr) {
            vertical_ = static_cast<GUIScrollBar*>(
                Add(std::make_unique<GUIScrollBar>(0, 0, 0, 0, 0, ID_VERTICAL_BAR)));
            horizontal_ = static_cast<GUIScrollBar*>(Add(std::make_unique<GUIScrollBar>(
                0, 0, 0, 0, GUIScrollBar::STYLE_HORIZONTAL, ID_HORIZONTAL_BAR)));
        }
        break;
    case CET_SET_SIZE: {
        bool result = GUIComponent::ProcessEvent(event);
        // Both bars are 20 pixels thick and each is shortened by 20 so they do not overlap in the
        // corner. Example: a 200x100 client puts the vertical bar at (180,0) at 20x80 and the
        // horizontal bar at (0,80) at 180x20.
        if (vertical_ != nullptr) {
            const int w = client_.Right - client_.Left;
            const int h = client_.Bottom - client_.Top;
            vertical_->SetPosition(w - 20, 0);
            vertical_->SetSize(20, std::max(0, h - 20));
            horizontal_->SetPosition(0, h - 20);
            horizontal_->SetSize(std::max(0, w - 20), 20);
        }
        return result;
    }
    default:
        break;
    }
    return GUIComponent::ProcessEvent(event);
}

void GUIEdit::ScrollToCursor(bool force) {
    const std::string& line = lines_[std::size_t(cursorLine_)];
    // The horizontal offset is recomputed when forced, without STYLE_KEEP_SCROLL, or when the
    // cursor is left of the view. It jumps back three characters at a time. Example: cursor 2 and
    // first 7 go to 4 and then to 1.
    if (force || (style_ & STYLE_KEEP_SCROLL) == 0 || cursorColumn_ < firstVisibleChar_) {
        firstVisibleChar_ = std::min(firstVisibleChar_, int(line.size()));
        while (cursorColumn_ < firstVisibleChar_) {
            firstVisibleChar_ = std::max(0, firstVisibleChar_ - 3);
        }
        if (font_ != nullptr) {
            // Room for two more characters after the cursor, but never more
            // than half the box: in a narrow box the margin alone would push
            // every character before the cursor out of sight. At the end of
            // the line only the cursor needs room. One character at a time,
            // so no more scrolls away than needs to.
            const int width = client_.Right - client_.Left;
            // Example: width 100 and a 10-pixel "W" give a limit of max(80, 50) = 80 mid-line and
            // 98 at the line's end.
            const int limit = cursorColumn_ == int(line.size())
                                  ? width - 2
                                  : std::max(width - 2 * font_->TextWidth("W"), width / 2);
            while (firstVisibleChar_ < cursorColumn_ &&
                   font_->TextWidth(line.substr(std::size_t(firstVisibleChar_),
                                                std::size_t(cursorColumn_ - firstVisibleChar_))) >
                       limit) {
                ++firstVisibleChar_;
            }
        }
    }
    const int visible = std::max(1, (client_.Bottom - client_.Top) / std::max(LineHeight(), 1));
    if (cursorLine_ < firstVisibleLine_) {
        firstVisibleLine_ = cursorLine_;
    } else if (cursorLine_ >= firstVisibleLine_ + visible) {
        firstVisibleLine_ = cursorLine_ - visible + 1;
    }
    // cursorPixel_ is the width of the text from the first visible character to the cursor,
    // without the alignment shift that DisplayContent adds.
    cursorPixel_ = 0;
    if (font_ != nullptr && cursorColumn_ > firstVisibleChar_) {
        cursorPixel_ = font_->TextWidth(line.substr(
            std::size_t(firstVisibleChar_), std::size_t(cursorColumn_ - firstVisibleChar_)));
    }
}

bool GUIEdit::GetCursorRect(Rect& rect) const {
    // The cursor shows only when the edit is enabled and focused, during the first half of each
    // blink second. A single-line edit centres it vertically.
    if (!IsEnabled() || !HasFocus() || blink_ > 0.5f) {
        return false;
    }
    const int lineHeight = LineHeight();
    const int y = IsMultiline() ? (cursorLine_ - firstVisibleLine_) * lineHeight
                                : (client_.Bottom - client_.Top - lineHeight) / 2;
    rect = Rect{cursorPixel_, y, cursorPixel_ + 2, y + lineHeight};
    return true;
}

void GUIEdit::Update(float elapsed) {
    blink_ += elapsed;
    // blink_ wraps into 0..1 however large elapsed is.
    while (blink_ >= 1.0f) {
        blink_ -= 1.0f;
    }
}

void GUIEdit::DisplayBackgroundAndEdges(ComponentDisplayer& displayer, int x, int y) {
    // The base fills with slot 15, so slot 5, or the displayer's default 15 when disabled, stands
    // in for the call and slot 15 is restored afterwards.
    const std::uint32_t face = colours_[15];
    colours_[15] = IsEnabled() ? colours_[5] : displayer.DefaultColour(15);
    GUIComponent::DisplayBackgroundAndEdges(displayer, x, y);
    colours_[15] = face;
}

void GUIEdit::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    const int lineHeight = LineHeight();
    const int clientHeight = client_.Bottom - client_.Top;
    Rect cursor;
    if (GetCursorRect(cursor)) {
        displayer.DrawBox(x + AlignmentShift(cursorLine_) + cursor.Left, y + cursor.Top, 2,
                          lineHeight, Colour(32));
    }
    if (font_ == nullptr) {
        return;
    }
    const int count = std::max(1, clientHeight / std::max(lineHeight, 1));
    // tl = -1 leaves fl..tl empty, so no line is marked when nothing is selected.
    int fc = 0, fl = 0, tc = 0, tl = -1;
    if (HasSelection()) {
        Normalised(fc, fl, tc, tl);
    }
    for (int i = 0; i < count; ++i) {
        const int index = firstVisibleLine_ + i;
        if (index >= int(lines_.size())) {
            break;
        }
        const std::string& line = lines_[std::size_t(index)];
        const int first = index == cursorLine_ ? std::min(firstVisibleChar_, int(line.size())) : 0;
        const int top = IsMultiline() ? i * lineHeight : (clientHeight - lineHeight) / 2;
        // The selection defaults to an empty span at the line's end and never starts before the
        // first visible character.
        int selFrom = int(line.size()), selTo = int(line.size());
        if (index >= fl && index <= tl) {
            selFrom = index == fl ? fc : 0;
            selTo = index == tl ? tc : int(line.size());
        }
        selFrom = std::max(selFrom, first);
        selTo = std::max(selTo, selFrom);
        auto width = [&](int from, int to) {
            return to > from
                       ? font_->TextWidth(line.substr(std::size_t(from), std::size_t(to - from)))
                       : 0;
        };
        const int shift = AlignmentShift(index);
        const int selX = shift + width(first, selFrom);
        const int selW = width(selFrom, selTo);
        if (selW > 0) {
            displayer.DrawBox(x + selX, y + top, selW, lineHeight, Colour(13));
        }
        struct Piece {
            int from, to;
            std::uint32_t colour;
        };
        // The part before the selection, the selection and the part after it are drawn in turn,
        // the selection in its own colour slot over the box drawn above.
        const Piece pieces[] = {{first, selFrom, Colour(8)},
                                {selFrom, selTo, Colour(14)},
                                {selTo, int(line.size()), Colour(8)}};
        int left = shift;
        for (const Piece& piece : pieces) {
            if (piece.to > piece.from) {
                // The area starts at left and runs to the client's right edge; left then moves
                // past the width of the piece.
                Rect area{left, top, client_.Right - client_.Left, top + lineHeight};
                displayer.DrawText(
                    font_, x, y,
                    line.substr(std::size_t(piece.from), std::size_t(piece.to - piece.from)), 0,
                    piece.colour, &area);
                left += width(piece.from, piece.to);
            }
        }
    }
}

void GUIEdit::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) {
    // AllowedCharacters sets the set used by Filter, and MaxCharacters sets the per-line cap used
    // by InsertText.
    GUIComponent::ParseXML(element, environment);
    if (element.HasAttribute("AllowedCharacters")) {
        allowed_ = element.Attribute("AllowedCharacters");
    }
    if (element.HasAttribute("MaxCharacters")) {
        maxCharacters_ = ParseNumber(element.Attribute("MaxCharacters"));
    }
}

} // namespace GUI
