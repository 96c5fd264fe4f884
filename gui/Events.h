#pragma once

// The two event records of the GUI toolkit and their numbers.
//
// A ComponentEvent goes into a component (Component::ProcessEvent) and tells
// it what happened to it; positions are in the receiving component's
// coordinates. An OutputEvent comes out of a component and tells the game
// what the component did. Output parameters are pointer-sized because some
// of them carry objects (the component getting the focus, a drag record, a
// display record); numbers travel in them unchanged.

#include <cstdint>

namespace GUI {

class Component;

struct ComponentEvent {
    std::int32_t Type = 0;
    // 1 left, 2 right.
    std::int32_t Buttons = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Value = 0;
    // Key code or character code.
    std::uint16_t Key = 0;
    Component* Concerned = nullptr;
};

struct OutputEvent {
    std::int32_t Type = 0;
    std::int32_t ID = 0;
    std::intptr_t Param1 = 0;
    std::intptr_t Param2 = 0;
    std::intptr_t Param3 = 0;
    std::intptr_t Param4 = 0;
    Component* Raiser = nullptr;
};

enum ComponentEventType : std::int32_t {
    CET_MOUSE_ENTER = 1,
    CET_MOUSE_LEAVE = 2,
    CET_MOUSE_UPDATE = 3,
    CET_MOUSE_WHEEL = 4,
    CET_LBUTTON_DOWN = 5,
    CET_LBUTTON_UP = 6,
    CET_NC_MOUSE_UPDATE = 7,
    CET_RBUTTON_DOWN = 8,
    CET_RBUTTON_UP = 9,
    CET_NC_LBUTTON_DOWN = 10,
    CET_NC_LBUTTON_UP = 11,
    CET_NC_RBUTTON_DOWN = 12,
    CET_NC_RBUTTON_UP = 13,
    CET_KEY_DOWN = 32,
    CET_KEY_UP = 33,
    CET_CHAR = 34,
    CET_FOCUS_GAINED = 48,
    CET_FOCUS_LOST = 49,
    CET_SET_SIZE = 256,
    CET_SET_POSITION = 257,
    CET_CLOSE = 258,
    CET_ADDED = 259,
    CET_REMOVED = 260,
    CET_ENABLE = 261,
    CET_SET_CLIENT_SIZE = 262,
    CET_SET_CAPTION = 263,
    CET_STYLE_CHANGED = 264,
    CET_FLAGS_CHANGED = 265,
    CET_EDGE_CHANGED = 266,
    CET_CUSTOM_SECTION_CHANGED = 267,
    // The displayer's client area took a new size (width, height in X, Y).
    CET_DISPLAY_RESIZED = 512,
    CET_DRAG_QUERY = 768,
    CET_CLICKED = 65536,
    CET_CLOSE_REQUEST = 66048,
};

enum OutputEventType : std::int32_t {
    OET_MOUSE_ENTERED = 0x1000,
    OET_MOUSE_LEFT = 0x1001,
    OET_LBUTTON_UP = 0x1002,
    OET_LBUTTON_DOWN = 0x1003,
    OET_MOUSE_MOVED = 0x1004,
    OET_RBUTTON_UP = 0x1005,
    OET_RBUTTON_DOWN = 0x1006,
    OET_MOUSE_WHEEL = 0x1007,
    // The mouse went from the enabled container's own area, or from outside
    // it, onto one of its children (x, y in the container, buttons, value).
    // The child's own OET_MOUSE_ENTERED does not come from a disabled
    // child; this does, so an owner of the bare area learns it was left.
    OET_MOUSE_ONTO_CHILD = 0x1008,
    OET_KEY_DOWN = 0x1100,
    OET_KEY_UP = 0x1101,
    OET_CHAR = 0x1102,
    OET_LIST_HOVER = 0x1200,
    // Drawing of a component with flag FLAG_OWNER_DRAWN; Param1 is the
    // DisplayRecord.
    OET_OWNER_DRAW = 0x1300,
    OET_FOCUS_LOST = 0x2000,
    OET_FOCUS_GAINED = 0x2001,
    OET_CAPTURE_GAINED = 0x2010,
    OET_CAPTURE_LOST = 0x2011,
    OET_ADDED = 0x2020,
    OET_REMOVED = 0x2021,
    OET_DROP_REJECTED = 0x2031,
    OET_DROPPED = 0x2032,
    OET_DRAG_START = 0x2033,
    OET_BUTTON_PUSHED = 0x3000,
    OET_BUTTON_DOWN = 0x3001,
    OET_BUTTON_UP = 0x3002,
    OET_SLIDER_RELEASED = 0x4001,
    OET_SLIDER_CHANGED = 0x4002,
    OET_EDIT_CHANGED = 0x5000,
    OET_EDIT_ENTER = 0x5001,
    OET_SCROLLBAR_CHANGED = 0x6000,
    OET_LIST_SELECTED = 0x7000,
    OET_LIST_DOUBLE_CLICKED = 0x7001,
    OET_LABEL_DOUBLE_CLICKED = 0x8100,
    OET_MOVED = 0x9000,
    OET_DELETING = 0x9100,
    OET_CLOSE_REQUESTED = 0x9101,
    OET_COMBO_SELECTED = 0xA000,
};

// Component flags.
enum ComponentFlag : std::uint32_t {
    FLAG_HIDDEN = 0x1,
    FLAG_DISABLED = 0x2,
    FLAG_FOCUSED = 0x4,
    FLAG_MOUSE_OVER = 0x8,
    FLAG_MOVABLE = 0x10,
    FLAG_PUSHED = 0x20,
    FLAG_DELETED = 0x40,
    FLAG_TAB_STOP = 0x80,
    FLAG_NO_CLICK_FOCUS = 0x400,
    FLAG_DRAG_IMAGE = 0x800,
    FLAG_CAPTION_FROM_TABLE = 0x1000,
    FLAG_OWNER_DRAWN = 0x4000,
    FLAG_DRAG_SOURCE = 0x8000,
    FLAG_DROP_TARGET = 0x10000,
    // Never under the mouse: pointing and clicking reach what lies beneath.
    FLAG_MOUSE_TRANSPARENT = 0x20000,
};

// Edge flags.
enum EdgeFlag : std::uint32_t {
    EDGE_SUNKEN = 0x1,
    EDGE_THIN = 0x2,
    EDGE_RAISED = 0x4,
    EDGE_NO_BACKGROUND = 0x8,
    EDGE_TILED_BACKGROUND = 0x10,
    EDGE_TILED_SIDES = 0x20,
    EDGE_NO_FOCUS_FRAME = 0x100,
};

// Key codes the toolkit reacts to (scan-code numbers of the input layer).
enum GuiKey : std::uint16_t {
    KEY_BACKSPACE = 14,
    KEY_TAB = 15,
    KEY_ENTER = 28,
    KEY_A = 30,
    KEY_C = 46,
    KEY_V = 47,
    KEY_X = 45,
    KEY_SPACE = 57,
    KEY_NUMPAD7 = 71,
    KEY_NUMPAD8 = 72,
    KEY_NUMPAD9 = 73,
    KEY_NUMPAD4 = 75,
    KEY_NUMPAD6 = 77,
    KEY_NUMPAD1 = 79,
    KEY_NUMPAD2 = 80,
    KEY_NUMPAD3 = 81,
    KEY_NUMPAD_DECIMAL = 83,
    KEY_NUMPAD_ENTER = 156,
    KEY_HOME = 199,
    KEY_UP = 200,
    KEY_PAGE_UP = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_END = 207,
    KEY_DOWN = 208,
    KEY_PAGE_DOWN = 209,
    KEY_DELETE = 211,
};

// Modifier bits of key events.
inline constexpr std::int32_t MOD_CONTROL = 1;
inline constexpr std::int32_t MOD_SHIFT = 2;
// Num Lock is on: the numeric pad's keys type characters (CET_CHAR) and are
// no cursor keys.
inline constexpr std::int32_t MOD_NUM_LOCK = 8;

// What a drag carries: the component dragged and the one it came from.
struct DragRecord {
    Component* Dragged = nullptr;
    Component* Source = nullptr;
};

} // namespace GUI
