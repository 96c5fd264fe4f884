#pragma once

// A combo box: a read-only edit showing the selected item, a "V" button at
// the right and a drop-down list box. The list is not part of the box's
// tree: while closed the box keeps it, while open it is a top-level child
// of the root owned by the box (so it lies inside the box), placed under
// the edit and shortened to the whole items that fit above the root's
// bottom edge.
//
// The list opens on a press of the edit, a push of the button, or the edit
// getting the focus, once the left button was seen up since the last
// opening. It closes when an item is chosen, when the focus or capture
// goes to a component outside the box, or on a press on the box's edge.
// A change of the selection raises OET_COMBO_SELECTED (index, data).

#include "gui/GUIComponent.h"

#include <memory>
#include <string>

namespace GUI {

class GUIButton;
class GUIEdit;
class GUIListBox;

class GUIComboBox : public GUIComponent {
public:
    GUIComboBox(int x = 0, int y = 0, int width = 0, int height = 0, std::int32_t id = 0);
    ~GUIComboBox() override;

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    bool ProcessEvent(const OutputEvent& event) override;

    virtual void Open();
    virtual void Close();
    int AddItem(const std::string& text, std::int32_t data = 0);
    void Clear();
    int ItemCount() const;
    std::string GetItemText(int index) const;
    std::int32_t GetItemData(int index) const;
    int GetSelected() const { return selected_; }
    virtual void Select(int index);

    bool IsOpen() const { return open_; }
    GUIEdit* Edit() const { return edit_; }
    GUIButton* Button() const { return button_; }
    GUIListBox* List() const { return list_; }

private:
    void Layout();
    void Show(int index);
    bool OutsideBox(std::intptr_t component) const;
    void Wheel(int value);

    GUIEdit* edit_ = nullptr;
    GUIButton* button_ = nullptr;
    GUIListBox* list_ = nullptr;
    // Holds the list while it is closed.
    std::unique_ptr<Component> closedList_;
    int selected_ = -1;
    bool open_ = false;
    bool leftWasUp_ = true;
    bool selecting_ = false;
};

} // namespace GUI
