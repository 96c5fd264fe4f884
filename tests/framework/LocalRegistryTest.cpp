/*
 * Checks LocalRegistry, a string key-value store that reads values back as strings, ints and
 * floats and calls handlers with a change kind and a key. The tests cover kind 0 for an added key,
 * kind 1 for a changed one even with the same value, and kind 2 for each key cleared. They also
 * cover integer arithmetic on missing keys, number parsing and handler deduplication.
 */
#include "framework/LocalRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ChangeLog {
    std::vector<std::string> entries;
    void OnChange(int kind, const std::string& key) {
        entries.push_back(std::to_string(kind) + ":" + key);
    }
    // Two delegates bound to the same object and member compare equal, which adding once and
    // removing rely on.
    NRV::LocalRegistry::Handler Handler() {
        return NRV::LocalRegistry::Handler::Bind<&ChangeLog::OnChange>(this);
    }
};

class LocalRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registry.AddHandler(log.Handler()); }
    NRV::LocalRegistry registry;
    ChangeLog log;
};

TEST_F(LocalRegistryTest, HandlersHearAddedThenChangedEvenForTheSameValue) {
    registry.SetString("GUI.Language", "1");
    registry.SetString("GUI.Language", "1");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"0:GUI.Language", "1:GUI.Language"}));
}

TEST_F(LocalRegistryTest, AddIntOnAnEmptyRegistryStoresTheDelta) {
    // A missing key counts as 0, so -10 is stored as "-10" and adding 25 gives 15.
    registry.AddInt("FX.Volume", -10);
    EXPECT_EQ(registry.GetString("FX.Volume"), "-10");
    registry.AddInt("FX.Volume", 25);
    EXPECT_EQ(registry.GetInt("FX.Volume"), 15);
}

TEST_F(LocalRegistryTest, NumbersAreReadWithTheSettingsSyntax) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Accepted forms include "0x" and "#" hex, digits ending at the first non-digit, a leading
    // space, a minus sign and empty text as 0.
    for (Case c : {Case{"0x1F", 31}, Case{"#10", 16}, Case{"12abc", 12}, Case{" 7", 7},
                   Case{"-5", -5}, Case{"", 0}}) {
        registry.SetString("k", c.text);
        EXPECT_EQ(registry.GetInt("k"), c.value) << c.text;
    }
    registry.SetString("f", "2.5e1x");
    EXPECT_DOUBLE_EQ(registry.GetFloat("f"), 25.0);
}

TEST_F(LocalRegistryTest, MissingKeysReadEmptyAndZero) {
    EXPECT_EQ(registry.GetString("none"), "");
    EXPECT_EQ(registry.GetInt("none"), 0);
    EXPECT_EQ(registry.GetFloat("none"), 0.0);
}

TEST_F(LocalRegistryTest, ClearReportsEveryKeyInOrder) {
    registry.SetInt("b", 1);
    registry.SetInt("a", 2);
    log.entries.clear();
    registry.Clear();
    // Kind 2 is reported for "a" before "b" although "b" was set first.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"2:a", "2:b"}));
    EXPECT_TRUE(registry.Values().empty());
}

TEST_F(LocalRegistryTest, HandlerIsAddedOnceAndCanBeRemoved) {
    // The handler bound in SetUp is the same, so this second add is ignored and only one entry is
    // logged.
    registry.AddHandler(log.Handler());
    registry.SetInt("a", 1);
    EXPECT_EQ(log.entries.size(), 1u);
    registry.RemoveHandler(log.Handler());
    registry.SetInt("a", 2);
    EXPECT_EQ(log.entries.size(), 1u);
}

} // namespace
