// Reading and writing the level file format (layout in Level.h).

#include "game/Level.h"
#include "platform/DebugOutput.h"
#include "util/ByteBuffer.h"
#include "util/Chunk.h"
#include "util/MemoryStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TM {

namespace {

using NRV::IO::ByteBuffer;
using NRV::IO::Chunk;
using NRV::IO::MemoryStream;

// A chunk header is a u16 id and a u32 payload length, 2 + 4 bytes.
constexpr std::uint32_t CHUNK_HEADER_BYTES = 6;
// Eight 32-bit fields: x, y, type, colour, kind, variant and the two origin coordinates.
constexpr std::uint32_t TILE_PAYLOAD_BYTES = 32;
// Each block kind takes a kind u32 and a count u32, 8 bytes a pair.
constexpr std::uint32_t ALLOWANCE_PAYLOAD_BYTES = 8 * BLOCK_KIND_COUNT;
// Room for a spawner's record, the longest a unit writes.
constexpr std::uint32_t UNIT_PAYLOAD_BYTES = 24;

// Offsets are stored as integers truncated toward zero; values past the
// 32-bit range stop at its ends.
std::int32_t TruncatedOffset(float value) {
    // NaN would pass through the clamp unchanged and could not be converted to an integer, so it
    // is stored as 0.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr float low = float(std::numeric_limits<std::int32_t>::min());
    constexpr float high = 2147483520.0f; // the largest float below 2^31
    // The clamp keeps the conversion inside the int32 range; e.g. 3e9 is stored as 2147483520 and
    // -12.7 as -12.
    return std::int32_t(std::clamp(value, low, high));
}

// Fields come in file order, and every field is read before any is applied; the default tile is
// set to empty before Init takes the new size.
void ReadHeader(Level& level, MemoryStream& in) {
    auto width = static_cast<std::int32_t>(in.ReadU32());
    auto height = static_cast<std::int32_t>(in.ReadU32());
    level.ZoomFixed = in.ReadI32();
    float offsetX = float(in.ReadI32());
    float offsetY = float(in.ReadI32());
    in.ReadString(level.Text1);
    in.ReadString(level.Text2);
    level.Target = in.ReadU32();
    // A zoom of 0 or below falls back to 1024, a factor of 1.0; a stored 512 gives Zoom 0.5 and
    // 2048 gives 2.0.
    if (level.ZoomFixed < 1) {
        level.ZoomFixed = Level::ZOOM_ONE;
    }
    level.Zoom = float(level.ZoomFixed) / float(Level::ZOOM_ONE);
    level.Offset = PointF{offsetX, offsetY};
    level.SetDefaultTile(EmptyTile());
    level.Init(width, height);
}

void ReadTile(Level& level, MemoryStream& in) {
    Tile tile;
    std::int32_t x = in.ReadI32();
    std::int32_t y = in.ReadI32();
    tile.TileType = in.ReadU32();
    tile.Color = in.ReadU32();
    tile.BlockKind = in.ReadU32();
    tile.BlockVariant = in.ReadU32();
    tile.BlockOrigin.X = in.ReadI32();
    tile.BlockOrigin.Y = in.ReadI32();
    // A variant past the catalogue's count for its kind is repaired only for the two roll kinds: a
    // roll becomes a one-cell roll of variant 0, and a one-cell roll keeps its kind with variant
    // 0; any other kind keeps its values and only prints a debug message.
    if (tile.BlockVariant >= BlockCatalogue::Standard().VariantCount(tile.BlockKind)) {
        // Older files stored one-cell rolls as rolls with a variant of their
        // own.
        if (tile.BlockKind == BlockRoll) {
            tile.BlockKind = BlockRollSingle;
            tile.BlockVariant = 0;
        } else if (tile.BlockKind == BlockRollSingle) {
            tile.BlockVariant = 0;
        } else {
            NRV::DebugPrint("aah");
        }
    }
    level.SetTile(x, y, tile);
}

void ReadUnit(Level& level, MemoryStream& in) {
    auto type = static_cast<std::int32_t>(in.ReadU32());
    // A type CreateUnit does not know yields null and the chunk is skipped; the unit reads its
    // record from this payload's own stream.
    std::unique_ptr<Unit> unit = CreateUnit(type, level.Assets());
    if (!unit) {
        return;
    }
    unit->Load(in);
    level.AddUnit(std::move(unit));
}

void ReadAllowance(Level& level, MemoryStream& in) {
    for (std::int32_t i = 0; i < BLOCK_KIND_COUNT; ++i) {
        std::uint32_t kind = in.ReadU32();
        std::uint32_t count = in.ReadU32();
        // Kinds past the table are skipped, a kind given twice keeps its last count, and kinds
        // never given stay at the 0 Load set.
        if (kind < std::uint32_t(BLOCK_KIND_COUNT)) {
            level.BlockAllowance[kind] = count;
        }
    }
}

} // namespace

bool Level::Load(const ByteBuffer& bytes) {
    return Load(bytes.Data(), bytes.Size());
}

bool Level::Load(const std::uint8_t* data, std::size_t size) {
    // Units, allowances, counts and steps are reset before any chunk, so a null or empty buffer
    // leaves a level with no units and an unchanged grid, and still returns true.
    ClearUnits();
    std::fill(std::begin(BlockAllowance), std::end(BlockAllowance), 0u);
    Arrived = 0;
    Out = 0;
    StepsRun = 0;
    if (!data || size == 0) {
        return true;
    }
    // The stream takes a 32-bit size, so only the first 4 GiB minus one byte of a larger buffer is
    // read.
    auto usable = static_cast<std::uint32_t>(
        std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
    MemoryStream stream(data, usable);
    Chunk chunk;
    while (chunk.Read(stream)) {
        // Every payload is read on its own, so a field that runs short
        // reads as 0 and never reaches into the next chunk.
        MemoryStream in;
        chunk.OpenReader(in);
        switch (chunk.Type()) {
        case ChunkHeader:
            ReadHeader(*this, in);
            break;
        case ChunkTile:
            ReadTile(*this, in);
            break;
        case ChunkUnit:
            ReadUnit(*this, in);
            break;
        case ChunkAllowance:
            ReadAllowance(*this, in);
            break;
        // Chunk ids the loader does not know are skipped, so a file with extra chunks still loads.
        default:
            break;
        }
    }
    return true;
}

ByteBuffer Level::Save() {
    ByteBuffer out;
    Chunk header(ChunkHeader);
    ByteBuffer& h = header.Payload();
    h.AppendU32(static_cast<std::uint32_t>(Width));
    h.AppendU32(static_cast<std::uint32_t>(Height));
    // The zoom is saved through ZoomFixed alone; Zoom is not converted back.
    h.AppendU32(static_cast<std::uint32_t>(ZoomFixed));
    h.AppendU32(static_cast<std::uint32_t>(TruncatedOffset(Offset.X)));
    h.AppendU32(static_cast<std::uint32_t>(TruncatedOffset(Offset.Y)));
    h.AppendString(Text1);
    h.AppendString(Text2);
    h.AppendU32(Target);

    // Buffers grow to exactly the size asked for, so reserve the whole file
    // once instead of growing it per chunk.
    std::uint64_t total =
        CHUNK_HEADER_BYTES + std::uint64_t(h.Size()) +
        (CHUNK_HEADER_BYTES + TILE_PAYLOAD_BYTES) * std::uint64_t(Width) * std::uint64_t(Height) +
        (CHUNK_HEADER_BYTES + UNIT_PAYLOAD_BYTES) * units_.size() + CHUNK_HEADER_BYTES +
        ALLOWANCE_PAYLOAD_BYTES;
    out.Reserve(static_cast<std::uint32_t>(
        std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max())));
    header.AppendTo(out);

    // One tile chunk is reused for every cell: Resize(0) empties the payload while it keeps the 32
    // reserved bytes.
    Chunk tileChunk(ChunkTile);
    tileChunk.Payload().Reserve(TILE_PAYLOAD_BYTES);
    // Every cell is written, empty ones included, column by column: x is the outer loop.
    for (std::int32_t x = 0; x < Width; ++x) {
        for (std::int32_t y = 0; y < Height; ++y) {
            const Tile& tile = GetTile(x, y);
            ByteBuffer& p = tileChunk.Payload();
            p.Resize(0);
            p.AppendU32(static_cast<std::uint32_t>(x));
            p.AppendU32(static_cast<std::uint32_t>(y));
            p.AppendU32(tile.TileType);
            p.AppendU32(tile.Color);
            p.AppendU32(tile.BlockKind);
            p.AppendU32(tile.BlockVariant);
            p.AppendU32(static_cast<std::uint32_t>(tile.BlockOrigin.X));
            p.AppendU32(static_cast<std::uint32_t>(tile.BlockOrigin.Y));
            tileChunk.AppendTo(out);
        }
    }

    for (const std::unique_ptr<Unit>& unit : units_) {
        Chunk unitChunk(ChunkUnit);
        // Each unit fills its own chunk's payload.
        unit->Save(unitChunk);
        unitChunk.AppendTo(out);
    }

    Chunk allowance(ChunkAllowance);
    // Every kind is written in order, zero counts included, as the nine pairs ReadAllowance
    // expects.
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        allowance.Payload().AppendU32(static_cast<std::uint32_t>(kind));
        allowance.Payload().AppendU32(BlockAllowance[kind]);
    }
    allowance.AppendTo(out);
    return out;
}

} // namespace TM
