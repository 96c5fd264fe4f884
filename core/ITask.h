#pragma once

// A per-frame task: Update runs once a frame with the elapsed seconds, End
// once when the task is done.

namespace NRV {

class ITask {
public:
    virtual ~ITask() = default;
    virtual void Update(float elapsed) = 0;
    virtual void End() = 0;
};

} // namespace NRV
