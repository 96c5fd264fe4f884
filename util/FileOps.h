#pragma once

// Whole-file reads and writes, the way the game loads and saves its level
// files.

#include "util/ByteBuffer.h"

#include <string>

namespace NRV::IO {

// The file's bytes; empty when it cannot be opened or is larger than 2 GiB.
ByteBuffer LoadFileToBuffer(const std::string& fileName);

// Creates or truncates the file and writes the bytes. True only when every
// byte was written.
bool SaveBufferToFile(const std::string& fileName, const ByteBuffer& buffer);
bool SaveBufferToFile(const std::string& fileName, const std::string& text);

// Opens or creates the file and writes the bytes at its end. True only when
// every byte was written.
bool AppendBufferToFile(const std::string& fileName, const ByteBuffer& buffer);
bool AppendBufferToFile(const std::string& fileName, const std::string& text);

} // namespace NRV::IO
