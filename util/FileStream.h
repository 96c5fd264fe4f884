#pragma once

// A file as a stream, with a 256-byte read cache that makes the byte-wise
// reads of lines, strings and run-length data cheap; requests larger than
// the cache go straight to the file.
//
// Open modes (IIOStream.h) keep their numbers and their meaning for access
// and creation: 1 reads an existing file, 2 creates or truncates for
// writing, 3 reads and writes an existing file, 4 opens or creates for
// writing at the end, 5 reads an existing file. The Windows sharing rules
// that told modes 1 and 5 apart have no POSIX counterpart: other processes
// may always read and write the file. Directories are refused.
//
// The open file lives in an impl shared by copies of the stream (they share
// handle, cache and positions) and is closed when the last copy lets go of
// it, or by Close on any copy. Positions and sizes are 64-bit.

#include "util/ByteBuffer.h"
#include "util/IIOStream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace NRV::IO {

class FileStream : public IIOStream {
public:
    class FileStreamImpl {
    public:
        FileStreamImpl() = default;
        explicit FileStreamImpl(int handle) : Handle(handle) {}
        ~FileStreamImpl();
        FileStreamImpl(const FileStreamImpl&) = delete;
        FileStreamImpl& operator=(const FileStreamImpl&) = delete;

        bool Valid() const { return Handle >= 0; }
        // Unread cache bytes.
        std::uint64_t Cached() const { return Cache.Size() - CacheOffset; }
        void DropCache();
        void CloseHandle();

        ByteBuffer Cache;
        std::uint64_t CacheOffset = 0;
        // Where the system file pointer stands; ahead of Position by the
        // unread cache bytes.
        std::int64_t SystemPosition = 0;
        // Where the caller's next read or write happens.
        std::int64_t Position = 0;
        int Handle = -1;
    };

    // The handle value of a closed stream.
    static constexpr int INVALID_HANDLE = -1;
    static constexpr std::uint32_t BLOCK_SIZE = 256;

    FileStream();
    // Opens at once; check IsGood.
    FileStream(const std::string& fileName, std::uint32_t mode);
    ~FileStream() override = default;
    // Copies share the open file.
    FileStream(const FileStream&) = default;
    FileStream& operator=(const FileStream&) = default;

    // False when this stream already holds an open file, for an unknown mode
    // and when the system refuses (LastError then holds its error number).
    bool Open(const std::string& fileName, std::uint32_t mode) override;
    void Close() override;
    bool Flush() override;
    bool IsGood() const override;
    std::int64_t GetSize() override;
    std::uint32_t ReadBlock(void* buffer, std::uint32_t count) override;
    std::uint32_t WriteBlock(const void* data, std::uint32_t count) override;
    std::int64_t SetPosition(std::int64_t offset, int origin) override;
    std::int64_t GetPosition() override;

    // UTF-16 name; modes 1 to 4 only, and LastError is left alone.
    virtual bool Open(const std::u16string& fileName, std::uint32_t mode);
    virtual int Handle() const;

    std::uint32_t LastError() const { return lastError_; }

private:
    bool OpenPath(const std::string& path, std::uint32_t mode, bool keepError);
    // Reads up to count bytes at the system file pointer.
    std::uint32_t ReadFile(void* buffer, std::uint32_t count);

    std::uint32_t blockSize_ = BLOCK_SIZE;
    std::uint32_t lastError_ = 0;
    std::shared_ptr<FileStreamImpl> impl_;
};

} // namespace NRV::IO
