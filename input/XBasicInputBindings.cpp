// The index accessors and the stored bindings of XBasicInput.

#include "input/XBasicInput.h"
#include "platform/DebugOutput.h"
#include "util/IIOStream.h"

namespace Zandrel {

// ---- index accessors ----

std::string XBasicInput::VKeyName(int vkey) {
    // Any index outside the virtual-key list gives an empty name, and nothing is logged.
    return vkey >= 0 && vkey < int(vkeys_.size()) ? vkeys_[std::size_t(vkey)].Name : "";
}

std::string XBasicInput::AnalogControlName(int index) {
    // An out-of-range index gives the text "Invalid Index" instead of the empty string that the
    // other name accessors return.
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Name
               : "Invalid Index";
}

std::int32_t XBasicInput::AnalogControlParam(int index) {
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Param1
               : 0;
}

int XBasicInput::AnalogControlDevice(int index) {
    // A bad index answers -1, so callers can tell it apart from device 0.
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Device
               : -1;
}

int XBasicInput::AnalogControlValue(int index) {
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Value
               : 0;
}

int XBasicInput::AnalogControlMin(int index) {
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Min
               : 0;
}

int XBasicInput::AnalogControlMax(int index) {
    return index >= 0 && index < int(analogControls_.size())
               ? analogControls_[std::size_t(index)].Max
               : 0;
}

std::string XBasicInput::DeviceControlName(int index) {
    return index >= 0 && index < int(controls_.size()) ? controls_[std::size_t(index)].Name : "";
}

std::int32_t XBasicInput::DeviceControlParam(int index) {
    return index >= 0 && index < int(controls_.size()) ? controls_[std::size_t(index)].Param1 : 0;
}

int XBasicInput::VKeyDevice(int vkey) {
    // A bad virtual key and a key whose control is out of range both answer 0, which callers
    // cannot tell apart from device 0.
    if (vkey < 0 || vkey >= int(vkeys_.size())) {
        return 0;
    }
    // A virtual key reaches its device through its control: vkeys_[vkey].Control indexes
    // controls_, and that control's Device is the answer.
    int control = vkeys_[std::size_t(vkey)].Control;
    return control >= 0 && control < int(controls_.size()) ? controls_[std::size_t(control)].Device
                                                           : 0;
}

std::string XBasicInput::DeviceName(int device) {
    return device >= 0 && device < int(devices_.size()) ? devices_[std::size_t(device)].Name : "";
}

// ---- bindings ----

int XBasicInput::BindingVKey(int binding) {
    auto it = bindings_.find(binding);
    // A binding with no entry answers 0.
    return it == bindings_.end() ? 0 : it->second;
}

bool XBasicInput::SaveBindings(NRV::IO::IIOStream& stream) {
    // Nothing is written to a stream that is already bad.
    if (!stream.IsGood()) {
        return false;
    }
    // Each entry names its device and slot instead of a virtual-key number, because LoadBindings
    // finds the control again by device name and slot.
    struct Entry {
        std::int32_t number;
        // The pointer refers into devices_, so devices_ must stay unchanged until the entries
        // below are written.
        const std::string* device;
        std::int32_t slot;
    };
    std::vector<Entry> entries;
    // A binding is skipped when its virtual key, its control or its device index is out of range,
    // so the count written can be smaller than bindings_.size().
    for (const auto& [number, vkey] : bindings_) {
        if (vkey < 0 || vkey >= int(vkeys_.size())) {
            continue;
        }
        const tVirtualKey& key = vkeys_[std::size_t(vkey)];
        if (key.Control < 0 || key.Control >= int(controls_.size())) {
            continue;
        }
        int device = controls_[std::size_t(key.Control)].Device;
        if (device < 0 || device >= int(devices_.size())) {
            continue;
        }
        entries.push_back({number, &devices_[std::size_t(device)].Name, key.DeviceSlot});
    }
    // The layout is the count, then for each entry its number, the device name and the slot.
    // LoadBindings reads them in that order. The true returned below depends only on the stream
    // check at the start.
    stream.WriteU32(std::uint32_t(entries.size()));
    for (const Entry& entry : entries) {
        stream.WriteI32(entry.number);
        stream.WriteString(*entry.device);
        stream.WriteI32(entry.slot);
    }
    return true;
}

bool XBasicInput::LoadBindings(NRV::IO::IIOStream& stream) {
    // The bindings are cleared before any check, so every failed load leaves the table empty.
    bindings_.clear();
    if (!stream.IsGood()) {
        return false;
    }
    std::uint32_t count = stream.ReadU32();
    // Reaching the end of the data right after the count means the stream held no count.
    if (stream.EndOfData()) {
        NRV::DebugPrint("XBasicInput::LoadBindings No entry count");
        return false;
    }
    bool allFound = true;
    // The count is trusted only as far as entries can be read: a corrupt
    // count ends at the end of the data, nothing is allocated for it.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t number = stream.ReadI32();
        std::string device = stream.ReadString();
        std::int32_t slot = stream.ReadI32();
        // One check covers all three reads. A short entry stops the load and returns false, and
        // the bindings loaded before it are kept.
        if (stream.EndOfData()) {
            NRV::DebugPrint("XBasicInput::LoadBindings Entry %u of %u cut short", i, count);
            return false;
        }
        bool found = false;
        // The first device whose name matches and whose control list is long enough for the slot
        // wins. A same-named device with too few controls is passed over, and the next one is
        // tried.
        for (const tInputDevice& candidate : devices_) {
            if (candidate.Name != device || slot < 0 ||
                std::size_t(slot) >= candidate.Controls.size()) {
                continue;
            }
            int control = candidate.Controls[std::size_t(slot)];
            if (control >= 0 && control < int(controls_.size())) {
                // The binding gets the control's first virtual key; for an axis or hat that is its
                // first direction. A number that repeats in the stream overwrites the earlier
                // binding.
                bindings_[number] = controls_[std::size_t(control)].VKeys[0];
                found = true;
            }
            break;
        }
        // An entry with no matching control is logged and skipped, loading goes on, and the final
        // result becomes false.
        if (!found) {
            NRV::DebugPrint("XBasicInput::LoadBindings No control %d on device %s", slot,
                            device.c_str());
            allFound = false;
        }
    }
    return allFound;
}

} // namespace Zandrel
