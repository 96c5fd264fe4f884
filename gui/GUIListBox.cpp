/*
 * Implements the list box. Items are text with an integer data value, laid out in rows of columns_
 * items, each itemWidth_ by itemHeight_, with firstVisible_ the index of the first item shown. The
 * child scroll bar counts rows: UpdateLayout sets its range, ScrollTo writes its value, and its
 * OET_SCROLLBAR_CHANGED events write firstVisible_ back. Mouse and key events change the hovered
 * and selected indices and raise events to the root. DisplayContent draws the highlights first,
 * then the text of the visible items.
 */
#include "gui/GUIListBox.h"

#include "gui/ComponentDisplayer.h"
#include "gui/GUIScrollBar.h"
#include "gui/NumberSyntax.h"
#include "platform/Clock.h"
#include "platform/SystemSettings.h"
#include "plugins/XRenderer.h"
#include "util/XMLElement.h"

#include <algorithm>

namespace GUI {

namespace {
constexpr int BAR_WIDTH = 20;
}

GUIListBox::GUIListBox(int x, int y, int width, int height, std::uint32_t style, std::int32_t id)
    : GUIComponent(x, y, width, height, id) {
    className_ = "ListBox";
    style_ = style;
    textAlignment_ = 13;
    flags_ |= FLAG_TAB_STOP;
    // Add takes ownership of the bar while the raw pointer is kept for later use. The list listens
    // to the bar's events, and the bar is taken out of the tab order.
    bar_ = static_cast<GUIScrollBar*>(Add(std::make_unique<GUIScrollBar>()));
    bar_->ModifyFlags(0, FLAG_TAB_STOP);
    bar_->AddListener(this);
    // The initial width leaves room for the bar; UpdateLayout recomputes it from the client area.
    itemWidth_ = std::max(0, width - BAR_WIDTH);
    UpdateLayout();
}

GUIListBox::~GUIListBox() {
    bar_->RemoveListener(this);
}

int GUIListBox::BarWidth() const {
    return bar_->IsVisible() ? bar_->Width() : 0;
}

void GUIListBox::UpdateLayout() {
    const int w = client_.Right - client_.Left;
    const int h = client_.Bottom - client_.Top;
    // Only whole rows count, and max(…, 1) avoids dividing by zero: a client height of 100 with
    // items 18 high gives 5 rows.
    visibleRows_ = std::max(0, h / std::max(itemHeight_, 1));
    if ((style_ & STYLE_COLUMNS) == 0) {
        columns_ = 1;
    }
    // The row count rounds up: 7 items in 3 columns take 3 rows.
    const int rows = (ItemCount() + columns_ - 1) / columns_;
    const bool fits = rows <= visibleRows_;
    // The bar is hidden only when STYLE_HIDE_BAR is set and every row fits.
    const bool showBar = !((style_ & STYLE_HIDE_BAR) != 0 && fits);
    if (showBar != bar_->IsVisible()) {
        bar_->SetVisible(showBar);
    }
    bar_->SetPosition(w - BAR_WIDTH, 0);
    bar_->SetSize(BAR_WIDTH, h);
    // The range is in rows, from 0 to the number of rows beyond the visible ones: 12 rows with 5
    // visible give 0..7, and the third argument is 5.
    bar_->SetRange(0, std::max(0, rows - visibleRows_), std::max(visibleRows_, 1));
    if ((style_ & STYLE_COLUMNS) == 0) {
        itemWidth_ = std::max(0, w - BarWidth());
    }
    // This clamp keeps the last page full: 12 rows, 5 visible and 2 columns allow a first item of
    // at most 14.
    const int maxFirst = std::max(0, rows - visibleRows_) * columns_;
    if (firstVisible_ > maxFirst) {
        firstVisible_ = maxFirst;
    }
}

void GUIListBox::SetItemSize(int height, int width) {
    // In column style the width is at least 4, and the column count is how many items fit beside
    // the bar: a client width of 300 minus 20, divided by width 64, gives 4 columns.
    itemHeight_ = std::clamp(height, 1, MAX_COORDINATE);
    width = std::min(width, MAX_COORDINATE);
    const int clientWidth = client_.Right - client_.Left - BarWidth();
    if ((style_ & STYLE_COLUMNS) != 0) {
        itemWidth_ = std::max(width, 4);
        columns_ = std::max(1, clientWidth / itemWidth_);
    } else {
        columns_ = 1;
        itemWidth_ = std::max(0, clientWidth);
    }
    UpdateLayout();
}

int GUIListBox::FindItem(const std::string& text) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text == text) {
            return int(i);
        }
    }
    return -1;
}

int GUIListBox::FindItemData(std::int32_t data) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].data == data) {
            return int(i);
        }
    }
    return -1;
}

void GUIListBox::EnsureVisible(int index) {
    if (index < 0 || columns_ <= 0) {
        return;
    }
    // The list scrolls only as far as needed. An item above the view becomes the top row; an item
    // below becomes the bottom row. With one column and 5 rows, index 9 makes the first item 5.
    const int row = index / columns_;
    const int firstRow = firstVisible_ / columns_;
    if (row < firstRow) {
        ScrollTo(row * columns_);
    } else if (visibleRows_ > 0 && row >= firstRow + visibleRows_) {
        ScrollTo((row - visibleRows_ + 1) * columns_);
    }
}

void GUIListBox::ScrollTo(int firstVisible) {
    firstVisible_ = std::max(0, firstVisible);
    bar_->SetValue(firstVisible_ / std::max(columns_, 1));
}

void GUIListBox::Select(int index) {
    // Out-of-range indices become -1 (no selection). The event is raised even when the selection
    // does not change, and it carries data 0 for -1.
    if (index < 0 || index >= ItemCount()) {
        index = -1;
    }
    selected_ = index;
    EnsureVisible(index);
    RaiseEventToRoot(OET_LIST_SELECTED, index, GetItemData(index));
}

int GUIListBox::AddItem(const std::string& text, std::int32_t data) {
    items_.push_back(Item{text, data});
    UpdateLayout();
    return ItemCount() - 1;
}

void GUIListBox::Clear() {
    items_.clear();
    selected_ = hovered_ = -1;
    firstVisible_ = 0;
    UpdateLayout();
}

std::string GUIListBox::GetItemText(int index) const {
    return index >= 0 && index < ItemCount() ? items_[std::size_t(index)].text : std::string();
}

void GUIListBox::SetItemText(int index, const std::string& text) {
    if (index >= 0 && index < ItemCount()) {
        items_[std::size_t(index)].text = text;
    }
}

void GUIListBox::SetItemData(int index, std::int32_t data) {
    if (index >= 0 && index < ItemCount()) {
        items_[std::size_t(index)].data = data;
    }
}

std::int32_t GUIListBox::GetItemData(int index) const {
    return index >= 0 && index < ItemCount() ? items_[std::size_t(index)].data : 0;
}

bool GUIListBox::GetItemRect(int index, Rect& rect) const {
    // Only items on a shown row get a rectangle, relative to the client origin.
    if (index < firstVisible_ || index >= ItemCount() || columns_ <= 0) {
        return false;
    }
    const int offset = index - firstVisible_;
    const int row = offset / columns_;
    const int column = offset % columns_;
    if (row >= visibleRows_) {
        return false;
    }
    rect = Rect{column * itemWidth_, row * itemHeight_, (column + 1) * itemWidth_,
                (row + 1) * itemHeight_};
    return true;
}

Rect GUIListBox::GetItemsRect() const {
    return Rect{0, 0, columns_ * itemWidth_, visibleRows_ * itemHeight_};
}

int GUIListBox::ItemAt(Point p) const {
    if (p.X < 0 || p.Y < 0 || itemWidth_ <= 0) {
        return -1;
    }
    const int column = p.X / itemWidth_;
    if (column >= columns_) {
        return -1;
    }
    // The row under the point is counted from firstVisible_: y 40 with height 18 gives row 2, so
    // with 2 columns, column 1 and a first item of 4, the index is 9.
    const int index = (p.Y / std::max(itemHeight_, 1)) * columns_ + column + firstVisible_;
    return index < ItemCount() ? index : -1;
}

void GUIListBox::SetHovered(int index) {
    // Returning early on no change keeps repeated mouse updates over one item from raising events.
    if (index == hovered_) {
        return;
    }
    hovered_ = index;
    RaiseEventToRoot(OET_LIST_HOVER, index, GetItemData(index));
}

bool GUIListBox::ProcessEvent(const ComponentEvent& event) {
    if (IsDeleted()) {
        return false;
    }
    DispatchScope scope;
    switch (event.Type) {
    case CET_MOUSE_UPDATE:
        if (IsEnabled()) {
            SetHovered(ItemAt(Point{event.X, event.Y}));
        }
        break;
    case CET_MOUSE_LEAVE:
        SetHovered(-1);
        break;
    case CET_LBUTTON_DOWN:
        // Clicks on the child bar are left to it. A double click is a second click on the already
        // selected item within the double-click time, and the time is recorded for every click,
        // including clicks on empty space.
        if (IsEnabled() && (style_ & STYLE_CLICK_SELECTS) != 0 &&
            ChildAt(Point{event.X, event.Y}) == nullptr) {
            const int index = ItemAt(Point{event.X, event.Y});
            const std::uint32_t now = Platform::Clock::TickCount();
            const bool again = index >= 0 && index == selected_ &&
                               now - lastClick_ <= Platform::SystemSettings::DoubleClickTime();
            lastClick_ = now;
            Select(index);
            if (again) {
                RaiseEventToRoot(OET_LIST_DOUBLE_CLICKED, index);
            }
        }
        break;
    case CET_MOUSE_WHEEL:
        bar_->ProcessEvent(event);
        return true;
    case CET_KEY_DOWN: {
        if (!IsEnabled()) {
            break;
        }
        const int last = ItemCount() - 1;
        const int page = std::max(1, visibleRows_ * columns_);
        // -2 marks a key that does not navigate. With no selection, Page Up gives max(-1 - page,
        // 0) = 0.
        int target = -2;
        switch (event.Key) {
        case KEY_DOWN:
        case KEY_NUMPAD2:
            target = selected_ < 0 ? 0 : std::min(selected_ + columns_, last);
            break;
        case KEY_UP:
        case KEY_NUMPAD8:
            target = selected_ < 0 ? 0 : std::max(selected_ - columns_, 0);
            break;
        case KEY_PAGE_DOWN:
        case KEY_NUMPAD3:
            target = std::min(std::max(selected_, 0) + page, last);
            break;
        case KEY_PAGE_UP:
        case KEY_NUMPAD9:
            target = std::max(selected_ - page, 0);
            break;
        case KEY_HOME:
        case KEY_NUMPAD7:
            target = 0;
            break;
        case KEY_END:
        case KEY_NUMPAD1:
            target = last;
            break;
        default:
            break;
        }
        if (target != -2) {
            // On an empty list nothing is selected, but the key still counts as handled.
            if (last >= 0) {
                Select(target);
            }
            GUIComponent::ProcessEvent(event);
            return true;
        }
        break;
    }
    case CET_SET_SIZE: {
        bool result = GUIComponent::ProcessEvent(event);
        // A resize returns the list to one column and recomputes the width, so column style needs
        // SetItemSize again.
        itemWidth_ = std::max(0, client_.Right - client_.Left - BAR_WIDTH);
        columns_ = 1;
        UpdateLayout();
        return result;
    }
    default:
        break;
    }
    return GUIComponent::ProcessEvent(event);
}

bool GUIListBox::ProcessEvent(const OutputEvent& event) {
    if (event.Raiser == bar_ && event.Type == OET_SCROLLBAR_CHANGED) {
        // The bar's value is a row; multiplying by columns_ turns it into an item index.
        firstVisible_ = int(event.Param1) * std::max(columns_, 1);
    }
    return false;
}

void GUIListBox::DisplayContent(ComponentDisplayer& displayer, int x, int y) {
    if (font_ == nullptr) {
        return;
    }
    const int width = client_.Right - client_.Left - BarWidth();
    auto rowOf = [&](int index) {
        // This is the item's row offset in pixels from the first visible row. The highlight boxes
        // span the whole width beside the bar, not just one column.
        return (index / std::max(columns_, 1)) * itemHeight_ -
               (firstVisible_ / std::max(columns_, 1)) * itemHeight_;
    };
    if (selected_ >= 0) {
        displayer.DrawBox(x, y + rowOf(selected_), width, itemHeight_, Colour(13));
    }
    if (hovered_ >= 0 && (style_ & STYLE_NO_HOVER) == 0) {
        displayer.DrawBox(x, y + rowOf(hovered_), width, itemHeight_, Colour(25));
    }
    if (displayer.Renderer() != nullptr) {
        displayer.Renderer()->SetBlendMode(3);
    }
    const int height = client_.Bottom - client_.Top;
    for (int i = firstVisible_; i < ItemCount(); ++i) {
        Rect rect;
        // Items below the client area, or without an item rectangle, are skipped, but the loop
        // still runs to the last item.
        if (rowOf(i) >= height || !GetItemRect(i, rect)) {
            continue;
        }
        const bool bright = i == selected_ || (i == hovered_ && (style_ & STYLE_NO_HOVER) == 0);
        displayer.DrawText(font_, x, y, items_[std::size_t(i)].text, textAlignment_,
                           bright ? Colour(14) : Colour(8), &rect);
    }
}

void GUIListBox::ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) {
    GUIComponent::ParseXML(element, environment);
    // SetItemSize runs when either attribute is present, keeping the current height when only
    // ItemWidth is given.
    if (element.HasAttribute("ItemHeight") || element.HasAttribute("ItemWidth")) {
        SetItemSize(element.HasAttribute("ItemHeight")
                        ? ParseNumber(element.Attribute("ItemHeight"))
                        : itemHeight_,
                    ParseNumber(element.Attribute("ItemWidth")));
    }
}

} // namespace GUI
