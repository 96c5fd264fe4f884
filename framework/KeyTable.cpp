/*
 * Stores texts by string key, with one key set shared by all languages and a key-to-text map per
 * language id; numbered texts use the number's decimal form as key (42 becomes "42"). Language ids
 * pass through Resolve, and a language needs an existing map before SetKeyText can write to it.
 * Load and Save go through LoadLanguages and SaveLanguages, with a callback for each language.
 */
#include "framework/KeyTable.h"

#include "framework/TableReader.h"
#include "util/IIOStream.h"

namespace NRV::Database {

namespace {

// A key and a text, each at least its length field.
constexpr std::uint64_t MIN_PAIR_BYTES = 8;

} // namespace

void KeyTable::Clear() {
    keys_.clear();
    texts_.clear();
}

std::uint32_t KeyTable::Count() const {
    return static_cast<std::uint32_t>(keys_.size());
}

// Returns empty both for an unknown language and for a missing key, the same as a stored empty
// text.
std::string KeyTable::GetKeyText(const std::string& key, std::uint32_t language) const {
    auto lang = texts_.find(Resolve(language));
    if (lang == texts_.end()) {
        return {};
    }
    auto text = lang->second.find(key);
    return text == lang->second.end() ? std::string() : text->second;
}

// The key joins the shared set even though other languages still have no text for it.
bool KeyTable::SetKeyText(const std::string& key, const std::string& text, std::uint32_t language) {
    auto lang = texts_.find(Resolve(language));
    if (lang == texts_.end()) {
        return false;
    }
    keys_.insert(key);
    lang->second[key] = text;
    return true;
}

void KeyTable::SetText(std::int32_t number, const std::string& text, std::uint32_t language) {
    SetKeyText(std::to_string(number), text, language);
}

std::string KeyTable::GetText(std::int32_t number, std::uint32_t language) const {
    return GetKeyText(std::to_string(number), language);
}

// Checks only the shared key set; the text may still read as empty in some language.
bool KeyTable::IsValid(std::int32_t number) const {
    return keys_.contains(std::to_string(number));
}

void KeyTable::InsertText(std::int32_t number, const std::string& text) {
    SetText(number, text, 0);
}

void KeyTable::RemoveText(std::int32_t number) {
    std::string key = std::to_string(number);
    keys_.erase(key);
    for (auto& [id, texts] : texts_) {
        texts.erase(key);
    }
}

bool KeyTable::Load(IO::IIOStream& stream) {
    Clear();
    const Layout layout{FORMAT, "KeyTable::Load", "keys", MIN_PAIR_BYTES};
    bool loaded = LoadLanguages(stream, layout,
                                [this](TableReader& reader, std::uint32_t id, std::uint32_t count) {
                                    // Straight into the language read: SetKeyText
                                    // takes id 0 for the current language.
                                    auto& texts = texts_[id];
                                    std::string key;
                                    std::string text;
                                    for (std::uint32_t k = 0; k < count; ++k) {
                                        // One short read fails the whole load.
                                        if (!reader.ReadText(key) || !reader.ReadText(text)) {
                                            return false;
                                        }
                                        keys_.insert(key);
                                        texts[key] = std::move(text);
                                    }
                                    return true;
                                });
    // Clearing also drops languages already read, so a failed load leaves an empty table, not a
    // partial one.
    if (!loaded) {
        Clear();
    }
    return loaded;
}

void KeyTable::Save(IO::IIOStream& stream) const {
    // Each language writes every shared key, with an empty text where it has none, so the key
    // count fits every language.
    SaveLanguages(stream, FORMAT, static_cast<std::uint32_t>(keys_.size()), [&](const auto& texts) {
        for (const auto& key : keys_) {
            auto text = texts.find(key);
            stream.WriteString(key);
            stream.WriteString(text == texts.end() ? std::string() : text->second);
        }
    });
}

} // namespace NRV::Database
