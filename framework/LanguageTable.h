#pragma once

// What both table kinds share: the texts of each language in a map by
// language id (Texts is what one language holds: a list for SimpleTable,
// key/text pairs for KeyTable), the language operations over that map, and
// the stored layout of a table: format number, language count L, item count
// N, then per language in ascending id order the id and its N items. Each
// kind reads and writes only its items.

#include "framework/Table.h"
#include "framework/TableReader.h"
#include "platform/DebugOutput.h"
#include "util/IIOStream.h"

#include <iterator>
#include <map>
#include <utility>

namespace NRV::Database {

template <typename Texts>
class LanguageTable : public Table {
public:
    std::uint32_t LanguageCount() const override {
        return static_cast<std::uint32_t>(texts_.size());
    }

    std::uint32_t LanguageAt(std::uint32_t index) const override {
        if (index >= texts_.size()) {
            return 0;
        }
        return std::next(texts_.begin(), index)->first;
    }

    bool RenameLanguage(std::uint32_t from, std::uint32_t to) override {
        auto it = texts_.find(from);
        if (it == texts_.end() || texts_.contains(to)) {
            return false;
        }
        auto node = texts_.extract(it);
        node.key() = to;
        texts_.insert(std::move(node));
        return true;
    }

    bool AddLanguage(std::uint32_t newId, std::uint32_t sourceId) override {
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

    void RemoveLanguage(std::uint32_t id) override { texts_.erase(id); }

    bool HasLanguage(std::uint32_t id) const override { return texts_.contains(id); }

protected:
    // How a kind names itself in its load messages ("KeyTable::Load" and
    // "keys") and the fewest bytes one of its items is stored in.
    struct Layout {
        std::uint32_t format;
        const char* operation;
        const char* items;
        std::uint64_t minItemBytes;
    };

    // Reads the table's languages; readLanguage(reader, id, count) reads
    // one language's count items into texts_ and is false when the data
    // ends. A format other than layout.format reads nothing and is true.
    // False, after a debug message, when the data is cut short or its counts
    // cannot be backed; the caller then empties the table. On success the
    // first language becomes the current one.
    template <typename ReadLanguage>
    bool LoadLanguages(IO::IIOStream& stream, const Layout& layout, ReadLanguage readLanguage) {
        TableReader reader(stream);
        std::uint32_t format = 0;
        if (!reader.ReadU32(format)) {
            NRV::DebugPrint("%s Data ends before the format number", layout.operation);
            return false;
        }
        if (format != layout.format) {
            return true;
        }
        std::uint32_t languages = 0;
        std::uint32_t count = 0;
        if (!reader.ReadU32(languages) || !reader.ReadU32(count) ||
            !reader.CanHold(languages, 4 + layout.minItemBytes * count)) {
            NRV::DebugPrint("%s %u languages of %u %s do not fit the data", layout.operation,
                            languages, count, layout.items);
            return false;
        }
        for (std::uint32_t l = 0; l < languages; ++l) {
            std::uint32_t id = 0;
            if (!reader.ReadU32(id)) {
                NRV::DebugPrint("%s Data ends in language %u", layout.operation, l);
                return false;
            }
            if (!readLanguage(reader, id, count)) {
                NRV::DebugPrint("%s Data ends in language %u", layout.operation, id);
                return false;
            }
        }
        if (!texts_.empty()) {
            language_ = texts_.begin()->first;
        }
        return true;
    }

    // Writes the layout with count items a language; writeLanguage(texts)
    // writes one language's items.
    template <typename WriteLanguage>
    void SaveLanguages(IO::IIOStream& stream, std::uint32_t format, std::uint32_t count,
                       WriteLanguage writeLanguage) const {
        stream.WriteU32(format);
        stream.WriteU32(static_cast<std::uint32_t>(texts_.size()));
        stream.WriteU32(count);
        for (const auto& [id, texts] : texts_) {
            stream.WriteU32(id);
            writeLanguage(texts);
        }
    }

    std::map<std::uint32_t, Texts> texts_;
};

} // namespace NRV::Database
