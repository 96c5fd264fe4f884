/*
 * Encodes a StereoBuffer to Ogg Vorbis entirely in memory, then writes the bytes to a file in one
 * call. WriteVorbis checks the channel count and calls Encoder::Start to set up libvorbis and emit
 * the three header packets. It then feeds the samples in chunks of kChunkFrames through Feed and
 * calls Finish to mark the end of the stream. Every page produced along the way is appended to the
 * Encoder's Output string. The file is opened only after encoding ends, so a failed setup creates
 * no file.
 */
#include "VorbisWriter.h"

#include "Dsp.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Synth {

namespace {

constexpr int kSerialNumber = 0x546d6172; // fixed: reproducible files
// Frames handed to libvorbis per Feed call; the last chunk may be shorter.
constexpr std::size_t kChunkFrames = 1024;

// Owns every libvorbis and libogg structure of one encode, released in the
// reverse order of their creation.
class Encoder {
public:
    // The Ready flags record which inits succeeded, so only those structures are cleared here.
    ~Encoder() {
        if (StreamReady) {
            ogg_stream_clear(&Stream);
        }
        if (BlockReady) {
            vorbis_block_clear(&Block);
        }
        if (DspReady) {
            vorbis_dsp_clear(&Dsp);
        }
        vorbis_comment_clear(&Comment);
        vorbis_info_clear(&Info);
    }

    // Returns false as soon as any libvorbis or libogg init fails, leaving the destructor to clear
    // what was set up; quality goes straight to the VBR setup.
    bool Start(float quality, const std::string& title, int channels) {
        Channels = channels;
        vorbis_info_init(&Info);
        vorbis_comment_init(&Comment);
        if (vorbis_encode_init_vbr(&Info, Channels, kSampleRate, quality) != 0) {
            return false;
        }
        vorbis_comment_add_tag(&Comment, "TITLE", title.c_str());
        // The block and the stream both depend on a working analysis state, so a failed analysis
        // init ends setup before either is touched.
        DspReady = vorbis_analysis_init(&Dsp, &Info) == 0;
        if (!DspReady) {
            return false;
        }
        BlockReady = vorbis_block_init(&Dsp, &Block) == 0;
        StreamReady = ogg_stream_init(&Stream, kSerialNumber) == 0;
        if (!BlockReady || !StreamReady) {
            return false;
        }
        ogg_packet header;
        ogg_packet comments;
        ogg_packet codebooks;
        // The identification, comment and codebook packets must enter the stream before any audio
        // packet does.
        vorbis_analysis_headerout(&Dsp, &Comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&Stream, &header);
        ogg_stream_packetin(&Stream, &comments);
        ogg_stream_packetin(&Stream, &codebooks);
        // Audio starts on a fresh page, as the Ogg Vorbis mapping asks.
        ogg_page page;
        while (ogg_stream_flush(&Stream, &page) != 0) {
            Write(page);
        }
        return true;
    }

    // Copies frames first to first+count-1 into libvorbis's buffer: channel 0 from Left and, only
    // in stereo, channel 1 from Right, so mono ignores Right. Drain then encodes whatever blocks
    // that made ready.
    void Feed(const StereoBuffer& samples, std::size_t first, std::size_t count) {
        float** buffer = vorbis_analysis_buffer(&Dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            buffer[0][i] = samples.Left[first + i];
            if (Channels == 2) {
                buffer[1][i] = samples.Right[first + i];
            }
        }
        vorbis_analysis_wrote(&Dsp, static_cast<int>(count));
        Drain();
    }

    void Finish() {
        // Writing zero frames tells libvorbis the input has ended, so its last packet carries the
        // end-of-stream flag and the final granule position.
        vorbis_analysis_wrote(&Dsp, 0);
        Drain();
    }

    const std::string& Bytes() const { return Output; }

private:
    void Write(const ogg_page& page) {
        Output.append(reinterpret_cast<const char*>(page.header), page.header_len);
        Output.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    // Runs each ready block through analysis and bitrate management, moves the resulting packets
    // into the stream and writes pages as libogg fills them. Once the end-of-stream packet is in,
    // the rest is flushed so the last partial page is kept.
    void Drain() {
        while (vorbis_analysis_blockout(&Dsp, &Block) == 1) {
            vorbis_analysis(&Block, nullptr);
            vorbis_bitrate_addblock(&Block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&Dsp, &packet) != 0) {
                ogg_stream_packetin(&Stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&Stream, &page) != 0) {
                    Write(page);
                }
            }
        }
        if (!Finished()) {
            return;
        }
        ogg_page page;
        while (ogg_stream_flush(&Stream, &page) != 0) {
            Write(page);
        }
    }

    bool Finished() { return ogg_stream_eos(&Stream) != 0; }

    vorbis_info Info{};
    vorbis_comment Comment{};
    vorbis_dsp_state Dsp{};
    vorbis_block Block{};
    ogg_stream_state Stream{};
    int Channels = 2;
    bool DspReady = false;
    bool BlockReady = false;
    bool StreamReady = false;
    std::string Output;
};

} // namespace

bool WriteVorbis(const std::string& path, const StereoBuffer& samples, float quality,
                 const std::string& title, int channels) {
    Encoder encoder;
    if ((channels != 1 && channels != 2) || !encoder.Start(quality, title, channels)) {
        std::fprintf(stderr, "WriteVorbis Cannot set up the encoder for %s\n", path.c_str());
        return false;
    }
    // For example, 2500 frames give Feed calls of 1024, 1024 and 452 frames; an empty buffer gives
    // none, and Finish still closes the stream.
    for (std::size_t first = 0; first < samples.Frames(); first += kChunkFrames) {
        encoder.Feed(samples, first, std::min(kChunkFrames, samples.Frames() - first));
    }
    encoder.Finish();
    // The unique_ptr closes the file on every return path; a null result from fopen is caught by
    // the check below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    const std::string& bytes = encoder.Bytes();
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        std::fprintf(stderr, "WriteVorbis Cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace Synth
