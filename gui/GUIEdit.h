#pragma once

// A text edit box: text as lines, a cursor, a selection from an anchor to
// the cursor, Control+A to select everything, the system clipboard
// (Control+C, X, V), allowed characters, a maximum number of characters per
// line and number styles.
//
// Style bits: 0x1 decimal number (digits, one '.', a leading '-' unless
// 0x10); 0x2 integer (digits, a leading '-' unless 0x10); 0x4 upper case;
// 0x8 lower case; 0x10 no minus sign; 0x100 Enter raises OET_EDIT_ENTER;
// 0x200 several lines with scroll bars; 0x400 read only; 0x1000 keep the
// horizontal scroll position unless forced.
//
// Lines are drawn with the text alignment: centred or right-aligned while the
// visible part fits the box, else from its left edge. The numeric pad's keys
// move the cursor and delete (83) only with Num Lock off (no MOD_NUM_LOCK);
// with it on they type characters.
//
// Every change of the text raises OET_EDIT_CHANGED to the root. The caption
// is the text with lines joined by "\r\n"; SetCaption replaces the text and
// puts the cursor at the start. Texts are code page 1252.

#include "gui/GUIComponent.h"

#include <string>
#include <vector>

namespace GUI {

class GUIScrollBar;

class GUIEdit : public GUIComponent {
public:
    static constexpr std::uint32_t STYLE_DECIMAL = 0x1;
    static constexpr std::uint32_t STYLE_INTEGER = 0x2;
    static constexpr std::uint32_t STYLE_UPPER = 0x4;
    static constexpr std::uint32_t STYLE_LOWER = 0x8;
    static constexpr std::uint32_t STYLE_NO_MINUS = 0x10;
    static constexpr std::uint32_t STYLE_ENTER_EVENT = 0x100;
    static constexpr std::uint32_t STYLE_MULTILINE = 0x200;
    static constexpr std::uint32_t STYLE_READ_ONLY = 0x400;
    static constexpr std::uint32_t STYLE_KEEP_SCROLL = 0x1000;

    GUIEdit(int x = 0, int y = 0, int width = 0, int height = 0, std::uint32_t style = 0,
            std::int32_t id = 0);

    using GUIComponent::ProcessEvent;
    bool ProcessEvent(const ComponentEvent& event) override;
    void SetCaption(const std::string& caption) override;
    void Update(float elapsed) override;
    void DisplayContent(ComponentDisplayer& displayer, int x, int y) override;
    void DisplayBackgroundAndEdges(ComponentDisplayer& displayer, int x, int y) override;
    void ParseXML(const NRV::Strings::XMLElement& element, NRV::IEnvironment* environment) override;

    // -1: unlimited.
    virtual void SetMaxCharacters(int count) { maxCharacters_ = count; }
    // False while disabled, unfocused or in the dark blink phase.
    virtual bool GetCursorRect(Rect& rect) const;
    virtual void ScrollToCursor(bool force);
    virtual void GetSelectedText(std::string& text) const;
    virtual bool HasSelection() const;
    // All four -1 selects everything; positions outside the text are refused.
    virtual bool SetSelection(int anchorColumn, int anchorLine, int cursorColumn, int cursorLine);

    void SetAllowedCharacters(std::string characters) { allowed_ = std::move(characters); }
    const std::vector<std::string>& Lines() const { return lines_; }
    int CursorColumn() const { return cursorColumn_; }
    int CursorLine() const { return cursorLine_; }
    int FirstVisibleCharacter() const { return firstVisibleChar_; }

private:
    bool IsMultiline() const { return (style_ & STYLE_MULTILINE) != 0; }
    bool IsReadOnly() const { return (style_ & STYLE_READ_ONLY) != 0; }
    int LineHeight() const;
    bool HandleKey(const ComponentEvent& event);
    bool HandleChar(std::uint16_t code);
    void MoveCursor(int column, int line, bool extend);
    void DeleteSelection();
    void InsertText(const std::string& text);
    void TextChanged();
    void SyncCaption();
    // Pixels the visible part of a line moves right to follow the text
    // alignment (centred or right) inside the client area.
    int AlignmentShift(int line) const;
    // The text position under a point of the client area.
    void PositionAt(Point p, int& column, int& line) const;
    void Normalised(int& fromColumn, int& fromLine, int& toColumn, int& toLine) const;
    std::string Filter(const std::string& text) const;

    std::vector<std::string> lines_{std::string()};
    int cursorLine_ = 0;
    int cursorColumn_ = 0;
    int anchorColumn_ = -1;
    int anchorLine_ = -1;
    int firstVisibleLine_ = 0;
    int firstVisibleChar_ = 0;
    int cursorPixel_ = 0;
    float blink_ = 0;
    std::string allowed_;
    int maxCharacters_ = -1;
    bool leftHeld_ = false;
    GUIScrollBar* vertical_ = nullptr;
    GUIScrollBar* horizontal_ = nullptr;
};

} // namespace GUI
