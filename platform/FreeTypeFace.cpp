/*
 * Opens a font with FreeType, either from a mapped file or from bytes the caller hands in, and
 * sizes it. It then answers line metrics, glyph boxes, coverage pictures and kerning. MapFile
 * keeps one read-only mapping per path and FaceOf keeps one FreeType library and face per byte
 * address, both through weak pointers, so faces of one font at different sizes share them while
 * any of those faces lives. OpenFile and Open check the size in Start, find the shared face, and
 * let Sized give each face its own FT_Size with clamped line metrics. Because sizes share one
 * face, Load and Kerning activate this face's size before using it, and Render reads the glyph
 * slot that Load has just filled.
 */
#include "platform/FreeTypeFace.h"

#include "platform/DebugOutput.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

namespace Platform {

namespace {

// 26.6 fixed point to whole pixels, rounded up.
int Ceil26(FT_Pos value) {
    // Adding 63 before the arithmetic shift rounds toward positive infinity: 65 (1.02 px) gives 2
    // and 64 gives 1, while -65 gives -1 and -250 gives -3.
    return int((value + 63) >> 6);
}

// A font file mapped read-only. Faces of one file at several sizes share
// one mapping, so the pages they read are resident once.
class MappedFile {
public:
    // Takes over a region returned by mmap; the destructor unmaps exactly size_ bytes, and copying
    // is deleted so munmap runs once.
    MappedFile(const void* data, std::size_t size) : data_(data), size_(size) {}
    ~MappedFile() { munmap(const_cast<void*>(data_), size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const FT_Byte* Data() const { return static_cast<const FT_Byte*>(data_); }
    std::size_t Size() const { return size_; }

private:
    const void* data_;
    std::size_t size_;
};

// Null (with a debug message) when the path is no regular, non-empty file
// that can be mapped.
std::shared_ptr<const MappedFile> MapFile(const std::string& path) {
    // Keyed by the path string as given. A weak pointer lets a mapping go when its last face goes;
    // the next open of that path then maps the file anew.
    static std::map<std::string, std::weak_ptr<const MappedFile>> mapped;
    // For a new path, operator[] inserts an empty weak pointer whose lock gives null.
    if (auto shared = mapped[path].lock()) {
        return shared;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // Refuses what mmap or FreeType could not take: a non-regular file such as a directory or
    // pipe, an empty file (mmap of zero length fails), or one longer than LONG_MAX, since
    // FT_New_Memory_Face takes its size as FT_Long.
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        std::uintmax_t(status.st_size) > std::uintmax_t(LONG_MAX)) {
        NRV::DebugPrint("FreeTypeFace::Open %s is no font file", path.c_str());
        if (fd >= 0) {
            close(fd);
        }
        return nullptr;
    }
    const std::size_t size = std::size_t(status.st_size);
    // Pages are read from the file on demand; closing the descriptor right after leaves the
    // mapping valid.
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED) {
        NRV::DebugPrint("FreeTypeFace::Open %s cannot be mapped", path.c_str());
        return nullptr;
    }
    auto file = std::make_shared<const MappedFile>(data, size);
    mapped[path] = file;
    return file;
}

// FreeType's face of one font file's bytes, with a FreeType of its own.
// Faces of one file at several sizes share it, each with its own size, so
// what FreeType learns of the file (the auto-hinter's analysis of its
// glyphs above all) is held once.
struct SharedFace {
    // Each shared face has a library of its own, so destroying one never affects another face's
    // library.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Whatever holds the bytes the face reads.
    std::shared_ptr<const void> bytes;

    SharedFace() = default;
    SharedFace(const SharedFace&) = delete;
    SharedFace& operator=(const SharedFace&) = delete;
    // The face is done before the library that created it.
    ~SharedFace() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// The face reading these bytes, opened now when no face reads them yet.
// Null (with a debug message naming `what`) when FreeType cannot read them.
std::shared_ptr<SharedFace> FaceOf(std::shared_ptr<const void> bytes, const FT_Byte* data,
                                   std::size_t size, const std::string& what) {
    // Keyed by the address of the first byte. A live entry keeps its bytes alive, so no other
    // buffer can occupy that address while it is found here; two buffers with equal content still
    // get two faces.
    static std::map<const void*, std::weak_ptr<SharedFace>> open;
    if (auto it = open.find(data); it != open.end()) {
        if (auto shared = it->second.lock()) {
            return shared;
        }
    }
    // Bytes come and go (a fuzzer opens millions): forget the faces gone.
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    auto shared = std::make_shared<SharedFace>();
    FT_Error error = FT_Init_FreeType(&shared->library);
    if (error != 0) {
        // Cleared so the destructor skips it.
        shared->library = nullptr;
        NRV::DebugPrint("FreeTypeFace::Open FreeType error %d", error);
        return nullptr;
    }
    // FreeType reads the bytes in place, so they must outlive the face; index 0 is the first face
    // of a collection.
    error = FT_New_Memory_Face(shared->library, data, FT_Long(size), 0, &shared->face);
    if (error != 0) {
        shared->face = nullptr;
        NRV::DebugPrint("FreeTypeFace::Open %s is no font FreeType reads (error %d)", what.c_str(),
                        error);
        return nullptr;
    }
    // On any failure above, the moved-in owner is dropped at return, which unmaps a file that no
    // other face holds.
    shared->bytes = std::move(bytes);
    open[data] = shared;
    return shared;
}

} // namespace

// library and face repeat shared's handles for direct use; shared keeps them alive as long as
// these handles live.
struct FreeTypeFace::Handles {
    std::shared_ptr<SharedFace> shared;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // This face's own size of the shared face; activated before each use.
    FT_Size size = nullptr;
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;

    // Only the size belongs to this face. Members are destroyed after this body runs, so the size
    // is done while shared still holds its face.
    ~Handles() {
        if (size != nullptr) {
            FT_Done_Size(size);
        }
    }
    // The face at this size, or null when FreeType refuses the size.
    FT_Face Active() const { return FT_Activate_Size(size) == 0 ? face : nullptr; }
};

FreeTypeFace::FreeTypeFace(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

FreeTypeFace::~FreeTypeFace() = default;

// Checks only the size and chooses the load flags: Light maps to FT_LOAD_TARGET_LIGHT, any other
// value to the normal target. The caller finds the face afterwards.
std::unique_ptr<FreeTypeFace::Handles> FreeTypeFace::Start(int pixelSize, Hinting hinting) {
    if (pixelSize < 1 || pixelSize > MAX_PIXEL_SIZE) {
        NRV::DebugPrint("FreeTypeFace::Open Size %d not within 1..%d", pixelSize, MAX_PIXEL_SIZE);
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->loadFlags = FT_LOAD_DEFAULT |
                         (hinting == Hinting::Light ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
    return handles;
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::OpenFile(const std::string& path, int pixelSize,
                                                     Hinting hinting) {
    std::unique_ptr<Handles> handles = Start(pixelSize, hinting);
    if (handles == nullptr) {
        return nullptr;
    }
    // Comes after Start, so a size out of range is reported without touching the file.
    std::shared_ptr<const MappedFile> file = MapFile(path);
    if (file == nullptr) {
        return nullptr;
    }
    // Read before file is moved into FaceOf.
    const FT_Byte* data = file->Data();
    const std::size_t size = file->Size();
    handles->shared = FaceOf(std::move(file), data, size, path);
    if (handles->shared == nullptr) {
        return nullptr;
    }
    return Sized(std::move(handles), pixelSize);
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(std::shared_ptr<const std::vector<char>> file,
                                                 int pixelSize, Hinting hinting) {
    // The LONG_MAX bound matches FT_New_Memory_Face's FT_Long size.
    if (file == nullptr || file->empty() || file->size() > std::size_t(LONG_MAX)) {
        NRV::DebugPrint("FreeTypeFace::Open No font data");
        return nullptr;
    }
    std::unique_ptr<Handles> handles = Start(pixelSize, hinting);
    if (handles == nullptr) {
        return nullptr;
    }
    // Moving the shared_ptr leaves the vector's buffer where it is, so this pointer stays valid.
    const auto* data = reinterpret_cast<const FT_Byte*>(file->data());
    const std::size_t size = file->size();
    handles->shared = FaceOf(std::move(file), data, size, "The font data");
    if (handles->shared == nullptr) {
        return nullptr;
    }
    return Sized(std::move(handles), pixelSize);
}

// Called only with handles->shared set. Returning null destroys the handles, whose destructor
// frees a size already made.
std::unique_ptr<FreeTypeFace> FreeTypeFace::Sized(std::unique_ptr<Handles> handles, int pixelSize) {
    handles->library = handles->shared->library;
    handles->face = handles->shared->face;
    FT_Face face = handles->face;
    FT_Error error = FT_New_Size(face, &handles->size);
    if (error != 0) {
        handles->size = nullptr;
        NRV::DebugPrint("FreeTypeFace::Open No size of %d pixels (error %d)", pixelSize, error);
        return nullptr;
    }
    // FT_Set_Pixel_Sizes acts on the face's active size, so this size must be active first or the
    // call would resize another face's size.
    FT_Activate_Size(handles->size);
    error = FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    if (error != 0) {
        NRV::DebugPrint("FreeTypeFace::Open No size of %d pixels (error %d)", pixelSize, error);
        return nullptr;
    }
    std::unique_ptr<FreeTypeFace> result(new FreeTypeFace(std::move(handles)));
    result->pixelSize_ = pixelSize;
    // Scalable fonts scale design units by y_scale, then round up. With y_scale 0.5 (0x8000),
    // ascender 1900 gives 950 in 26.6 and 15 pixels; descender -500 gives -250 and -3 pixels.
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed scale = face->size->metrics.y_scale;
        result->ascent_ = Ceil26(FT_MulFix(face->ascender, scale));
        result->descent_ = Ceil26(FT_MulFix(face->descender, scale));
        result->height_ = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
        result->lineSkip_ = Ceil26(FT_MulFix(face->height, scale));
    } else {
        const FT_Size_Metrics& metrics = face->size->metrics;
        result->ascent_ = Ceil26(metrics.ascender);
        result->descent_ = Ceil26(metrics.descender);
        result->height_ = Ceil26(metrics.height);
        result->lineSkip_ = result->height_;
    }
    // Values from a damaged file must not make a line of absurd height.
    const int limit = result->MaxGlyphSide();
    result->ascent_ = std::clamp(result->ascent_, -limit, limit);
    result->descent_ = std::clamp(result->descent_, -limit, limit);
    // At 16 pixels the limit is 80, so ascent and descent lie in -80..80, and height and line skip
    // lie in 0..80.
    result->height_ = std::clamp(result->height_, 0, limit);
    result->lineSkip_ = std::clamp(result->lineSkip_, 0, limit);
    return result;
}

bool FreeTypeFace::HasGlyph(char32_t codePoint) const {
    // Needs no active size, because character lookup does not depend on size; index 0 is
    // FreeType's missing glyph.
    return FT_Get_Char_Index(handles_->face, FT_ULong(codePoint)) != 0;
}

bool FreeTypeFace::Load(char32_t codePoint, GlyphBox& box, const char* operation) const {
    // Another face of the same file may have activated its own size since this face's last call.
    FT_Face face = handles_->Active();
    if (face == nullptr) {
        return false;
    }
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint));
    // A missing character is refused quietly, unlike a glyph that fails to load.
    if (index == 0) {
        return false;
    }
    // Loads into the face's one glyph slot, which every face sharing this FreeType face also uses.
    FT_Error error = FT_Load_Glyph(face, index, handles_->loadFlags);
    if (error != 0) {
        NRV::DebugPrint("FreeTypeFace::%s Glyph U+%04X not loaded (error %d)", operation,
                        unsigned(codePoint), error);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    // FreeType places the picture of an outline when it loads it, before
    // the picture exists; a bitmap glyph carries its own.
    FT_Pos width = slot->bitmap.width;
    FT_Pos height = slot->bitmap.rows;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The outline's box decides the picture FreeType would allocate.
        FT_BBox cbox;
        FT_Outline_Get_CBox(&slot->outline, &cbox);
        // Truncated to whole pixels: xMin -32 and xMax 6432 give 6464 >> 6 = 101. The larger of
        // this and the bitmap's own size is checked.
        width = std::max(width, (cbox.xMax - cbox.xMin) >> 6);
        height = std::max(height, (cbox.yMax - cbox.yMin) >> 6);
    }
    const FT_Pos advance = Ceil26(slot->metrics.horiAdvance);
    const FT_Pos limit = MaxGlyphSide();
    auto within = [limit](FT_Pos value) { return value >= -limit && value <= limit; };
    // Checked before the box is filled, so a refused glyph leaves box as it was.
    if (!within(width) || !within(height) || !within(slot->bitmap_left) ||
        !within(slot->bitmap_top) || !within(advance)) {
        NRV::DebugPrint("FreeTypeFace::%s Glyph U+%04X larger than %d pixels", operation,
                        unsigned(codePoint), int(limit));
        return false;
    }
    box.left = slot->bitmap_left;
    box.top = slot->bitmap_top;
    box.width = int(slot->bitmap.width);
    box.height = int(slot->bitmap.rows);
    box.advance = int(advance);
    return true;
}

bool FreeTypeFace::Measure(char32_t codePoint, GlyphBox& box) const {
    return Load(codePoint, box, "Measure");
}

bool FreeTypeFace::Render(char32_t codePoint, GlyphPicture& picture) const {
    // Reset so that every failure leaves an empty picture.
    picture = GlyphPicture{};
    if (!Load(codePoint, picture.box, "Render")) {
        return false;
    }
    // Reads the slot that Load just filled; no other load happens in between.
    const FT_GlyphSlot slot = handles_->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        if (error != 0) {
            NRV::DebugPrint("FreeTypeFace::Render Glyph U+%04X not rendered (error %d)",
                            unsigned(codePoint), error);
            picture = GlyphPicture{};
            return false;
        }
    }
    // Initialised even when unused, so that FT_Bitmap_Done below can run in every path.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* source = &slot->bitmap;
    if (source->pixel_mode != FT_PIXEL_MODE_GRAY) {
        // Converts a mono or other mode to one byte per pixel. Alignment 1 pads no rows, so the
        // pitch equals the width.
        FT_Error error = FT_Bitmap_Convert(handles_->library, source, &gray, 1);
        if (error != 0) {
            NRV::DebugPrint("FreeTypeFace::Render Glyph U+%04X has no usable picture (error %d)",
                            unsigned(codePoint), error);
            FT_Bitmap_Done(handles_->library, &gray);
            picture = GlyphPicture{};
            return false;
        }
        source = &gray;
    }
    const int width = int(source->width);
    const int height = int(source->rows);
    // Taken again from the rendered bitmap, which may differ from the sizes Load read before
    // rendering.
    picture.box.left = slot->bitmap_left;
    picture.box.top = slot->bitmap_top;
    picture.box.width = width;
    picture.box.height = height;
    picture.coverage.assign(std::size_t(width) * std::size_t(height), 0);
    // Coverage counts from 0 to num_grays - 1; a converted two-level
    // picture holds 0 and 1.
    const int levels = std::max(2, int(source->num_grays));
    // A picture of no width (a damaged font can make one) has no rows to copy.
    for (int y = 0; y < height && width > 0 && source->buffer != nullptr; ++y) {
        // A negative pitch stores the rows bottom-up, so output row 0 is the last row in memory.
        const unsigned char* row = source->buffer + std::ptrdiff_t(y) * source->pitch;
        if (source->pitch < 0) {
            row = source->buffer + std::ptrdiff_t(height - 1 - y) * -source->pitch;
        }
        std::uint8_t* out = picture.coverage.data() + std::size_t(y) * std::size_t(width);
        // With 256 levels the values already run 0..255.
        if (levels == 256) {
            std::memcpy(out, row, std::size_t(width));
        } else {
            for (int x = 0; x < width; ++x) {
                // With 2 levels, 1 becomes 255; with 16 levels, 7 becomes 7 * 255 / 15 = 119.
                out[x] = std::uint8_t(std::min(255, row[x] * 255 / (levels - 1)));
            }
        }
    }
    FT_Bitmap_Done(handles_->library, &gray);
    return true;
}

int FreeTypeFace::Kerning(char32_t left, char32_t right) const {
    // Kerning is scaled by the active size, so this face's size must be the active one.
    FT_Face face = handles_->Active();
    if (face == nullptr || !FT_HAS_KERNING(face)) {
        return 0;
    }
    const FT_UInt first = FT_Get_Char_Index(face, FT_ULong(left));
    const FT_UInt second = FT_Get_Char_Index(face, FT_ULong(right));
    if (first == 0 || second == 0) {
        return 0;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, first, second, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    // The shift floors the 26.6 value: -64 gives -1 and -65 gives -2. The result is clamped like
    // every other glyph measure.
    return int(std::clamp<FT_Pos>(delta.x >> 6, -MaxGlyphSide(), MaxGlyphSide()));
}

} // namespace Platform
