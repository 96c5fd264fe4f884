#pragma once

// Writing a file so that a crash, a full disk or a power cut during the
// write never loses what the file held before: the bytes go to a new file in
// the same folder, are flushed to the disk, and only then does the new file
// take the old one's name (one atomic rename). Used for every file the
// program keeps for the player: its configuration and the levels it saves.

#include "util/ByteBuffer.h"

#include <string>

namespace NRV::IO {

// True when every byte reached the disk and the file now holds the buffer;
// on false the old file is untouched and no temporary file is left behind.
bool SaveBufferToFileReplacing(const std::string& fileName, const ByteBuffer& buffer);

} // namespace NRV::IO
