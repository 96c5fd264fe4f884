/*
 * Implements the global named-event queue: names map to ids that only grow, posted events collect
 * in current_ until ProcessEvents hands them out, and sent events go straight to the listeners.
 * Listener changes made while a delivery runs wait in pendingAdd_ and pendingRemove_ until the
 * outermost delivery ends. The queue is itself a listener that answers the two add and remove
 * events, so such changes can be posted like any other event.
 */
#include "core/EventQueue.h"

#include "platform/DebugOutput.h"

#include <algorithm>

namespace NRV {

EventQueue& EventQueue::Instance() {
    static EventQueue queue;
    return queue;
}

EventQueue::EventQueue() {
    // On a new queue these are the first two registrations, ids 1 and 2.
    addListenerId_ = RegisterEvent("Queue.AddListener");
    removeListenerId_ = RegisterEvent("Queue.RemoveListener");
    // Listed first, so in each batch it runs queued add and remove requests before other listeners
    // see that batch; those changes are then deferred to the batch's end.
    AddListener(this);
}

EventQueue::~EventQueue() {
    UnregisterEvent(addListenerId_);
    UnregisterEvent(removeListenerId_);
    // Its own two names are gone now, so any name left was registered elsewhere and never
    // unregistered.
    if (!names_.empty()) {
        DebugPrint("EventQueue %d Events not unregistered!", int(names_.size()));
        for (const auto& [name, id] : names_) {
            DebugPrint("Event %s", name.c_str());
        }
    }
}

std::int32_t EventQueue::RegisterEvent(const std::string& name) {
    auto it = names_.find(name);
    if (it != names_.end()) {
        return it->second;
    }
    // A name unregistered and registered again gets a new id, since nameCount_ only grows.
    ++nameCount_;
    names_.emplace(name, nameCount_);
    return nameCount_;
}

void EventQueue::UnregisterEvent(std::int32_t id) {
    auto it = std::find_if(names_.begin(), names_.end(),
                           [id](const auto& entry) { return entry.second == id; });
    if (it != names_.end()) {
        names_.erase(it);
    }
}

std::int32_t EventQueue::EventId(const std::string& name) {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}

void EventQueue::AddListener(IGlobalEventListener* listener) {
    // A listener waiting in pendingAdd_ is as good as listed: appending it
    // again would deliver every later event to it twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end() ||
        std::find(pendingAdd_.begin(), pendingAdd_.end(), listener) != pendingAdd_.end()) {
        // Removed and added again within one delivery: it stays.
        if (pendingRemove_.erase(listener) > 0) {
            listener->Removed = false;
        }
        return;
    }
    // Only a batch defers additions: during a send outside one, the listener is appended at once
    // and the running index walk reaches it, so it also gets the event being sent.
    if (processing_) {
        listenersChanged_ = true;
        pendingAdd_.push_back(listener);
    } else {
        listener->Removed = false;
        listeners_.push_back(listener);
    }
}

void EventQueue::RemoveListener(IGlobalEventListener* listener) {
    // Erasing during a send would shift the list under SendEvent's walk and
    // skip the listener after the removed one.
    if (processing_ || sendDepth_ > 0) {
        listenersChanged_ = true;
        listener->Removed = true;
        pendingRemove_.insert(listener);
        return;
    }
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) {
        listeners_.erase(it);
    }
}

tGlobalEvent EventQueue::Build(std::int32_t id, std::intptr_t p1, std::intptr_t p2,
                               std::intptr_t p3, std::intptr_t p4) const {
    tGlobalEvent event;
    event.Type = id;
    event.Param1 = p1;
    event.Param2 = p2;
    event.Param3 = p3;
    event.Param4 = p4;
    return event;
}

void EventQueue::PostEvent(const std::string& name, std::intptr_t p1, std::intptr_t p2,
                           std::intptr_t p3, std::intptr_t p4) {
    std::int32_t id = EventId(name);
    // An unknown name is dropped without a message, unlike the text overload.
    if (id != -1) {
        PostEvent(Build(id, p1, p2, p3, p4));
    }
}

void EventQueue::PostEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                           std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
    std::int32_t id = EventId(name);
    if (id == -1) {
        DebugPrint("Event %s not found (%d Events registered)", name.c_str(), nameCount_);
        return;
    }
    tGlobalEvent event = Build(id, p1, p2, p3, p4);
    event.Text = text;
    PostEvent(event);
}

void EventQueue::PostEvent(const std::string& name, const tGlobalEvent& event) {
    std::int32_t id = EventId(name);
    if (id != -1) {
        tGlobalEvent copy = event;
        copy.Type = id;
        PostEvent(copy);
    }
}

// During a batch, posts go to next_, so the following ProcessEvents call delivers them, never the
// batch under way.
void EventQueue::PostEvent(const tGlobalEvent& event) {
    (processing_ ? next_ : current_).push_back(event);
}

void EventQueue::SendEvent(const std::string& name, const tGlobalEvent& event) {
    std::int32_t id = EventId(name);
    if (id != -1) {
        tGlobalEvent copy = event;
        copy.Type = id;
        SendEvent(copy);
    }
}

void EventQueue::SendEvent(const std::string& name, const std::string& text, std::intptr_t p1,
                           std::intptr_t p2, std::intptr_t p3, std::intptr_t p4) {
    std::int32_t id = EventId(name);
    if (id != -1) {
        tGlobalEvent event = Build(id, p1, p2, p3, p4);
        event.Text = text;
        SendEvent(event);
    }
}

void EventQueue::SendEvent(const tGlobalEvent& event) {
    ++sendDepth_;
    // Index walk: a listener may add others while it handles the event.
    // Removed listeners are recognised by the set, not by their mark: one
    // that removed itself may already be destroyed.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        IGlobalEventListener* listener = listeners_[i];
        if (!pendingRemove_.contains(listener)) {
            // Each listener gets its own copy, so changes one makes to the record never reach the
            // next; ProcessEvents, by contrast, hands the same record to all.
            tGlobalEvent copy = event;
            listener->ProcessEvent(copy);
        }
    }
    --sendDepth_;
    // Inside a batch the removals are left for ProcessEvents; nested sends leave them to the
    // outermost.
    if (sendDepth_ == 0 && !processing_) {
        for (IGlobalEventListener* removed : pendingRemove_) {
            std::erase(listeners_, removed);
        }
        pendingRemove_.clear();
        listenersChanged_ = false;
    }
}

void EventQueue::ProcessEvents() {
    processing_ = true;
    // Listeners added meanwhile wait in pendingAdd_, so the list is stable.
    for (IGlobalEventListener* listener : listeners_) {
        if (pendingRemove_.contains(listener)) {
            continue;
        }
        for (tGlobalEvent& event : current_) {
            listener->ProcessEvent(event);
            // Ends this listener's share of the batch as soon as it is removed while handling one
            // of its events.
            if (listenersChanged_ && pendingRemove_.contains(listener)) {
                break;
            }
        }
    }
    // current_ stayed unchanged during the walk because posts went to next_; moving next_ in makes
    // those posts the next batch.
    current_.clear();
    current_.splice(current_.end(), next_);
    // Additions run before removals, so a listener added and then removed within the batch ends up
    // unlisted.
    for (IGlobalEventListener* added : pendingAdd_) {
        added->Removed = false;
        listeners_.push_back(added);
    }
    pendingAdd_.clear();
    for (IGlobalEventListener* removed : pendingRemove_) {
        std::erase(listeners_, removed);
    }
    pendingRemove_.clear();
    processing_ = false;
    listenersChanged_ = false;
}

void EventQueue::ProcessEvent(tGlobalEvent& event) {
    // Param1 carries the listener pointer for the two queue events; a null one is ignored.
    auto* listener = reinterpret_cast<IGlobalEventListener*>(event.Param1);
    if (listener == nullptr) {
        return;
    }
    if (event.Type == addListenerId_) {
        AddListener(listener);
    } else if (event.Type == removeListenerId_) {
        RemoveListener(listener);
    }
}

} // namespace NRV
