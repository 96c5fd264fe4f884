/*
 * Builds the wet room signal one side at a time. Side sends the input through eight parallel Comb
 * filters, sums their outputs and passes the sum through four AllPass stages in series.
 * Reverberate calls Side twice, with each of the right side's delays kStereoSpread samples longer,
 * then mixes the two sides by Width. Each call builds fresh delay lines, so no state carries
 * between calls. The output has the send's length, so any tail past the end of the send is cut
 * off.
 */
#include "Reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Synth {

namespace {

constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356,
                                                     1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths = {556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
// The send is scaled down before it reaches the eight combs, because their outputs are summed.
constexpr float kInputGain = 0.015f;
constexpr float kAllPassFeedback = 0.5f;

class Comb {
public:
    explicit Comb(std::size_t length) : Line(length, 0.0f) {}

    // Returns the sample written Line.size() calls earlier. The feedback runs through a one-pole
    // low-pass: damping 0 passes it unchanged, and damping near 1 darkens it. That filter passes
    // DC at unity gain, so the tail decays only while feedback is below 1.
    float Process(float input, float feedback, float damping) {
        const float out = Line[Index];
        Filtered = out * (1.0f - damping) + Filtered * damping;
        Line[Index] = input + Filtered * feedback;
        Index = (Index + 1) % Line.size();
        return out;
    }

private:
    std::vector<float> Line;
    std::size_t Index = 0;
    float Filtered = 0.0f;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : Line(length, 0.0f) {}

    float Process(float input) {
        const float delayed = Line[Index];
        Line[Index] = input + delayed * kAllPassFeedback;
        Index = (Index + 1) % Line.size();
        // Returns the delayed sample minus the input, with the line fed back at half gain.
        return delayed - input;
    }

private:
    std::vector<float> Line;
    std::size_t Index = 0;
};

MonoBuffer Side(const MonoBuffer& send, const RoomSettings& room, std::size_t spread) {
    std::vector<Comb> combs;
    for (std::size_t length : kCombLengths) {
        // The spread lengthens every comb and all-pass delay on that side by the same number of
        // samples.
        combs.emplace_back(length + spread);
    }
    std::vector<AllPass> allPasses;
    for (std::size_t length : kAllPassLengths) {
        allPasses.emplace_back(length + spread);
    }
    const auto feedback = static_cast<float>(room.Size);
    const auto damping = static_cast<float>(room.Damping);
    MonoBuffer out(send.size(), 0.0f);
    for (std::size_t i = 0; i < send.size(); ++i) {
        const float input = send[i] * kInputGain;
        float sum = 0.0f;
        for (Comb& comb : combs) {
            sum += comb.Process(input, feedback, damping);
        }
        for (AllPass& allPass : allPasses) {
            sum = allPass.Process(sum);
        }
        out[i] = sum;
    }
    return out;
}

} // namespace

StereoBuffer Reverberate(const MonoBuffer& send, const RoomSettings& room) {
    StereoBuffer wet;
    wet.Left = Side(send, room, 0);
    wet.Right = Side(send, room, kStereoSpread);
    const auto width = static_cast<float>(room.Width);
    // With Width 1, same is 1 and other is 0, so the sides stay as rendered. With Width 0 both are
    // 0.5, and each side becomes the average of the two. With 0.8 the weights are 0.9 and 0.1.
    const float same = 0.5f + 0.5f * width;
    const float other = 0.5f - 0.5f * width;
    for (std::size_t i = 0; i < wet.Frames(); ++i) {
        const float l = wet.Left[i];
        const float r = wet.Right[i];
        wet.Left[i] = l * same + r * other;
        wet.Right[i] = r * same + l * other;
    }
    return wet;
}

} // namespace Synth
