/*
 * Lays out section images on square sheet pages by shelf packing, and converts images to 8-bit
 * RGBA with colour bled into transparent pixels. PackSheets takes sheet names in the order they
 * first appear and sorts each sheet's sections tallest first. It chooses one power-of-two size per
 * sheet, then puts each section on the open shelf, on a new shelf below, or on a new page. It
 * copies each section in with an edge-repeating gutter and crops every page to the height used.
 * Placements give each section's position inside its gutter, in input order.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Art {
namespace {

constexpr int MaxSheetSize = 2048;

struct Page {
    std::string file;
    Image image;
    int shelfY = 0;      // top of the open shelf
    int shelfHeight = 0; // height of the open shelf
    int cursorX = 0;     // next free x on the open shelf
    int usedHeight = 0;
};

// The first choice is right of the cursor on the open shelf, otherwise x 0 just below that shelf.
// Only the out-parameters change; the caller updates the page. Because sections come tallest
// first, a shelf's first item sets its height, and the check on the open shelf only needs shelfY +
// h.
bool Fits(const Page& page, int w, int h, int size, int& x, int& y) {
    if (page.cursorX + w <= size && page.shelfY + h <= size) {
        x = page.cursorX;
        y = page.shelfY;
        return true;
    }
    const int nextShelf = page.shelfY + page.shelfHeight;
    if (nextShelf + h <= size) {
        x = 0;
        y = nextShelf;
        return true;
    }
    return false;
}

void Blit(Image& page, const Image& src, int x0, int y0, int gutter) {
    // The loops cover the gutter as well, and the clamped source coordinates repeat the nearest
    // edge pixel there. For example, a 4 x 4 section with gutter 2 writes an 8 x 8 block whose
    // corner 2 x 2 squares copy the corner pixels.
    for (int y = -gutter; y < src.Height() + gutter; ++y) {
        for (int x = -gutter; x < src.Width() + gutter; ++x) {
            const int sx = std::clamp(x, 0, src.Width() - 1);
            const int sy = std::clamp(y, 0, src.Height() - 1);
            page.Ref(x0 + x, y0 + y) = src.At(sx, sy);
        }
    }
}

// For example, 100 + 2 * 2 = 104 becomes 128. Any n of 1 or less gives 1.
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

std::string PageFile(const std::string& sheet, std::size_t index) {
    // Pages are named sheet.png, then sheet2.png, sheet3.png and so on.
    return index == 0 ? sheet + ".png" : sheet + std::to_string(index + 1) + ".png";
}

} // namespace

Packing PackSheets(const std::vector<Section>& sections, int minSheetSize, int gutter) {
    Packing result;
    result.placements.resize(sections.size());

    std::vector<std::string> sheetOrder;
    for (const Section& s : sections) {
        if (std::find(sheetOrder.begin(), sheetOrder.end(), s.sheet) == sheetOrder.end()) {
            sheetOrder.push_back(s.sheet);
        }
    }

    for (const std::string& sheet : sheetOrder) {
        // Tallest first packs shelves tightly; ties keep the drawing order.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (sections[i].sheet == sheet) {
                order.push_back(i);
            }
        }
        std::stable_sort(order.begin(), order.end(), [&sections](std::size_t a, std::size_t b) {
            return sections[a].image.Height() > sections[b].image.Height();
        });

        // Sheets grow past the minimum only as far as the largest section needs.
        int sheetSize = minSheetSize;
        for (std::size_t index : order) {
            const Image& img = sections[index].image;
            sheetSize = std::max(
                sheetSize, PowerOfTwoAtLeast(std::max(img.Width(), img.Height()) + 2 * gutter));
        }
        // The size is capped at 2048, and sections that still do not fit are reported below.
        sheetSize = std::min(sheetSize, MaxSheetSize);

        std::vector<Page> pages;
        for (std::size_t index : order) {
            const Section& s = sections[index];
            const int w = s.image.Width() + 2 * gutter;
            const int h = s.image.Height() + 2 * gutter;
            if (w > sheetSize || h > sheetSize) {
                std::fprintf(stderr, "PackSheets: section %s (%d x %d) is larger than a sheet\n",
                             s.name.c_str(), s.image.Width(), s.image.Height());
                // An oversize section leaves its placement empty, with no name and zero size, and
                // packing goes on with the rest.
                result.ok = false;
                continue;
            }
            int x = 0;
            int y = 0;
            // Only the newest page is tried, so a gap on an earlier page is never filled.
            if (pages.empty() || !Fits(pages.back(), w, h, sheetSize, x, y)) {
                pages.push_back({PageFile(sheet, pages.size()), Image(sheetSize, sheetSize)});
                x = 0;
                y = 0;
            }
            Page& page = pages.back();
            // A change of y means Fits opened a new shelf, so its height restarts from 0 before
            // taking this section's height.
            if (y != page.shelfY) {
                page.shelfY = y;
                page.shelfHeight = 0;
            }
            page.shelfHeight = std::max(page.shelfHeight, h);
            page.cursorX = x + w;
            page.usedHeight = std::max(page.usedHeight, y + h);
            Blit(page.image, s.image, x + gutter, y + gutter, gutter);
            result.placements[index] = {s.name,     page.file,       x + gutter,
                                        y + gutter, s.image.Width(), s.image.Height()};
        }
        for (Page& page : pages) {
            // Pages keep the full sheet width but are cut to the lowest row used, including the
            // gutter.
            result.sheets.push_back({page.file, page.image.Crop(0, 0, sheetSize, page.usedHeight)});
        }
    }
    return result;
}

Rgba8Image ToRgba8(const Image& image) {
    Rgba8Image out;
    out.width = image.Width();
    out.height = image.Height();
    out.bytes.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4,
                     0);
    // Rounds to the nearest byte. For example, 0.5 becomes 127.5, which rounds to 128.
    auto byteOf = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<bool> known(static_cast<std::size_t>(out.width) *
                            static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                static_cast<std::size_t>(x);
            const Rgba c = image.Straight(x, y);
            const std::uint8_t a = byteOf(c.a);
            // Pixels whose alpha rounds to 0 stay all zero and unknown until the bleed passes
            // below.
            if (a == 0) {
                continue;
            }
            out.bytes[i * 4 + 0] = byteOf(c.r);
            out.bytes[i * 4 + 1] = byteOf(c.g);
            out.bytes[i * 4 + 2] = byteOf(c.b);
            out.bytes[i * 4 + 3] = a;
            known[i] = true;
        }
    }
    // Spread colours a few pixels into the transparent surroundings.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<bool> next = known;
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                const std::size_t i =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                    static_cast<std::size_t>(x);
                if (known[i]) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= out.width || ny >= out.height) {
                            continue;
                        }
                        const std::size_t j =
                            static_cast<std::size_t>(ny) * static_cast<std::size_t>(out.width) +
                            static_cast<std::size_t>(nx);
                        if (known[j]) {
                            for (int k = 0; k < 3; ++k) {
                                sum[k] += out.bytes[j * 4 + static_cast<std::size_t>(k)];
                            }
                            ++count;
                        }
                    }
                }
                if (count > 0) {
                    for (int k = 0; k < 3; ++k) {
                        out.bytes[i * 4 + static_cast<std::size_t>(k)] =
                            static_cast<std::uint8_t>((sum[k] + count / 2) / count);
                    }
                    next[i] = true;
                }
            }
        }
        known = std::move(next);
    }
    return out;
}

} // namespace Art
