// Feeds outside bytes to the input bindings reader. Whatever it accepts must
// save and load back to the same bindings.

#include "input/CWinInput.h"
#include "platform/Joysticks.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Reports no devices, so input is set up without any joystick attached.
struct NoJoysticks : Platform::JoystickSource {
    int Count() override { return 0; }
    int Position(int, Platform::JoystickPosition&) override { return Platform::JOYERR_UNPLUGGED; }
};

Zandrel::CWinInput& Input() {
    // Built once and never destroyed; every fuzz input reuses this input object. The joystick
    // source is installed before the object is made and initialised.
    static Zandrel::CWinInput* input = [] {
        Platform::Joysticks::SetSource(std::make_unique<NoJoysticks>());
        auto* made = new Zandrel::CWinInput;
        made->Initialize(nullptr, nullptr);
        return made;
    }();
    return *input;
}

// Only the probe's keys matter; its values are ignored.
std::map<int, int> Bindings(Zandrel::CWinInput& input, const std::map<int, int>& probe) {
    std::map<int, int> out;
    for (const auto& [number, vkey] : probe) {
        out[number] = input.BindingVKey(number);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Zandrel::CWinInput& input = Input();
    NRV::IO::MemoryStream in(data, std::uint32_t(size));
    input.LoadBindings(in);

    // The numbers bound now, found by reading the entries' numbers again.
    std::map<int, int> numbers;
    {
        // Walks the same bytes again as a count followed by entries of a number, a string and an
        // integer, stopping at the end of the data, to learn which numbers the load may have
        // bound.
        NRV::IO::MemoryStream again(data, std::uint32_t(size));
        std::uint32_t count = again.ReadU32();
        for (std::uint32_t i = 0; i < count && !again.EndOfData(); ++i) {
            int number = again.ReadI32();
            again.ReadString();
            again.ReadI32();
            numbers[number] = 0;
        }
    }
    // Bindings after the first load, the reference for the round trip.
    std::map<int, int> before = Bindings(input, numbers);

    NRV::IO::ByteBuffer saved;
    {
        NRV::IO::MemoryStream out(saved, NRV::IO::STREAM_WRITE);
        if (!input.SaveBindings(out)) {
            // A failed save aborts, which the fuzzer reports as a crash.
            std::abort();
        }
    }
    NRV::IO::MemoryStream back(saved.Data(), saved.Size());
    input.LoadBindings(back);
    // Loading the saved bytes must bring back the same key for every probed number.
    if (Bindings(input, numbers) != before) {
        std::abort();
    }
    return 0;
}
