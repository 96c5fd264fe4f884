// Feeds outside bytes to every stream reader: hex text, chunks and the typed
// reads inside their payloads, over memory and over a file. File reads of
// sizes taken from the input must deliver the input itself, so any slip in
// the read cache shows as a crash here.

#include "util/ByteBuffer.h"
#include "util/Chunk.h"
#include "util/FileStream.h"
#include "util/MemoryStream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace NRV::IO;

namespace {

// Every typed read, chosen by the payload itself, until its data ends.
void ReadPayload(MemoryStream& in) {
    char text[16];
    std::string line;
    std::u16string wide;
    for (int step = 0; step < 4096 && !in.EndOfData(); ++step) {
        std::uint8_t op = in.ReadU8();
        switch (op % 10) {
        case 0:
            in.ReadString(line);
            break;
        case 1:
            in.ReadWString(wide);
            break;
        case 2:
            in.ReadLine(line);
            break;
        case 3:
            in.ReadLineW(wide);
            break;
        case 4:
            in.ReadZString(text, op / 10 % sizeof text);
            break;
        case 5:
            in.ReadLine(text, op / 10 % sizeof text);
            break;
        case 6:
            in.ReadU64();
            in.ReadF32();
            break;
        case 7:
            in.SetPosition(in.ReadI32(), op / 10 % 4);
            break;
        case 8: {
            ByteBuffer copy = in.ToBuffer();
            std::uint32_t index = in.ReadU32();
            copy.U64At(index);
            copy.U32NetworkOrderAt(index);
            copy.SetU32At(index, index);
            copy.FindByte(op, index);
            copy.SubBuffer(index, op);
            copy.TruncateFront(index);
            break;
        }
        default:
            in.ReadU16();
            break;
        }
    }
}

void ReadChunks(IIOStream& stream) {
    Chunk chunk;
    for (int count = 0; count < 256 && chunk.Read(stream); ++count) {
        MemoryStream reader;
        if (chunk.OpenReader(reader)) {
            ReadPayload(reader);
        }
    }
}

int MemoryFile() {
    static int fd = ::memfd_create("streams-fuzz", 0);
    return fd;
}

// Reads the file in pieces whose sizes the input gives and checks that the
// pieces put together are the input.
void ReadFileInPieces(const std::uint8_t* data, std::size_t size) {
    int fd = MemoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size)) {
        return;
    }
    std::string name = "/proc/self/fd/" + std::to_string(fd);
    FileStream file;
    if (!file.Open(name, STREAM_READ)) {
        return;
    }
    std::string got(size + 1024, '\0');
    std::size_t done = 0;
    for (std::size_t i = 0; done < size; ++i) {
        std::uint32_t piece = i < size ? data[i] * (data[i] % 4 + 1) : 512;
        std::uint32_t n = file.ReadBlock(got.data() + done, piece);
        if (n > piece || (n < piece && !file.EndOfData())) {
            std::abort();
        }
        done += n;
        if (n == 0 && piece > 0) {
            break;
        }
    }
    if (done != size || std::memcmp(got.data(), data, size) != 0 ||
        file.GetPosition() != std::int64_t(size)) {
        std::abort();
    }
    file.SetPosition(0, SEEK_FROM_BEGIN);
    ReadChunks(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    ByteBuffer hex;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (hex.FromHexString(text) && hex.ToHexString().size() != size) {
        std::abort();
    }

    MemoryStream memory(data, std::uint32_t(size));
    ReadChunks(memory);

    ReadFileInPieces(data, size);
    return 0;
}
