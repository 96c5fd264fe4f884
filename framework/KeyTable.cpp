#include "framework/KeyTable.h"

#include "framework/TableReader.h"
#include "platform/DebugOutput.h"
#include "util/IIOStream.h"

#include <iterator>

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

std::string KeyTable::GetKeyText(const std::string& key, std::uint32_t language) const {
    auto lang = texts_.find(Resolve(language));
    if (lang == texts_.end()) {
        return {};
    }
    auto text = lang->second.find(key);
    return text == lang->second.end() ? std::string() : text->second;
}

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
    TableReader reader(stream);
    std::uint32_t format = 0;
    if (!reader.ReadU32(format)) {
        NRV::DebugPrint("KeyTable::Load Data ends before the format number");
        return false;
    }
    if (format != FORMAT) {
        return true;
    }
    std::uint32_t languages = 0;
    std::uint32_t count = 0;
    if (!reader.ReadU32(languages) || !reader.ReadU32(count) ||
        !reader.CanHold(languages, 4 + MIN_PAIR_BYTES * count)) {
        NRV::DebugPrint("KeyTable::Load %u languages of %u keys do not fit the data", languages,
                        count);
        return false;
    }
    std::string key;
    std::string text;
    for (std::uint32_t l = 0; l < languages; ++l) {
        std::uint32_t id = 0;
        if (!reader.ReadU32(id)) {
            Clear();
            NRV::DebugPrint("KeyTable::Load Data ends in language %u", l);
            return false;
        }
        texts_.try_emplace(id);
        for (std::uint32_t k = 0; k < count; ++k) {
            if (!reader.ReadText(key) || !reader.ReadText(text)) {
                Clear();
                NRV::DebugPrint("KeyTable::Load Data ends in language %u", id);
                return false;
            }
            SetKeyText(key, text, id);
        }
    }
    if (!texts_.empty()) {
        language_ = texts_.begin()->first;
    }
    return true;
}

void KeyTable::Save(IO::IIOStream& stream) const {
    stream.WriteU32(FORMAT);
    stream.WriteU32(static_cast<std::uint32_t>(texts_.size()));
    stream.WriteU32(static_cast<std::uint32_t>(keys_.size()));
    for (const auto& [id, texts] : texts_) {
        stream.WriteU32(id);
        for (const auto& key : keys_) {
            auto text = texts.find(key);
            stream.WriteString(key);
            stream.WriteString(text == texts.end() ? std::string() : text->second);
        }
    }
}

std::uint32_t KeyTable::LanguageCount() const {
    return static_cast<std::uint32_t>(texts_.size());
}

std::uint32_t KeyTable::LanguageAt(std::uint32_t index) const {
    if (index >= texts_.size()) {
        return 0;
    }
    return std::next(texts_.begin(), index)->first;
}

bool KeyTable::RenameLanguage(std::uint32_t from, std::uint32_t to) {
    auto it = texts_.find(from);
    if (it == texts_.end() || texts_.contains(to)) {
        return false;
    }
    auto node = texts_.extract(it);
    node.key() = to;
    texts_.insert(std::move(node));
    return true;
}

bool KeyTable::AddLanguage(std::uint32_t newId, std::uint32_t sourceId) {
    if (texts_.contains(newId)) {
        return false;
    }
    auto source = texts_.find(sourceId);
    if (source == texts_.end()) {
        source = texts_.begin();
    }
    Texts copy = source != texts_.end() ? source->second : Texts();
    texts_[newId] = std::move(copy);
    return true;
}

void KeyTable::RemoveLanguage(std::uint32_t id) {
    texts_.erase(id);
}

bool KeyTable::HasLanguage(std::uint32_t id) const {
    return texts_.contains(id);
}

} // namespace NRV::Database
