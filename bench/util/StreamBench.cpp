// Typed reads through the FileStream read cache against one block read of
// the same bytes, and ByteBuffer appends with and without capacity set
// ahead (appends grow to exactly the size needed).

#include "util/ByteBuffer.h"
#include "util/FileStream.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace NRV::IO;

namespace {

// A scratch file of the given size, removed when the benchmark ends.
class ScratchFile {
public:
    explicit ScratchFile(std::uint32_t size) {
        std::string pattern = (std::filesystem::temp_directory_path() / "streambench-XXXXXX");
        // mkstemp replaces the Xs in place with a unique name and creates the file; only the name
        // is kept, and FileStream reopens the file for writing.
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
        }
        path_ = pattern;
        // out is destroyed at the end of the constructor, before any benchmark opens the file.
        FileStream out(path_, STREAM_WRITE);
        std::string bytes(size, 'x');
        out.WriteBlock(bytes.data(), size);
    }
    // The file is removed when the benchmark function returns, as file leaves scope.
    ~ScratchFile() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// 1 << 20 is 1,048,576 bytes, one MiB.
constexpr std::uint32_t FILE_SIZE = 1 << 20;

void FileStreamReadU8(benchmark::State& state) {
    ScratchFile file(FILE_SIZE);
    for (auto _ : state) {
        // The stream is opened inside the loop, so each pass starts at byte 0 and its time
        // includes opening the file.
        FileStream in(file.Path(), STREAM_READ);
        std::uint32_t sum = 0;
        // The file is all 'x' (120), so this sum reaches 120 * 1,048,576 = 125,829,120, within 32
        // bits.
        for (std::uint32_t i = 0; i < FILE_SIZE; ++i) {
            sum += in.ReadU8();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
}
BENCHMARK(FileStreamReadU8);

void FileStreamReadU32(benchmark::State& state) {
    ScratchFile file(FILE_SIZE);
    for (auto _ : state) {
        FileStream in(file.Path(), STREAM_READ);
        std::uint32_t sum = 0;
        // 262,144 four-byte reads cover the same bytes; their sum wraps modulo 2^32, and
        // DoNotOptimize still keeps it.
        for (std::uint32_t i = 0; i < FILE_SIZE / 4; ++i) {
            sum += in.ReadU32();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
}
BENCHMARK(FileStreamReadU32);

void FileStreamOneReadBlock(benchmark::State& state) {
    ScratchFile file(FILE_SIZE);
    std::string buffer(FILE_SIZE, '\0');
    for (auto _ : state) {
        FileStream in(file.Path(), STREAM_READ);
        // One ReadBlock of the whole file is the baseline for the typed reads.
        benchmark::DoNotOptimize(in.ReadBlock(buffer.data(), FILE_SIZE));
    }
    state.SetBytesProcessed(state.iterations() * FILE_SIZE);
}
BENCHMARK(FileStreamOneReadBlock);

void ByteBufferAppendU32(benchmark::State& state) {
    const auto count = std::uint32_t(state.range(0));
    for (auto _ : state) {
        ByteBuffer buffer;
        for (std::uint32_t i = 0; i < count; ++i) {
            buffer.AppendU32(i);
        }
        benchmark::DoNotOptimize(buffer.Data());
    }
    // Items are appended values, 256 or 4096 per iteration.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ByteBufferAppendU32)->Arg(256)->Arg(4096);

void ByteBufferAppendU32Reserved(benchmark::State& state) {
    const auto count = std::uint32_t(state.range(0));
    for (auto _ : state) {
        ByteBuffer buffer;
        // Each AppendU32 adds 4 bytes, so 4096 values need 16,384 bytes, which are reserved before
        // the first append.
        buffer.Reserve(4 * count);
        for (std::uint32_t i = 0; i < count; ++i) {
            buffer.AppendU32(i);
        }
        benchmark::DoNotOptimize(buffer.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ByteBufferAppendU32Reserved)->Arg(256)->Arg(4096);

} // namespace
