#include "framework/SimpleTable.h"

#include "framework/TableReader.h"
#include "platform/DebugOutput.h"
#include "support/TextTemplate.h"
#include "util/IIOStream.h"

#include <algorithm>
#include <iterator>

namespace NRV::Database {

namespace {

// The smallest a stored text can be: its length field.
constexpr std::uint64_t MIN_TEXT_BYTES = 4;

} // namespace

std::uint32_t SimpleTable::Count() const {
    auto it = texts_.find(language_);
    return it == texts_.end() ? 0 : static_cast<std::uint32_t>(it->second.size());
}

void SimpleTable::SetText(std::int32_t number, const std::string& text, std::uint32_t language) {
    auto it = texts_.find(Resolve(language));
    if (it == texts_.end() || number < 0) {
        return;
    }
    auto index = static_cast<std::size_t>(number);
    if (index > it->second.size()) {
        return;
    }
    if (index == it->second.size()) {
        for (auto& [id, list] : texts_) {
            list.push_back(text);
        }
        return;
    }
    it->second[index] = text;
}

std::string SimpleTable::GetText(std::int32_t number, std::uint32_t language) const {
    auto it = texts_.find(Resolve(language));
    if (it != texts_.end() && number >= 0 && static_cast<std::size_t>(number) < it->second.size()) {
        return it->second[static_cast<std::size_t>(number)];
    }
    return Strings::TextTemplate("Invalid Index (%1%)").AddArgument(number).Result();
}

bool SimpleTable::IsValid(std::int32_t number) const {
    return number >= 0 && static_cast<std::uint32_t>(number) < Count();
}

void SimpleTable::InsertText(std::int32_t number, const std::string& text) {
    auto current = texts_.find(language_);
    if (current == texts_.end() || number < 0 ||
        static_cast<std::size_t>(number) > current->second.size()) {
        return;
    }
    auto index = static_cast<std::size_t>(number);
    for (auto& [id, list] : texts_) {
        auto at = list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size()));
        list.insert(at, id == language_ ? text : std::string());
    }
}

void SimpleTable::RemoveText(std::int32_t number) {
    if (number < 0) {
        return;
    }
    auto index = static_cast<std::size_t>(number);
    for (auto& [id, list] : texts_) {
        if (index < list.size()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

bool SimpleTable::Load(IO::IIOStream& stream) {
    texts_.clear();
    TableReader reader(stream);
    std::uint32_t format = 0;
    if (!reader.ReadU32(format)) {
        NRV::DebugPrint("SimpleTable::Load Data ends before the format number");
        return false;
    }
    if (format != FORMAT) {
        return true;
    }
    std::uint32_t languages = 0;
    std::uint32_t count = 0;
    if (!reader.ReadU32(languages) || !reader.ReadU32(count) ||
        !reader.CanHold(languages, 4 + MIN_TEXT_BYTES * count)) {
        NRV::DebugPrint("SimpleTable::Load %u languages of %u texts do not fit the data", languages,
                        count);
        return false;
    }
    for (std::uint32_t l = 0; l < languages; ++l) {
        std::uint32_t id = 0;
        if (!reader.ReadU32(id)) {
            texts_.clear();
            NRV::DebugPrint("SimpleTable::Load Data ends in language %u", l);
            return false;
        }
        std::vector<std::string> list(count);
        for (auto& text : list) {
            if (!reader.ReadText(text)) {
                texts_.clear();
                NRV::DebugPrint("SimpleTable::Load Data ends in language %u", id);
                return false;
            }
        }
        texts_[id] = std::move(list);
    }
    if (!texts_.empty()) {
        language_ = texts_.begin()->first;
    }
    return true;
}

bool SimpleTable::LoadOldFormat(IO::IIOStream& stream) {
    texts_.clear();
    TableReader reader(stream);
    std::uint32_t count = 0;
    if (!reader.ReadU32(count) || !reader.CanHold(count, 2 * MIN_TEXT_BYTES)) {
        NRV::DebugPrint("SimpleTable::LoadOldFormat %u texts do not fit the data", count);
        return false;
    }
    std::vector<std::string> list(count);
    std::string dropped;
    for (auto& text : list) {
        if (!reader.ReadText(text) || !reader.ReadText(dropped)) {
            NRV::DebugPrint("SimpleTable::LoadOldFormat Data ends early");
            return false;
        }
    }
    texts_[0] = std::move(list);
    language_ = 0;
    return true;
}

void SimpleTable::Save(IO::IIOStream& stream) const {
    std::size_t count = 0;
    for (const auto& [id, list] : texts_) {
        count = std::max(count, list.size());
    }
    stream.WriteU32(FORMAT);
    stream.WriteU32(static_cast<std::uint32_t>(texts_.size()));
    stream.WriteU32(static_cast<std::uint32_t>(count));
    for (const auto& [id, list] : texts_) {
        stream.WriteU32(id);
        for (std::size_t i = 0; i < count; ++i) {
            stream.WriteString(i < list.size() ? list[i] : std::string());
        }
    }
}

std::uint32_t SimpleTable::LanguageCount() const {
    return static_cast<std::uint32_t>(texts_.size());
}

std::uint32_t SimpleTable::LanguageAt(std::uint32_t index) const {
    if (index >= texts_.size()) {
        return 0;
    }
    return std::next(texts_.begin(), index)->first;
}

bool SimpleTable::RenameLanguage(std::uint32_t from, std::uint32_t to) {
    auto it = texts_.find(from);
    if (it == texts_.end() || texts_.contains(to)) {
        return false;
    }
    auto node = texts_.extract(it);
    node.key() = to;
    texts_.insert(std::move(node));
    return true;
}

bool SimpleTable::AddLanguage(std::uint32_t newId, std::uint32_t sourceId) {
    if (texts_.contains(newId)) {
        return false;
    }
    std::vector<std::string> copy;
    auto source = texts_.find(sourceId);
    if (source == texts_.end()) {
        source = texts_.begin();
    }
    if (source != texts_.end()) {
        copy = source->second;
    }
    texts_[newId] = std::move(copy);
    return true;
}

void SimpleTable::RemoveLanguage(std::uint32_t id) {
    texts_.erase(id);
}

bool SimpleTable::HasLanguage(std::uint32_t id) const {
    return texts_.contains(id);
}

} // namespace NRV::Database
