/*
 * Writes the buffer to a fresh file next to fileName, forces it to disk, closes it and only then
 * renames it over fileName. On any failure the fresh file is unlinked and the error that stopped
 * the save is logged.
 */
#include "util/ReplaceFile.h"

#include "platform/DebugOutput.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace NRV::IO {

namespace {

// write may take fewer bytes than asked, so it loops. An interrupted call is repeated, and a zero
// or failed write returns false.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool SaveBufferToFileReplacing(const std::string& fileName, const ByteBuffer& buffer) {
    std::string temporary = fileName + ".XXXXXX";
    // mkstemp replaces the six X in place. Staying in the target's folder keeps the rename within
    // one file system.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        DebugPrint("SaveBufferToFileReplacing Cannot create %s (%s)", temporary.c_str(),
                   std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; give it the mode a new file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    bool written = WriteAll(fd, buffer.Data(), buffer.Size()) && ::fsync(fd) == 0;
    // errno is saved before close can change it. A failing close then supplies the error instead.
    int error = errno;
    if (::close(fd) != 0) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), fileName.c_str()) == 0) {
        return true;
    }
    if (written) {
        error = errno;
    }
    ::unlink(temporary.c_str());
    DebugPrint("SaveBufferToFileReplacing Cannot write %s (%s)", fileName.c_str(),
               std::strerror(error));
    return false;
}

} // namespace NRV::IO
