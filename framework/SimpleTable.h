#pragma once

// Texts numbered by position: per language a list, all lists of equal
// length. An unknown number or language reads as "Invalid Index (<number>)",
// so a missing text is visible on screen instead of silently empty.
//
// File format (numbers U32 little-endian, texts length-prefixed): format
// number 1, language count L, text count N, then per language in ascending
// id order the id and its N texts. The old format of files before version 3
// is N followed by N pairs of texts, the first of each pair being the
// language 0 text.

#include "framework/LanguageTable.h"

#include <map>
#include <string>
#include <vector>

namespace NRV::Database {

class SimpleTable : public LanguageTable<std::vector<std::string>> {
public:
    static constexpr std::uint32_t FORMAT = 1;

    std::uint32_t Count() const override;
    // Number == count appends the text to every language; a number above the
    // count or a missing language changes nothing.
    void SetText(std::int32_t number, const std::string& text, std::uint32_t language = 0) override;
    std::string GetText(std::int32_t number, std::uint32_t language = 0) const override;
    bool IsValid(std::int32_t number) const override;
    // Inserts in the current language and an empty text at the same place in
    // every other language.
    void InsertText(std::int32_t number, const std::string& text) override;
    void RemoveText(std::int32_t number) override;
    bool Load(IO::IIOStream& stream) override;
    void Save(IO::IIOStream& stream) const override;
    std::uint32_t Kind() const override { return 0; }

    // Reads the old format into language 0.
    bool LoadOldFormat(IO::IIOStream& stream);
};

} // namespace NRV::Database
