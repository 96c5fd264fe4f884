#pragma once

// A list of items (text and a 32-bit data value each) in rows of the item
// height, optionally in several columns (style 0x2), with a vertical scroll
// bar (20 pixels wide at the right). Style bits: 0x1 clicks select, 0x2
// several columns, 0x4 hide the scroll bar when everything fits, 0x8 no
// mouse-over highlight.
//
// Selecting raises OET_LIST_SELECTED (index, data); the item under the
// mouse raises OET_LIST_HOVER when it changes; clicking the selected item
// again within the double-click time raises OET_LIST_DOUBLE_CLICKED.
// Indices beyond the items do nothing (texts "", data 0, finds -1).

#include "gui/GUIComponent.h"

#include <string>
#include <vector>

namespace GUI {

class GUIScrollBar;

class GUIListBox : public GUIComponent {
public:
    static constexpr std::uint32_t STYLE_CLICK_SELECTS = 0x1;
    static constexpr std::uint32_t STYLE_COLUMNS = 0x2;
    static constexpr std::uint32_t STYLE_HIDE_BAR = 0x4;
    static constexpr std::uint32_t STYLE_NO_HOVER = 0x8;

    GUIListBox(int x = 0, int y = 0, int width = 0, int height = 0, std::uint32_t style = 0,
               std::int32_t id = 0);
    ~GUIListBox() override;

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent& event) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;

    virtual void UpdateLayout();
    virtual int FindItem(const std::string& text) const;
    virtual int FindItemData(std::int32_t data) const;
    virtual void Select(int index);
    virtual int GetSelected() const { return selected_; }
    virtual std::int32_t GetSelectedData() const { return GetItemData(selected_); }
    virtual int ItemCount() const { return int(items_.size()); }
    virtual int AddItem(const std::string& text, std::int32_t data = 0);
    virtual void Clear();
    virtual std::string GetItemText(int index) const;
    virtual void SetItemText(int index, const std::string& text);
    virtual void SetItemData(int index, std::int32_t data);
    virtual std::int32_t GetItemData(int index) const;
    virtual bool GetItemRect(int index, Rect& rect) const;
    virtual Rect GetItemsRect() const;
    virtual void SetItemSize(int height, int width);

    int ItemHeight() const { return itemHeight_; }
    int FirstVisible() const { return firstVisible_; }
    int VisibleRows() const { return visibleRows_; }
    int Hovered() const { return hovered_; }
    // -1 beyond the items or right of the columns.
    int ItemAt(Point p) const;
    GUIScrollBar* ScrollBar() const { return bar_; }

private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    void SetHovered(int index);
    void ScrollTo(int firstVisible);
    void EnsureVisible(int index);
    int BarWidth() const;

    std::vector<Item> items_;
    int selected_ = -1;
    int hovered_ = -1;
    int firstVisible_ = 0;
    int itemHeight_ = 12;
    int itemWidth_ = 0;
    int columns_ = 1;
    int visibleRows_ = 0;
    std::uint32_t lastClick_ = 0;
    bool leftWasUp_ = true;
    GUIScrollBar* bar_ = nullptr;
};

} // namespace GUI
