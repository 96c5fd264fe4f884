// The edit box's keys: moving the cursor, selecting, deleting, the
// clipboard, and the characters it takes as typed (its filters and
// styles decide which).

#include "gui/GUIEdit.h"
#include "platform/Clipboard.h"

#include <cctype>

namespace GUI {

// Returns true when the key is consumed; false passes it on, for example a single-line box
// ignoring Up and Down, or Control not held with A, C, X or V.
bool GUIEdit::HandleKey(const ComponentEvent& event) {
    // With Num Lock on the numeric pad types its digits and its point as
    // characters; moving or deleting as well would do two things per key.
    if ((event.Value & MOD_NUM_LOCK) != 0 && event.Key >= KEY_NUMPAD7 &&
        event.Key <= KEY_NUMPAD_DECIMAL) {
        return false;
    }
    const bool shift = (event.Value & MOD_SHIFT) != 0;
    const bool control = (event.Value & MOD_CONTROL) != 0;
    // This is the length of the cursor's line when the key arrives; every case reads it before
    // changing the text.
    const int lineLength = int(lines_[std::size_t(cursorLine_)].size());
    switch (event.Key) {
    case KEY_LEFT:
    case KEY_NUMPAD4:
        // At the start of a line the cursor does not wrap to the previous line; the key only drops
        // the selection, even with Shift held.
        if (cursorColumn_ == 0) {
            anchorLine_ = anchorColumn_ = -1;
        } else {
            MoveCursor(cursorColumn_ - 1, cursorLine_, shift);
        }
        return true;
    case KEY_RIGHT:
    case KEY_NUMPAD6:
        if (cursorColumn_ >= lineLength) {
            anchorLine_ = anchorColumn_ = -1;
        } else {
            MoveCursor(cursorColumn_ + 1, cursorLine_, shift);
        }
        return true;
    case KEY_UP:
    case KEY_NUMPAD8:
    case KEY_DOWN:
    case KEY_NUMPAD2:
        if (!IsMultiline()) {
            return false;
        }
        // On the first line Up asks for line -1, and on the last line Down asks for one past the
        // end; MoveCursor receives those values as they are.
        MoveCursor(cursorColumn_,
                   cursorLine_ + (event.Key == KEY_UP || event.Key == KEY_NUMPAD8 ? -1 : 1), shift);
        return true;
    case KEY_HOME:
    case KEY_NUMPAD7:
        MoveCursor(0, control ? 0 : cursorLine_, shift);
        // This is set after the move, so Home always shows the line from its first character.
        firstVisibleChar_ = 0;
        return true;
    case KEY_END:
    case KEY_NUMPAD1: {
        int line = control ? int(lines_.size()) - 1 : cursorLine_;
        MoveCursor(int(lines_[std::size_t(line)].size()), line, shift);
        return true;
    }
    case KEY_DELETE:
    case KEY_NUMPAD_DECIMAL: // the numeric pad's Delete, Num Lock off
        if (HasSelection()) {
            DeleteSelection();
        } else if (cursorColumn_ < lineLength) {
            lines_[std::size_t(cursorLine_)].erase(std::size_t(cursorColumn_), 1);
        } else if (cursorLine_ + 1 < int(lines_.size())) {
            lines_[std::size_t(cursorLine_)] += lines_[std::size_t(cursorLine_) + 1];
            lines_.erase(lines_.begin() + cursorLine_ + 1);
        } else {
            return true;
        }
        TextChanged();
        return true;
    case KEY_BACKSPACE:
        if (HasSelection()) {
            DeleteSelection();
        } else if (cursorColumn_ > 0) {
            lines_[std::size_t(cursorLine_)].erase(std::size_t(cursorColumn_) - 1, 1);
            --cursorColumn_;
        } else if (cursorLine_ > 0) {
            // The column is taken before the lines are joined, so "ab" followed by "cd" becomes
            // "abcd" with the cursor at column 2, between b and c.
            cursorColumn_ = int(lines_[std::size_t(cursorLine_) - 1].size());
            lines_[std::size_t(cursorLine_) - 1] += lines_[std::size_t(cursorLine_)];
            lines_.erase(lines_.begin() + cursorLine_);
            --cursorLine_;
        } else {
            return true;
        }
        // The selection is dropped on every path that reaches this point, including after
        // DeleteSelection.
        anchorLine_ = anchorColumn_ = -1;
        TextChanged();
        return true;
    case KEY_A:
        if (!control) {
            return false;
        }
        SetSelection(-1, -1, -1, -1);
        return true;
    case KEY_C:
    case KEY_X:
        if (!control) {
            return false;
        }
        if (HasSelection()) {
            std::string text;
            GetSelectedText(text);
            // Copy leaves the text alone, so only cut reports a change; with no selection both
            // keys still count as handled.
            Platform::Clipboard::SetText(text);
            if (event.Key == KEY_X) {
                DeleteSelection();
                TextChanged();
            }
        }
        return true;
    case KEY_V:
        if (!control) {
            return false;
        }
        // The clipboard text goes through Filter first, and a change is raised even when nothing
        // is left to insert.
        InsertText(Filter(Platform::Clipboard::Text()));
        TextChanged();
        return true;
    case KEY_ENTER:
    case KEY_NUMPAD_ENTER: {
        // This is recorded before DeleteSelection so that a change is reported only when text was
        // removed or a line break inserted.
        const bool had = HasSelection();
        DeleteSelection();
        // With STYLE_ENTER_EVENT, Enter never inserts a line, even in a multi-line box.
        if ((style_ & STYLE_ENTER_EVENT) != 0) {
            if (had) {
                TextChanged();
            }
            RaiseEventToRoot(OET_EDIT_ENTER);
        } else if (IsMultiline()) {
            InsertText("\n");
            TextChanged();
        } else if (had) {
            TextChanged();
        }
        return true;
    }
    default:
        return false;
    }
}

bool GUIEdit::HandleChar(std::uint16_t code) {
    // A refused character still returns true (consumed); only read-only boxes and codes outside
    // 32..255 return false.
    if (IsReadOnly() || code < 32 || code > 255) {
        return false;
    }
    char c = char(code);
    // When allowed_ is empty, every code from 32 to 255 passes this check.
    if (!allowed_.empty() && allowed_.find(c) == std::string::npos) {
        return true;
    }
    const std::string& line = lines_[std::size_t(cursorLine_)];
    const bool digit = c >= '0' && c <= '9';
    // A minus is accepted only at column 0 of a line that does not already start with one: typing
    // '-' before "12" gives "-12", and a second '-' is refused.
    const bool minusOk = c == '-' && (style_ & STYLE_NO_MINUS) == 0 && cursorColumn_ == 0 &&
                         (line.empty() || line[0] != '-');
    if ((style_ & STYLE_INTEGER) != 0 && !digit && !minusOk) {
        return true;
    }
    // The decimal style also allows a single '.' per line, so "3.1" refuses another point.
    if ((style_ & STYLE_DECIMAL) != 0 && !digit && !minusOk &&
        !(c == '.' && line.find('.') == std::string::npos)) {
        return true;
    }
    // The limit applies to the cursor's line, and the check is skipped while there is a selection.
    if (maxCharacters_ >= 0 && int(line.size()) >= maxCharacters_ && !HasSelection()) {
        return true;
    }
    // When both case bits are set, lower case wins.
    if ((style_ & STYLE_LOWER) != 0) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    } else if ((style_ & STYLE_UPPER) != 0) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    InsertText(std::string(1, c));
    TextChanged();
    return true;
}

} // namespace GUI
