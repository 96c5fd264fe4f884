#pragma once

// The delegate flavour of the typed producer: instead of listener objects it
// calls delegates (an object paired with a member function taking the event).
// Events can be sent at once, or queued in the handler itself and delivered
// to every delegate later by ProcessQueuedEvents. Changes to the delegate
// list made during a delivery wait until it ends, as with EventProducer.

#include "core/Delegate.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace NRV {

template <typename T>
class IEventHandler {
public:
    using Handler = Delegate<void(const T&)>;

    virtual ~IEventHandler() = default;
    virtual void AddHandler(Handler handler) = 0;
    virtual void RemoveHandler(Handler handler) = 0;
    virtual void RemoveAllHandlers() = 0;
    virtual void QueueEvent(const T& event) = 0;
    virtual void SendEvent(const T& event) = 0;
    virtual void ProcessQueuedEvents() = 0;
};

template <typename T>
class EventHandler : public IEventHandler<T> {
public:
    using Handler = typename IEventHandler<T>::Handler;

    void AddHandler(Handler handler) override {
        if (Contains(handlers_, handler)) {
            return;
        }
        if (depth_ > 0) {
            pendingAdd_.push_back(handler);
        } else {
            handlers_.push_back(handler);
        }
    }

    void RemoveHandler(Handler handler) override {
        if (!Contains(handlers_, handler)) {
            return;
        }
        if (depth_ > 0) {
            pendingRemove_.push_back(handler);
        } else {
            std::erase(handlers_, handler);
        }
    }

    void RemoveAllHandlers() override {
        if (depth_ == 0) {
            handlers_.clear();
            return;
        }
        pendingRemove_.insert(pendingRemove_.end(), handlers_.begin(), handlers_.end());
        abort_ = true;
    }

    void QueueEvent(const T& event) override { queue_.push_back(event); }

    void SendEvent(const T& event) override { Deliver(event); }

    void ProcessQueuedEvents() override {
        while (!queue_.empty()) {
            T event = queue_.front();
            queue_.pop_front();
            Deliver(event);
        }
    }

    std::size_t HandlerCount() const { return handlers_.size(); }

private:
    static bool Contains(const std::vector<Handler>& list, const Handler& handler) {
        return std::find(list.begin(), list.end(), handler) != list.end();
    }

    void Deliver(const T& event) {
        ++depth_;
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            Handler handler = handlers_[i];
            if (handler) {
                handler(event);
            }
            if (abort_ || Contains(pendingRemove_, handler)) {
                break;
            }
        }
        abort_ = false;
        --depth_;
        if (depth_ > 0) {
            return;
        }
        for (const Handler& added : pendingAdd_) {
            if (!Contains(handlers_, added)) {
                handlers_.push_back(added);
            }
        }
        pendingAdd_.clear();
        for (const Handler& removed : pendingRemove_) {
            std::erase(handlers_, removed);
        }
        pendingRemove_.clear();
    }

    std::deque<T> queue_;
    std::vector<Handler> handlers_;
    std::vector<Handler> pendingAdd_;
    std::vector<Handler> pendingRemove_;
    bool abort_ = false;
    int depth_ = 0;
};

} // namespace NRV
