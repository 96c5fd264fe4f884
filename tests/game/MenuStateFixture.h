#pragma once

// What the menu, options and level-done tests share: the state-change events
// registered with the global queue and recorded as the frame loop would
// deliver them, a fake input service registered as "Input", a hand-built
// screen standing in for a GUI document, and pushing its buttons the way
// the keyboard does. No application object exists, so the states run
// headless: no music, no level files, no GUI documents.

#include "core/Environment.h"
#include "core/EventQueue.h"
#include "gui/Component.h"
#include "gui/GUIButton.h"
#include "gui/GUILabel.h"
#include "tests/testkit/FakeInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TM::Testing {

struct PostedEvent {
    std::string Name;
    std::string Text;
    bool operator==(const PostedEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PostedEvent& event) {
    return out << event.Name << "(" << event.Text << ")";
}

class MenuStateFixture : public ::testing::Test, public NRV::IGlobalEventListener {
protected:
    static constexpr const char* EVENT_NAMES[] = {"App.ChangeState", "App.PushState",
                                                  "App.PopState", "App.ShutDown"};

    void SetUp() override {
        NRV::EventQueue& queue = NRV::EventQueue::Instance();
        for (const char* name : EVENT_NAMES) {
            ids_.emplace_back(queue.RegisterEvent(name), name);
        }
        queue.AddListener(this);
        NRV::Service::Environment::Instance().SetService("Input", &input);
    }

    void TearDown() override {
        NRV::Service::Environment::Instance().RemoveService("Input");
        NRV::EventQueue& queue = NRV::EventQueue::Instance();
        queue.RemoveListener(this);
        for (const auto& [id, name] : ids_) {
            queue.UnregisterEvent(id);
        }
    }

    void ProcessEvent(NRV::tGlobalEvent& event) override {
        for (const auto& [id, name] : ids_) {
            if (event.Type == id) {
                delivered_.push_back({name, event.Text});
            }
        }
    }

    // The events posted since the last call, in order.
    std::vector<PostedEvent> Posted() {
        NRV::EventQueue::Instance().ProcessEvents();
        return std::exchange(delivered_, {});
    }

    // A screen with a button for each of buttons and a label for each of
    // labels, as the state's GUI document would have them.
    GUI::Component* MakeScreen(std::initializer_list<std::int32_t> buttons,
                               std::initializer_list<std::int32_t> labels = {}) {
        screen = std::make_unique<GUI::Component>(0, 0, 640, 480);
        for (std::int32_t id : buttons) {
            screen->Add(std::make_unique<GUI::GUIButton>(0, 0, 100, 30, "", id));
        }
        for (std::int32_t id : labels) {
            screen->Add(std::make_unique<GUI::GUILabel>(0, 0, 100, 30, "", 15, id));
        }
        return screen.get();
    }

    GUI::Component& Component(std::int32_t id) {
        GUI::Component* component = screen->GetComponent(id);
        EXPECT_NE(component, nullptr) << id;
        return *component;
    }

    // Enter on the button, which clicks it when it is visible and enabled.
    void Push(std::int32_t id) {
        GUI::ComponentEvent enter;
        enter.Type = GUI::CET_KEY_DOWN;
        enter.Key = GUI::KEY_ENTER;
        Component(id).ProcessEvent(enter);
    }

    Testkit::FakeInput input;
    std::unique_ptr<GUI::Component> screen;

private:
    std::vector<std::pair<std::int32_t, std::string>> ids_;
    std::vector<PostedEvent> delivered_;
};

} // namespace TM::Testing
