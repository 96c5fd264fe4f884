/*
 * Converts between code page 1252 bytes and Unicode. Single bytes map through a table for
 * 0x80-0x9F and identity elsewhere, and the reverse search walks the same table. The string
 * converters chain these with a UTF-8 encoder and with a decoder that reports how many bytes it
 * consumed, so the caller can step through the input.
 */
#include "platform/CodePage1252.h"

namespace Platform {

namespace {

// Code points of the bytes 0x80-0x9F; 0 marks the five undefined bytes.
constexpr char16_t HIGH_CONTROL_BLOCK[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t REPLACEMENT = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t Cp1252ToCodePoint(unsigned char c) {
    // Undefined slots fall through and give the byte itself, e.g. 0x81 gives U+0081.
    if (c >= 0x80 && c < 0xA0 && HIGH_CONTROL_BLOCK[c - 0x80] != 0) {
        return HIGH_CONTROL_BLOCK[c - 0x80];
    }
    return c;
}

int CodePointToCp1252(char32_t codePoint) {
    // Only U+0000-U+007F and U+00A0-U+00FF equal their byte; U+0080-U+009F must go through the
    // table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100)) {
        return int(codePoint);
    }
    for (int i = 0; i < 32; ++i) {
        // Undefined slots stand for their own byte, so U+0081 maps back to 0x81. U+0080, whose
        // slot holds U+20AC, has no byte and gives -1.
        char32_t mapped = HIGH_CONTROL_BLOCK[i] != 0 ? HIGH_CONTROL_BLOCK[i] : char32_t(0x80 + i);
        if (mapped == codePoint) {
            return 0x80 + i;
        }
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& used) {
    used = 1;
    if (text.empty()) {
        used = 0;
        return REPLACEMENT;
    }
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // A missing or non-continuation byte ends the sequence before that byte, so the next call
        // reads it as a fresh lead byte.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            used = i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    used = length;
    // Overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and surrogate halves
    // are rejected after consuming the whole sequence.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return cp;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t used = 0;
        char32_t cp = DecodeUtf8(utf8, used);
        utf8.remove_prefix(used);
        int c = CodePointToCp1252(cp);
        // U+FFFD from malformed input has no 1252 byte, so it is dropped here along with any other
        // unmapped character.
        if (c >= 0) {
            out.push_back(char(c));
        }
    }
    return out;
}

} // namespace Platform
