#pragma once

// A typed listener: receives events of one record type T from producers
// (EventProducer) either at once (ProcessEvent) or as copies it queues and
// works off later (ProcessQueuedEvents). A listener does not know its
// producers: whoever adds it to one removes it again before destroying it.

#include <deque>

namespace NRV {

template <typename T>
class IEventListener {
public:
    virtual ~IEventListener() = default;
    virtual void QueueEvent(const T& event) = 0;
    // True means handled.
    virtual bool ProcessEvent(const T& event) = 0;
    virtual void ProcessQueuedEvents() = 0;
};

template <typename T>
class EventListener : public IEventListener<T> {
public:
    void QueueEvent(const T& event) override { queue_.push_back(event); }

    // Works off the queue in order; the first event handled (true) ends the
    // call and leaves the rest for the next one.
    void ProcessQueuedEvents() override {
        while (!queue_.empty()) {
            T event = queue_.front();
            queue_.pop_front();
            if (this->ProcessEvent(event)) {
                return;
            }
        }
    }

    std::size_t QueuedEventCount() const { return queue_.size(); }

private:
    std::deque<T> queue_;
};

} // namespace NRV
