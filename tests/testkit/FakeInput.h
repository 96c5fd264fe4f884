/*
 * Stands in for the XInput service in tests. It implements every virtual of the interface with
 * fixed answers, except the key queries, which read the public held and pressed sets, and it
 * counts its lifecycle calls. Initialize copies initializeResult into the private flag that
 * IsInitialized and SetThresholds report, and Release clears it again. A test can therefore make
 * start-up fail and see how often each step ran. End drops all listeners and then goes through
 * Release, so it also adds one to releaseCount.
 */
#pragma once

// An input service for tests: no devices, keys held or pressed as the test
// says. Every query answers from the two key sets; events are sent only when
// the test sends them through the producer.

#include "core/EventProducer.h"
#include "core/Service.h"
#include "input/XInput.h"

#include <set>
#include <string>

namespace Testkit {

class FakeInput : public NRV::Service::ServiceImpl<
                      NRV::EventProducerImpl<Zandrel::tInputEvent, Zandrel::XInput>> {
public:
    // Keys held now, and keys whose press has not been consumed yet.
    std::set<int> held;
    // The fake never changes held. The press-consuming queries erase from pressed, so each
    // inserted press is reported once.
    std::set<int> pressed;
    int initializeCount = 0;
    int releaseCount = 0;
    int updateCount = 0;
    // The answer of the next Initialize, also stored as the initialized state. Set it to false to
    // make start-up fail.
    bool initializeResult = true;

    bool Initialize(NRV::IEnvironment*, Platform::WindowHandle) override {
        ++initializeCount;
        initialized_ = initializeResult;
        return initializeResult;
    }
    bool Release() override {
        ++releaseCount;
        initialized_ = false;
        return true;
    }
    bool IsInitialized() const override { return initialized_; }
    void SetInputWindow(Platform::WindowHandle) override {}
    bool SetThresholds(int, int, int) override { return initialized_; }
    bool Reserved() override { return false; }
    void AddAction(const std::string&, int, int) override {}
    void RemoveAction(const std::string&) override {}
    bool ActionActive(const std::string&, bool) override { return false; }
    bool ActionOfKey(int, std::string&) override { return false; }
    bool AddVKeyHandler(Zandrel::VKeyHandler, int, int) override { return true; }
    bool RemoveVKeyHandler(Zandrel::VKeyHandler) override { return true; }
    // std::set is ordered, so this is the smallest held key, or 0 when none is held.
    int FirstPressedVKey() override { return held.empty() ? 0 : *held.begin(); }
    int WindowsKeyToKey(int) override { return 0; }
    bool KeyPressed(int key) override { return held.contains(key); }
    // "Released" here only means "not held now", so any key the test never added counts as
    // released.
    bool KeyReleased(int key) override { return !held.contains(key); }
    // Erasing consumes the press: a second call for the same key returns false until the test
    // inserts it again. ReleasedVKeyPressed and VKeySetReleaseFlag share the same set, so a press
    // consumed by one of them is gone for the others.
    bool ReleasedKeyPressed(int key) override { return pressed.erase(key) > 0; }
    // Keys and virtual keys share one numbering here, so the same sets answer both kinds of query.
    int MapKeyToVKey(int key) override { return key; }
    bool VKeyPressed(int vkey) override { return held.contains(vkey); }
    bool ReleasedVKeyPressed(int vkey) override { return pressed.erase(vkey) > 0; }
    bool VKeyReleased(int vkey) override { return !held.contains(vkey); }
    bool VKeySetReleaseFlag(int vkey) override { return pressed.erase(vkey) > 0; }
    bool VKeyTriggered(int) override { return false; }
    void ClearMouseButtons() override {}
    bool ShiftPressed() override { return false; }
    bool CtrlPressed() override { return false; }
    bool AltPressed() override { return false; }
    int MouseX() override { return 0; }
    int MouseY() override { return 0; }
    void MousePos(int& x, int& y) override { x = y = 0; }
    int MouseButtons() override { return 0; }
    std::string VKeyName(int) override { return {}; }
    std::string AnalogControlName(int) override { return "Invalid Index"; }
    std::int32_t AnalogControlParam(int) override { return 0; }
    int AnalogControlDevice(int) override { return -1; }
    int AnalogControlValue(int) override { return 0; }
    int AnalogControlMin(int) override { return 0; }
    int AnalogControlMax(int) override { return 0; }
    int AnalogControlCount() override { return 0; }
    std::string DeviceControlName(int) override { return {}; }
    std::int32_t DeviceControlParam(int) override { return 0; }
    int VKeyDevice(int) override { return 0; }
    // Reports the full key range even though no device exists.
    int VKeyCount() override { return Zandrel::KEY_COUNT; }
    std::string DeviceName(int) override { return {}; }
    bool DeviceHasForce(int) override { return false; }
    int DeviceForceAxes(int) override { return 0; }
    bool SetDeviceForce(int, int, int) override { return false; }
    void SetBinding(int, int) override {}
    void RemoveBinding(int) override {}
    bool SaveBindings(NRV::IO::IIOStream&) override { return false; }
    bool LoadBindings(NRV::IO::IIOStream&) override { return false; }
    void ClearBindings() override {}
    int BindingVKey(int) override { return 0; }
    void Update(float) override { ++updateCount; }
    void End() override {
        // Listeners are removed before Release. Release then counts this shutdown in releaseCount
        // like a direct call.
        RemoveAllListeners();
        Release();
    }
    Platform::LResult WindowProc(Platform::WindowHandle, std::uint32_t, Platform::WParam,
                                 Platform::LParam) override {
        return 0;
    }

private:
    bool initialized_ = false;
};

} // namespace Testkit
