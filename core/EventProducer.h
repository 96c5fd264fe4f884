#pragma once

// A typed event producer: keeps a list of listeners (used, not owned) and
// either sends an event to them at once or lets each queue a copy.
//
// Listeners may add and remove listeners, or remove all, from inside a
// delivery: those changes wait until the delivery ends, a removed listener
// stops the running delivery when it is removed from the list, and
// RemoveAllListeners aborts it after the current listener.
//
// EventProducerImpl<T, Base> is the same producer placed after the fields of
// a base class, for objects that are both a producer and something else (a
// service, for instance); EventProducer<T> is the plain one.

#include "core/EventListener.h"

#include <algorithm>
#include <vector>

namespace NRV {

template <typename T>
class IEventProducer {
public:
    virtual ~IEventProducer() = default;
    virtual void AddListener(IEventListener<T>* listener) = 0;
    virtual void RemoveListener(IEventListener<T>* listener) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual void PostEvent(const T& event) = 0;
    // True when at least one listener handled the event.
    virtual bool SendEvent(const T& event) = 0;
    virtual void ProcessQueuedEvents() = 0;
};

template <typename T, typename Base>
class EventProducerImpl : public Base {
public:
    using Base::Base;

    void AddListener(IEventListener<T>* listener) override {
        if (Contains(listeners_, listener)) {
            return;
        }
        if (depth_ > 0) {
            pendingAdd_.push_back(listener);
        } else {
            listeners_.push_back(listener);
        }
    }

    void RemoveListener(IEventListener<T>* listener) override {
        if (!Contains(listeners_, listener)) {
            return;
        }
        if (depth_ > 0) {
            pendingRemove_.push_back(listener);
        } else {
            std::erase(listeners_, listener);
        }
    }

    void RemoveAllListeners() override {
        if (depth_ == 0) {
            listeners_.clear();
            return;
        }
        pendingRemove_.insert(pendingRemove_.end(), listeners_.begin(), listeners_.end());
        abort_ = true;
    }

    void PostEvent(const T& event) override {
        for (IEventListener<T>* listener : Snapshot()) {
            listener->QueueEvent(event);
        }
    }

    bool SendEvent(const T& event) override {
        ++depth_;
        bool handled = false;
        // The list itself does not change during a delivery (changes wait in
        // the pending lists), so walking it by index is safe.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            IEventListener<T>* listener = listeners_[i];
            if (listener->ProcessEvent(event)) {
                handled = true;
            }
            if (abort_) {
                break;
            }
            if (Contains(pendingRemove_, listener)) {
                break;
            }
        }
        abort_ = false;
        --depth_;
        ApplyPendingChanges();
        return handled;
    }

    void ProcessQueuedEvents() override {
        ++depth_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            listeners_[i]->ProcessQueuedEvents();
        }
        --depth_;
        ApplyPendingChanges();
    }

    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    static bool Contains(const std::vector<IEventListener<T>*>& list, IEventListener<T>* listener) {
        return std::find(list.begin(), list.end(), listener) != list.end();
    }

    std::vector<IEventListener<T>*> Snapshot() const { return listeners_; }

    void ApplyPendingChanges() {
        if (depth_ > 0 || (pendingAdd_.empty() && pendingRemove_.empty())) {
            return;
        }
        for (IEventListener<T>* added : pendingAdd_) {
            if (!Contains(listeners_, added)) {
                listeners_.push_back(added);
            }
        }
        pendingAdd_.clear();
        for (IEventListener<T>* removed : pendingRemove_) {
            std::erase(listeners_, removed);
        }
        pendingRemove_.clear();
    }

    std::vector<IEventListener<T>*> listeners_;
    std::vector<IEventListener<T>*> pendingAdd_;
    std::vector<IEventListener<T>*> pendingRemove_;
    bool abort_ = false;
    int depth_ = 0;
};

template <typename T>
class EventProducer : public EventProducerImpl<T, IEventProducer<T>> {};

} // namespace NRV
