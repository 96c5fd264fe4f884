/*
 * Implements the file stream on POSIX descriptors. OpenPath maps the mode to open flags, refuses
 * directories and hands the descriptor to a fresh impl. ReadBlock serves reads from a one-block
 * cache kept in the impl, while WriteBlock and SetPosition drop that cache and put the descriptor
 * at the caller's position first. Position is the caller's view, SystemPosition runs ahead of it
 * by the unread cached bytes, and each operation that moves the descriptor keeps the two in step.
 */
#include "util/FileStream.h"

#include "platform/DebugOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace NRV::IO {

namespace {

// UTF-16 to the UTF-8 the file system takes; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one forms one code point; for example D800 DC00 gives
        // 0x10000, written as the four bytes F0 90 80 80.
        std::uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Access and creation of each mode; 0 for modes the stream does not know.
int OpenFlags(std::uint32_t mode) {
    switch (mode) {
    case STREAM_READ:
    case STREAM_SHARED_READ:
        return O_RDONLY;
    case STREAM_WRITE:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case STREAM_READ_WRITE:
        return O_RDWR;
    case STREAM_APPEND:
        // There is no O_APPEND here: OpenPath moves to the end once, and a later SetPosition can
        // still write elsewhere in the file.
        return O_WRONLY | O_CREAT;
    default:
        return 0;
    }
}

} // namespace

FileStream::FileStreamImpl::~FileStreamImpl() {
    CloseHandle();
}

void FileStream::FileStreamImpl::DropCache() {
    Cache.Truncate(Cache.Size());
    CacheOffset = 0;
}

void FileStream::FileStreamImpl::CloseHandle() {
    if (Handle >= 0) {
        ::close(Handle);
        Handle = INVALID_HANDLE;
    }
}

FileStream::FileStream() : impl_(std::make_shared<FileStreamImpl>()) {}

FileStream::FileStream(const std::string& fileName, std::uint32_t mode) : FileStream() {
    Open(fileName, mode);
}

bool FileStream::Open(const std::string& fileName, std::uint32_t mode) {
    return OpenPath(fileName, mode, true);
}

bool FileStream::Open(const std::u16string& fileName, std::uint32_t mode) {
    if (mode == STREAM_SHARED_READ) {
        DebugPrint("FileStream::Open Unknown mode %u", mode);
        return false;
    }
    return OpenPath(ToUtf8(fileName), mode, false);
}

bool FileStream::OpenPath(const std::string& path, std::uint32_t mode, bool keepError) {
    // An impl whose handle was closed counts as free, so a closed stream can be opened again; it
    // then gets a new impl, and copies made earlier keep the closed one.
    if (impl_ && impl_->Valid()) {
        DebugPrint("FileStream::Open Already open, cannot open %s", path.c_str());
        return false;
    }
    int flags = OpenFlags(mode);
    if (mode < STREAM_READ || mode > STREAM_SHARED_READ) {
        DebugPrint("FileStream::Open Unknown mode %u", mode);
        return false;
    }
    // O_CLOEXEC keeps the descriptor out of child processes; 0666, reduced by the umask, applies
    // only when the file is created.
    int handle = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    int error = handle < 0 ? errno : 0;
    if (handle >= 0) {
        struct stat info;
        // A directory opened read-only passes open, so fstat rules it out and the descriptor is
        // closed again.
        if (::fstat(handle, &info) != 0) {
            error = errno;
        } else if (S_ISDIR(info.st_mode)) {
            error = EISDIR;
        }
        if (error != 0) {
            ::close(handle);
            handle = INVALID_HANDLE;
        }
    }
    if (handle < 0) {
        if (keepError) {
            lastError_ = std::uint32_t(error);
        }
        DebugPrint("FileStream::Open Cannot open %s (%s)", path.c_str(), std::strerror(error));
        return false;
    }
    ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
    impl_ = std::make_shared<FileStreamImpl>(handle);
    open_ = true;
    endOfData_ = false;
    mode_ = mode;
    if (mode == STREAM_APPEND) {
        // Mode 4 starts at the end of the file, so both positions equal the file size.
        SetPosition(0, SEEK_FROM_END);
    }
    return true;
}

void FileStream::Close() {
    if (impl_) {
        // Closes the handle that copies share, so they fail IsGood as well.
        impl_->CloseHandle();
        impl_->DropCache();
        impl_->SystemPosition = 0;
        impl_->Position = 0;
    }
    open_ = false;
    mode_ = 0;
}

bool FileStream::Flush() {
    if (!IsGood()) {
        return false;
    }
    return ::fsync(impl_->Handle) == 0;
}

bool FileStream::IsGood() const {
    return impl_ && impl_->Valid();
}

std::int64_t FileStream::GetSize() {
    struct stat info;
    if (!IsGood() || ::fstat(impl_->Handle, &info) != 0) {
        return 0;
    }
    // Returns 0 for an empty file as well as for a closed stream or a failed fstat.
    return std::int64_t(info.st_size);
}

std::uint32_t FileStream::ReadFile(void* buffer, std::uint32_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t total = 0;
    // Loops because read may return fewer bytes than asked. It stops at end of file (0) or at an
    // error other than EINTR, whose number goes to LastError.
    while (total < count) {
        ssize_t n = ::read(impl_->Handle, out + total, count - total);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            lastError_ = std::uint32_t(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        total += std::uint32_t(n);
    }
    return total;
}

std::uint32_t FileStream::ReadBlock(void* buffer, std::uint32_t count) {
    // Write-only modes, a closed stream and a null target with a non-zero count read nothing and
    // set end of data.
    if (!IsGood() || !open_ || mode_ == STREAM_WRITE || mode_ == STREAM_APPEND ||
        (buffer == nullptr && count > 0)) {
        endOfData_ = true;
        return 0;
    }
    endOfData_ = false;
    FileStreamImpl& f = *impl_;
    auto* out = static_cast<std::uint8_t*>(buffer);

    // Enough unread cache: served without a system call. A count of 0 also ends here, with end of
    // data cleared.
    if (f.Cached() >= count) {
        if (count > 0) {
            std::memcpy(out, f.Cache.Data() + f.CacheOffset, count);
        }
        f.CacheOffset += count;
        f.Position += count;
        return count;
    }

    auto copied = std::uint32_t(f.Cached());
    if (copied > 0) {
        std::memcpy(out, f.Cache.Data() + f.CacheOffset, copied);
    }
    // Once the cached bytes are counted into Position, it equals SystemPosition again.
    f.DropCache();
    f.Position += copied;
    std::uint32_t rest = count - copied;

    // Example with the 256-byte block: 10 cached bytes and count 300 copy those 10, then read the
    // other 290 straight into the caller's memory. With count 100, the 90 still needed come from a
    // fresh 256-byte fill, leaving 166 bytes cached.
    if (rest > blockSize_) {
        std::uint32_t got = ReadFile(out + copied, rest);
        if (got < rest) {
            endOfData_ = true;
        }
        f.SystemPosition += got;
        f.Position += got;
        return copied + got;
    }

    f.Cache.Resize(blockSize_);
    if (f.Cache.Size() != blockSize_) {
        endOfData_ = true;
        return copied;
    }
    std::uint32_t got = ReadFile(f.Cache.Data(), blockSize_);
    f.SystemPosition += got;
    // Near end of file the fill comes short, and the cache keeps only the bytes actually read.
    f.Cache.Truncate(blockSize_ - got);
    // End of data is set only when the caller gets fewer bytes than asked, not when just the cache
    // fill came short.
    if (copied + got < count) {
        endOfData_ = true;
    }
    std::uint32_t take = std::min(rest, got);
    if (take > 0) {
        std::memcpy(out + copied, f.Cache.Data(), take);
    }
    f.CacheOffset = take;
    f.Position += take;
    return copied + take;
}

std::uint32_t FileStream::WriteBlock(const void* data, std::uint32_t count) {
    if (!IsGood() || mode_ == STREAM_READ || data == nullptr || count == 0) {
        return 0;
    }
    FileStreamImpl& f = *impl_;
    if (f.Cache.Size() > 0) {
        // The system pointer stands behind the cached bytes; writes belong at
        // the caller's position.
        if (::lseek(f.Handle, f.Position, SEEK_SET) < 0) {
            lastError_ = std::uint32_t(errno);
            return 0;
        }
        // The cached bytes are discarded because the write may overwrite them.
        f.DropCache();
        f.SystemPosition = f.Position;
    }
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::uint32_t written = 0;
    // Cleared for each write, so after a short write LastError holds that write's error, or 0 when
    // write returned 0.
    lastError_ = 0;
    while (written < count) {
        ssize_t n = ::write(f.Handle, in + written, count - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            lastError_ = std::uint32_t(errno);
            break;
        }
        if (n == 0) {
            break;
        }
        written += std::uint32_t(n);
    }
    f.SystemPosition += written;
    f.Position += written;
    return written;
}

std::int64_t FileStream::SetPosition(std::int64_t offset, int origin) {
    if (!IsGood()) {
        return -1;
    }
    FileStreamImpl& f = *impl_;
    off_t result = -1;
    switch (origin) {
    case SEEK_FROM_BEGIN:
        result = ::lseek(f.Handle, offset, SEEK_SET);
        break;
    case SEEK_FROM_CURRENT:
        // Offset 0 only reports the position and keeps the cache.
        if (offset == 0) {
            return f.Position;
        }
        // Relative moves are taken from the logical Position, not from the descriptor, which
        // stands ahead by the cached bytes. Overflow and moves before 0 return -1 without seeking.
        if ((offset > 0 && f.Position > std::numeric_limits<std::int64_t>::max() - offset) ||
            f.Position + offset < 0) {
            return -1;
        }
        result = ::lseek(f.Handle, f.Position + offset, SEEK_SET);
        break;
    case SEEK_FROM_END:
        // Logical and system position both follow the move, so a non-zero
        // offset from the end lands where the caller asked.
        result = ::lseek(f.Handle, offset, SEEK_END);
        break;
    default:
        return -1;
    }
    if (result < 0) {
        lastError_ = std::uint32_t(errno);
        return -1;
    }
    // Every successful seek discards the cache, even a seek to the current position.
    f.DropCache();
    f.SystemPosition = result;
    f.Position = result;
    return result;
}

std::int64_t FileStream::GetPosition() {
    return IsGood() ? impl_->Position : -1;
}

int FileStream::Handle() const {
    return impl_ ? impl_->Handle : INVALID_HANDLE;
}

} // namespace NRV::IO
