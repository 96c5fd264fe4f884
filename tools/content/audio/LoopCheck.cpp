/*
 * Decodes an Ogg Vorbis file into a stereo buffer, then measures the loop seam: MeasureLoop
 * gathers the peak, each channel's mean, a second-difference roughness at every frame and across
 * the wrap, and the level on either side of it. PrintLoopReport prints these and judges the seam
 * smooth when it is no rougher than the 99.9th percentile of the rest.
 */
#include "LoopCheck.h"

#include "Dsp.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Synth {

std::optional<StereoBuffer> DecodeVorbis(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        std::fprintf(stderr, "DecodeVorbis Cannot open %s\n", path.c_str());
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2)) {
        std::fprintf(stderr, "DecodeVorbis %s is neither mono nor stereo\n", path.c_str());
        ov_clear(&file);
        return std::nullopt;
    }
    StereoBuffer out;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // ov_read_float returns up to 4096 frames per call as one float array per channel; OV_HOLE
        // marks a gap that decoding can continue past, other negatives end with an error, and zero
        // means end of file.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == OV_HOLE) {
            continue;
        }
        if (frames < 0) {
            std::fprintf(stderr, "DecodeVorbis %s is damaged\n", path.c_str());
            ov_clear(&file);
            return std::nullopt;
        }
        if (frames == 0) {
            break;
        }
        out.Left.insert(out.Left.end(), pcm[0], pcm[0] + frames);
        // For a mono file the last channel is channel 0, so both sides get the same samples.
        out.Right.insert(out.Right.end(), pcm[info->channels - 1],
                         pcm[info->channels - 1] + frames);
    }
    ov_clear(&file);
    return out;
}

namespace {

// Second difference ending at frame n, with indices taken modulo the size; adding size before
// subtracting keeps the unsigned index from wrapping below zero. For 100 frames, n = 0 reads
// frames 98, 99 and 0.
float Curvature(const MonoBuffer& x, std::size_t n) {
    const std::size_t size = x.size();
    const float a = x[(n + size - 2) % size];
    const float b = x[(n + size - 1) % size];
    const float c = x[n % size];
    return std::fabs(c - 2.0f * b + a);
}

float Rms(const MonoBuffer& x, std::size_t first, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

} // namespace

LoopReport MeasureLoop(const StereoBuffer& music) {
    LoopReport report;
    report.Frames = music.Frames();
    const std::size_t window = static_cast<std::size_t>(SecondsToSamples(0.05));
    // Needs 50 ms (2205 frames) at each end; shorter input returns a report with only the frame
    // count.
    if (report.Frames < 2 * window) {
        return report;
    }
    report.Peak = Peak(music);
    report.DcLeft = Mean(music.Left);
    report.DcRight = Mean(music.Right);
    std::vector<float> all;
    all.reserve(2 * report.Frames);
    for (const MonoBuffer* channel : {&music.Left, &music.Right}) {
        for (std::size_t n = 2; n < report.Frames; ++n) {
            all.push_back(Curvature(*channel, n));
        }
        // The two frames whose neighbourhood spans the wrap.
        for (std::size_t n : {std::size_t{0}, std::size_t{1}}) {
            report.SeamCurvature = std::max(report.SeamCurvature, Curvature(*channel, n));
        }
        report.EndRms += Rms(*channel, report.Frames - window, window) / 2.0f;
        report.StartRms += Rms(*channel, 0, window) / 2.0f;
    }
    // Frames 0 and 1 are left out of this set. With 2000 values, nth_element places the element
    // that sorts at index 1998, the 99.9th percentile.
    const auto percentile = all.begin() + static_cast<std::ptrdiff_t>(all.size() * 999 / 1000);
    std::nth_element(all.begin(), percentile, all.end());
    report.TypicalCurvature = *percentile;
    return report;
}

bool PrintLoopReport(const std::string& name, const LoopReport& report) {
    const bool smooth = report.SeamCurvature <= report.TypicalCurvature;
    std::printf("%s: %zu frames (%.3f s), peak %.2f dBFS, DC %.6f / %.6f\n", name.c_str(),
                report.Frames, static_cast<double>(report.Frames) / kSampleRate,
                20.0 * std::log10(std::max(report.Peak, 1e-9f)), report.DcLeft, report.DcRight);
    std::printf("  seam curvature %.5f (99.9th percentile %.5f): %s\n",
                static_cast<double>(report.SeamCurvature),
                static_cast<double>(report.TypicalCurvature), smooth ? "smooth" : "CLICK");
    std::printf("  RMS last 50 ms %.4f, first 50 ms %.4f\n", static_cast<double>(report.EndRms),
                static_cast<double>(report.StartRms));
    return smooth;
}

} // namespace Synth
