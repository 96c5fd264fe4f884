/*
 * Keeps one list of texts per language id in texts_, with a text's number as its position in each
 * list. Count and IsValid look only at the current language; GetText and SetText turn language 0
 * into the current one. InsertText, RemoveText and appending through SetText change every list at
 * the same position, so the lists stay aligned. Load and Save go through LoadLanguages and
 * SaveLanguages with this class's per-language step. LoadOldFormat fills language 0 from the older
 * pair layout.
 */
#include "framework/SimpleTable.h"

#include "framework/TableReader.h"
#include "platform/DebugOutput.h"
#include "support/TextTemplate.h"
#include "util/IIOStream.h"

#include <algorithm>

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
    // An append goes to every language with the same text, not just the resolved one: with 5 texts
    // each, SetText(5, "A", 2) leaves every list with 6 entries and "A" last.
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
    // A bad number or language gets the number passed as the template's argument instead of an
    // empty text.
    return Strings::TextTemplate("Invalid Index (%1%)").AddArgument(number).Result();
}

bool SimpleTable::IsValid(std::int32_t number) const {
    return number >= 0 && static_cast<std::uint32_t>(number) < Count();
}

void SimpleTable::InsertText(std::int32_t number, const std::string& text) {
    auto current = texts_.find(language_);
    // A number equal to the current count is allowed and appends.
    if (current == texts_.end() || number < 0 ||
        static_cast<std::size_t>(number) > current->second.size()) {
        return;
    }
    auto index = static_cast<std::size_t>(number);
    for (auto& [id, list] : texts_) {
        // std::min keeps a shorter list from being indexed past its end: if the current language
        // holds 5 texts and another holds 3, inserting at 4 puts that list's empty text at its
        // end, position 3.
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
        // Lists too short for the number are left as they are.
        if (index < list.size()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
}

bool SimpleTable::Load(IO::IIOStream& stream) {
    texts_.clear();
    // Each text takes at least its 4-byte length field, which is the smallest size given for one
    // item.
    const Layout layout{FORMAT, "SimpleTable::Load", "texts", MIN_TEXT_BYTES};
    bool loaded = LoadLanguages(stream, layout,
                                [this](TableReader& reader, std::uint32_t id, std::uint32_t count) {
                                    std::vector<std::string> list(count);
                                    for (auto& text : list) {
                                        if (!reader.ReadText(text)) {
                                            return false;
                                        }
                                    }
                                    texts_[id] = std::move(list);
                                    return true;
                                });
    // Drops any languages already read, so a failed load leaves the table empty.
    if (!loaded) {
        texts_.clear();
    }
    return loaded;
}

bool SimpleTable::LoadOldFormat(IO::IIOStream& stream) {
    texts_.clear();
    TableReader reader(stream);
    std::uint32_t count = 0;
    // Each old entry is two texts, so at least 8 bytes: with 10 bytes left, a count of 1 passes
    // and 2 is refused.
    if (!reader.ReadU32(count) || !reader.CanHold(count, 2 * MIN_TEXT_BYTES)) {
        NRV::DebugPrint("SimpleTable::LoadOldFormat %u texts do not fit the data", count);
        return false;
    }
    std::vector<std::string> list(count);
    std::string dropped;
    for (auto& text : list) {
        // The second text of each pair is read into dropped and thrown away.
        if (!reader.ReadText(text) || !reader.ReadText(dropped)) {
            NRV::DebugPrint("SimpleTable::LoadOldFormat Data ends early");
            return false;
        }
    }
    texts_[0] = std::move(list);
    // Language 0 is both the key used and the current language, so lookups with language 0 reach
    // this list.
    language_ = 0;
    return true;
}

void SimpleTable::Save(IO::IIOStream& stream) const {
    std::size_t count = 0;
    for (const auto& [id, list] : texts_) {
        count = std::max(count, list.size());
    }
    // Every language is written with the longest list's count; shorter lists are padded with empty
    // texts. Lists of 3 and 5 are both written as 5 texts.
    SaveLanguages(stream, FORMAT, static_cast<std::uint32_t>(count), [&](const auto& list) {
        for (std::size_t i = 0; i < count; ++i) {
            stream.WriteString(i < list.size() ? list[i] : std::string());
        }
    });
}

} // namespace NRV::Database
