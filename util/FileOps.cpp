/*
 * Loads a whole file into a byte buffer and writes buffers or texts to files. Every write goes
 * through one helper that opens the file in the given mode, writes all bytes as one block and
 * closes it again.
 */
#include "util/FileOps.h"

#include "platform/DebugOutput.h"
#include "util/FileStream.h"

#include <cstdint>
#include <limits>

namespace NRV::IO {

namespace {

// LoadFileToBuffer refuses files above 2^31 - 1 bytes, well inside the buffer's 32-bit size limit.
constexpr std::int64_t MAX_FILE_SIZE = std::numeric_limits<std::int32_t>::max();

bool WriteWhole(const std::string& fileName, std::uint32_t mode, const void* data,
                std::uint64_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        DebugPrint("FileOps::WriteWhole Too much data for %s", fileName.c_str());
        return false;
    }
    FileStream file;
    if (!file.Open(fileName, mode)) {
        return false;
    }
    // An empty write counts as complete, so saving an empty buffer creates or truncates the file
    // and succeeds.
    bool complete = size == 0 || file.WriteBlock(data, std::uint32_t(size)) == size;
    file.Close();
    return complete;
}

} // namespace

ByteBuffer LoadFileToBuffer(const std::string& fileName) {
    ByteBuffer buffer;
    FileStream file;
    if (!file.Open(fileName, STREAM_SHARED_READ)) {
        return buffer;
    }
    // GetSize gives 0 when the size cannot be queried, which ends in an empty buffer.
    std::int64_t size = file.GetSize();
    if (size > MAX_FILE_SIZE) {
        DebugPrint("LoadFileToBuffer File %s too large (%lld bytes)", fileName.c_str(),
                   static_cast<long long>(size));
        return buffer;
    }
    buffer.Resize(std::uint32_t(size));
    // A refused allocation leaves Size short of the file size; the result is then empty rather
    // than partial.
    if (buffer.Size() != size) {
        buffer.Clear();
        return buffer;
    }
    // A file that shrank since GetSize keeps what could still be read.
    std::uint32_t got = file.ReadBlock(buffer.Data(), buffer.Size());
    buffer.Truncate(buffer.Size() - got);
    return buffer;
}

bool SaveBufferToFile(const std::string& fileName, const ByteBuffer& buffer) {
    return WriteWhole(fileName, STREAM_WRITE, buffer.Data(), buffer.Size());
}

bool SaveBufferToFile(const std::string& fileName, const std::string& text) {
    return WriteWhole(fileName, STREAM_WRITE, text.data(), text.size());
}

bool AppendBufferToFile(const std::string& fileName, const ByteBuffer& buffer) {
    return WriteWhole(fileName, STREAM_APPEND, buffer.Data(), buffer.Size());
}

bool AppendBufferToFile(const std::string& fileName, const std::string& text) {
    return WriteWhole(fileName, STREAM_APPEND, text.data(), text.size());
}

} // namespace NRV::IO
