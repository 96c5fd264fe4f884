// Feeds outside bytes to the table database loader. A file that loads must
// save and load again to the same bytes; a damaged one must fail cleanly.

#include "framework/Database.h"
#include "util/ByteBuffer.h"
#include "util/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using NRV::Database::Database;
using NRV::IO::ByteBuffer;
using NRV::IO::MemoryStream;

namespace {

ByteBuffer SaveToBuffer(const Database& database) {
    ByteBuffer out;
    MemoryStream stream(out, NRV::IO::STREAM_WRITE);
    database.Save(stream);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Database database;
    MemoryStream in(data, static_cast<std::uint32_t>(size));
    if (!database.Load(in)) {
        return 0;
    }
    // Every key table writes all its keys for every language; skip the
    // crafted ones whose saved form would be huge.
    std::uint64_t cells = 0;
    for (std::size_t i = 0; i < database.TableCount(); ++i) {
        const auto* table = database.TableAt(i);
        cells += std::uint64_t{table->LanguageCount()} * (table->Count() + 1);
    }
    if (cells > 100000) {
        return 0;
    }
    ByteBuffer first = SaveToBuffer(database);
    Database again;
    MemoryStream reread(first.Data(), first.Size());
    if (!again.Load(reread)) {
        std::abort();
    }
    if (SaveToBuffer(again) != first) {
        std::abort();
    }
    return 0;
}
