/*
 * Keeps a registry of image file formats by name and hands each file to them in turn. Instance
 * creates the registry on first use and registers the four built-in formats once, and
 * RegisterFormat adds or replaces others. Loading and size queries read the file's bytes and ask
 * each format whether the head matches, falling back to matching by file name only when the file
 * cannot be read. Every search walks formats_ in its own order and stops at the first format that
 * succeeds.
 */
#include "Common/Grafik/ImageFormatManager.h"

#include "Common/Grafik/CFormatBMP.h"
#include "Common/Grafik/CFormatIGF.h"
#include "Common/Grafik/CFormatPNG.h"
#include "Common/Grafik/CFormatTGA.h"
#include "Common/Grafik/CodecSupport.h"

namespace NRV::Graphic {

namespace {

// The built-in formats live as long as the program. They are registered
// when the manager is first used rather than by static constructors, which
// a static library may leave out of the program.
struct BuiltInFormats {
    CFormatBMP bmp;
    CFormatIGF igf;
    CFormatPNG png;
    CFormatTGA tga;

    // Runs once, from Instance; each format registers under the name it reports.
    explicit BuiltInFormats(ImageFormatManager& manager) {
        for (CAbstractFormatInterface* format : {static_cast<CAbstractFormatInterface*>(&bmp),
                                                 static_cast<CAbstractFormatInterface*>(&igf),
                                                 static_cast<CAbstractFormatInterface*>(&png),
                                                 static_cast<CAbstractFormatInterface*>(&tga)}) {
            manager.RegisterFormat(format->FormatName(), format);
        }
    }
};

} // namespace

ImageFormatManager& ImageFormatManager::Instance() {
    // Function-local statics are created on the first call and only once even with several
    // threads; formats is created after manager, so registration finds the manager ready.
    static ImageFormatManager manager;
    // Deliberately never destroyed, so the manager never holds a dangling
    // format while other program-wide objects are torn down.
    [[maybe_unused]] static BuiltInFormats* formats = new BuiltInFormats(manager);
    return manager;
}

void ImageFormatManager::RegisterFormat(const std::string& name, CAbstractFormatInterface* format) {
    // A second registration under the same name replaces the first; the manager only stores the
    // pointer and never deletes it.
    formats_[name] = format;
}

std::string ImageFormatManager::FileFormatName(const std::string& fileName) {
    for (auto& [name, format] : formats_) {
        if (format != nullptr && format->IsFileOfType(fileName)) {
            return format->FormatName();
        }
    }
    // Returned when no registered format claims the name.
    return "Unknown";
}

std::unique_ptr<ImageData> ImageFormatManager::LoadImage(const std::string& fileName,
                                                         CAbstractFormatInterface** used) {
    // One read serves every format's look at the file and the decoding.
    std::vector<std::uint8_t> bytes;
    if (Codec::ReadFile(fileName, bytes)) {
        for (auto& [name, format] : formats_) {
            // A format that recognises the head but fails to decode does not end the search; the
            // next matching format gets the same bytes.
            if (format == nullptr || !format->IsHeadOfType(fileName, bytes.data(), bytes.size())) {
                continue;
            }
            if (std::unique_ptr<ImageData> image = format->DecodeImage(fileName, bytes)) {
                if (used != nullptr) {
                    *used = format;
                }
                return image;
            }
        }
        // A readable file that no format decodes gives null without trying the name-based path
        // below.
        return nullptr;
    }
    // A name no file answers to may still mean something to a format.
    for (auto& [name, format] : formats_) {
        if (format == nullptr || !format->IsFileOfType(fileName)) {
            continue;
        }
        if (std::unique_ptr<ImageData> image = format->LoadImage(fileName)) {
            if (used != nullptr) {
                *used = format;
            }
            return image;
        }
    }
    return nullptr;
}

bool ImageFormatManager::ImageSize(const std::string& fileName, int& width, int& height) {
    // Only the head is read; got may be less than HEAD_BYTES for a short file, and formats are
    // given that count.
    std::uint8_t head[CAbstractFormatInterface::HEAD_BYTES];
    std::uint32_t got = 0;
    if (Codec::ReadStart(fileName, head, sizeof head, got)) {
        for (auto& [name, format] : formats_) {
            if (format != nullptr && format->IsHeadOfType(fileName, head, got) &&
                format->SizeFromHead(fileName, head, got, width, height)) {
                return true;
            }
        }
        return false;
    }
    for (auto& [name, format] : formats_) {
        if (format != nullptr && format->IsFileOfType(fileName) &&
            format->ReadSize(fileName, width, height)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<ImageSet> ImageFormatManager::LoadSet(const std::string& fileName,
                                                      CAbstractFormatInterface** used) {
    // Sets are found by file name alone, without looking at the contents.
    for (auto& [name, format] : formats_) {
        if (format == nullptr || !format->IsFileOfType(fileName)) {
            continue;
        }
        if (std::unique_ptr<ImageSet> set = format->LoadSet(fileName)) {
            if (used != nullptr) {
                *used = format;
            }
            return set;
        }
    }
    return nullptr;
}

bool ImageFormatManager::SaveImage(const std::string& fileName, const ImageData* image) {
    if (image == nullptr) {
        return false;
    }
    for (auto& [name, format] : formats_) {
        // The first format that both accepts the image and writes it wins; a failed write moves on
        // to the next format.
        if (format != nullptr && format->CanSave(image) && format->Save(fileName, image, nullptr)) {
            return true;
        }
    }
    return false;
}

} // namespace NRV::Graphic
