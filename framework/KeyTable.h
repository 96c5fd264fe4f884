#pragma once

// Texts addressed by key. The program asks for a text by number; the number
// is written in decimal and looked up as a key, so a table may hold any
// subset of numbers (12, 40, 1000) without the empty slots a SimpleTable
// would need. A missing key or language reads as the empty text.
//
// Storage: the set of keys, and per language the texts of the keys it has;
// a key without a text in a language reads (and is saved) as empty. Memory
// therefore follows the data even when languages hold different keys.
//
// File format (numbers U32 little-endian, texts length-prefixed): format
// number 256, language count L, key count K, then per language in ascending
// id order the id and K pairs (key, text). Keys are written in key order.

#include "framework/LanguageTable.h"

#include <map>
#include <set>
#include <string>

namespace NRV::Database {

class KeyTable : public LanguageTable<std::map<std::string, std::string>> {
public:
    static constexpr std::uint32_t FORMAT = 256;

    // The number of keys.
    std::uint32_t Count() const override;
    // Sets the text of the number's key in that language, creating the key
    // when it is new; a missing language changes nothing.
    void SetText(std::int32_t number, const std::string& text, std::uint32_t language = 0) override;
    std::string GetText(std::int32_t number, std::uint32_t language = 0) const override;
    // Whether the number's key exists.
    bool IsValid(std::int32_t number) const override;
    // Keys do not move: the same as SetText in the current language.
    void InsertText(std::int32_t number, const std::string& text) override;
    // Removes the number's key from every language.
    void RemoveText(std::int32_t number) override;
    bool Load(IO::IIOStream& stream) override;
    void Save(IO::IIOStream& stream) const override;
    std::uint32_t Kind() const override { return 1; }

    // The text of a key in a language (0: the current one); empty when
    // either is missing.
    std::string GetKeyText(const std::string& key, std::uint32_t language = 0) const;
    // False when the language is missing.
    bool SetKeyText(const std::string& key, const std::string& text, std::uint32_t language = 0);

private:
    void Clear();

    std::set<std::string> keys_;
};

} // namespace NRV::Database
