// The codecs' file side: whole files are read into memory and decoded there,
// so every decoder works on a bounded block and the same decoders serve the
// fuzz targets.

#include "Common/Grafik/CodecSupport.h"
#include "platform/DebugOutput.h"
#include "util/FileStream.h"

namespace NRV::Graphic::Codec {

// Returns true even after a short read, because out is cut to the bytes actually read. A
// zero-length file skips ReadBlock and gives an empty vector.
bool ReadFile(const std::string& fileName, std::vector<std::uint8_t>& out) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        return false;
    }
    std::int64_t size = file.GetSize();
    // A negative size (the stream could not tell) and anything above MAX_FILE_BYTES are refused
    // before memory is taken.
    if (size < 0 || size > MAX_FILE_BYTES) {
        DebugPrint("CAbstractFormat::LoadSet File %s too large (%lld bytes)", fileName.c_str(),
                   static_cast<long long>(size));
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    std::uint32_t got =
        size == 0 ? 0 : file.ReadBlock(out.data(), static_cast<std::uint32_t>(size));
    out.resize(got);
    file.Close();
    return true;
}

bool CanOpen(const std::string& fileName) {
    IO::FileStream file;
    return file.Open(fileName, IO::STREAM_READ);
}

bool ReadHead(const std::string& fileName, std::uint8_t* out, std::uint32_t count) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        return false;
    }
    return file.ReadBlock(out, count) == count;
}

bool ReadStart(const std::string& fileName, std::uint8_t* out, std::uint32_t count,
               std::uint32_t& got) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        return false;
    }
    got = file.ReadBlock(out, count);
    return true;
}

bool ReadTail(const std::string& fileName, std::uint8_t* out, std::uint32_t count) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_READ)) {
        return false;
    }
    std::int64_t size = file.GetSize();
    // A file shorter than count fails, as does a failed seek: for a 26-byte footer, a 20-byte file
    // fails.
    if (size < count || file.SetPosition(size - count, IO::SEEK_FROM_BEGIN) < 0) {
        return false;
    }
    return file.ReadBlock(out, count) == count;
}

bool WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    IO::FileStream file;
    if (!file.Open(fileName, IO::STREAM_WRITE)) {
        return false;
    }
    auto size = static_cast<std::uint32_t>(bytes.size());
    // Success needs every byte written and the flush to succeed. The file is closed either way.
    bool written = file.WriteBlock(bytes.data(), size) == size && file.Flush();
    file.Close();
    return written;
}

} // namespace NRV::Graphic::Codec
