/*
 * Records the output events a GUI raises, in arrival order, and builds mouse and key component
 * events for the tests. The tests read the record through Types, Count and Of, all of which scan
 * the public events vector.
 */
#pragma once

// Helpers for the GUI tests: a listener that records output events, and
// short ways to build component events.

#include "core/EventListener.h"
#include "gui/Component.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GuiTest {

// Keeps a copy of every event it is given. The vector is public, so a test may clear it between
// steps.
class Recorder : public NRV::EventListener<GUI::OutputEvent> {
public:
    bool ProcessEvent(const GUI::OutputEvent& event) override {
        events.push_back(event);
        return false;
    }
    // Types in order of arrival.
    std::vector<std::int32_t> Types() const {
        std::vector<std::int32_t> types;
        for (const auto& e : events) {
            types.push_back(e.Type);
        }
        return types;
    }
    // A null raiser matches events from any component. A non-null raiser counts only that
    // component's events of the given type.
    int Count(std::int32_t type, const GUI::Component* raiser = nullptr) const {
        return int(std::count_if(events.begin(), events.end(), [&](const GUI::OutputEvent& e) {
            return e.Type == type && (raiser == nullptr || e.Raiser == raiser);
        }));
    }
    std::vector<GUI::OutputEvent> Of(std::int32_t type) const {
        std::vector<GUI::OutputEvent> out;
        for (const auto& e : events) {
            if (e.Type == type) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::vector<GUI::OutputEvent> events;
};

inline GUI::ComponentEvent Mouse(std::int32_t type, int x, int y, int buttons = 0) {
    GUI::ComponentEvent e;
    e.Type = type;
    e.X = x;
    e.Y = y;
    e.Buttons = buttons;
    return e;
}

// The modifiers go into the event's Value field. The key code is narrowed to 16 bits, so codes
// above 0xFFFF lose their high bits.
inline GUI::ComponentEvent Key(std::int32_t type, int key, int modifiers = 0) {
    GUI::ComponentEvent e;
    e.Type = type;
    e.Key = std::uint16_t(key);
    e.Value = modifiers;
    return e;
}

} // namespace GuiTest
