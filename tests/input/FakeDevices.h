/*
 * Gives a back end a scripted device layer. The test owns one FakeDeviceState, and FakeDevices
 * keeps a pointer to it. Enumeration, polls and reads are answered from the test's fields, and
 * acquisition, force and close calls are written back into the same maps for the test to check.
 */
#pragma once

// A device layer for tests: the devices and values the test sets, with a
// record of what the back end asked of them.

#include "platform/InputDevices.h"

#include <map>
#include <vector>

namespace InputTest {

struct FakeDeviceState {
    std::vector<Platform::DeviceInfo> devices;
    bool enumerateFails = false;
    std::map<int, std::vector<std::int32_t>> values;
    std::map<int, Platform::PollResult> poll;
    std::map<int, bool> acquired;
    std::map<int, bool> playing;
    std::map<int, std::vector<std::int32_t>> directions;
    std::map<int, std::int32_t> magnitude;
    int closeCount = 0;
};

class FakeDevices : public Platform::InputDeviceSource {
public:
    explicit FakeDevices(FakeDeviceState* s) : state(s) {}

    // The device list is copied even when enumeration is set to fail.
    bool Enumerate(std::vector<Platform::DeviceInfo>& out) override {
        out = state->devices;
        return !state->enumerateFails;
    }
    bool Acquire(int device) override {
        state->acquired[device] = true;
        return true;
    }
    void Unacquire(int device) override { state->acquired[device] = false; }
    Platform::PollResult Poll(int device) override {
        // A forced result for the device wins; otherwise the answer follows acquisition, and
        // operator[] records an unseen device as not acquired.
        auto it = state->poll.find(device);
        if (it != state->poll.end()) {
            return it->second;
        }
        return state->acquired[device] ? Platform::PollResult::Ok
                                       : Platform::PollResult::NotAcquired;
    }
    bool Read(int device, std::vector<std::int32_t>& values) override {
        auto it = state->values.find(device);
        // A device without an entry in values fails to read.
        if (it == state->values.end()) {
            return false;
        }
        values = it->second;
        return true;
    }
    bool CreateForce(int device, int) override {
        // at throws std::out_of_range for an index beyond the device list.
        return state->devices.at(std::size_t(device)).forceFeedback;
    }
    bool SetForce(int device, const std::vector<std::int32_t>& directions,
                  std::int32_t magnitude) override {
        state->directions[device] = directions;
        state->magnitude[device] = magnitude;
        return true;
    }
    void StartForce(int device) override { state->playing[device] = true; }
    void StopForce(int device) override { state->playing[device] = false; }
    void Close() override { ++state->closeCount; }

    FakeDeviceState* state;
};

} // namespace InputTest
