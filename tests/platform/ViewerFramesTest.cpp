/*
 * Checks the viewer frame format: a four-byte little-endian count that includes a terminating
 * zero, then the text, then the zero. It also checks ViewerFrameReader, which collects fed bytes,
 * hands out each complete frame's text through Next, and stays broken after an invalid count.
 */
#include "platform/ViewerFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::EncodeViewerFrame;
using Platform::ViewerFrameReader;

// Builds a byte string from small integers so frames can be written out byte by byte.
std::string Raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) {
        s.push_back(char(b));
    }
    return s;
}

TEST(ViewerFramesTest, EncodesCountTextAndTerminatingZero) {
    EXPECT_EQ(EncodeViewerFrame("ab"), Raw({3, 0, 0, 0, 'a', 'b', 0}));
    // Empty text still carries its zero, so its count is 1.
    EXPECT_EQ(EncodeViewerFrame(""), Raw({1, 0, 0, 0, 0}));
}

TEST(ViewerFramesTest, ReadsFramesHoweverTheBytesArrive) {
    struct Case {
        const char* name;
        std::string stream;
        std::vector<std::string> texts;
        bool broken;
    };
    const std::string two = EncodeViewerFrame("one") + EncodeViewerFrame("[set]a=b");
    // A frame missing its last byte is held back without breaking the stream, and a frame without
    // the zero still gives its text. Count 0 is rejected, and so is 0x00100001, read from the
    // bytes 1, 0, 0x10, 0, as soon as the header is complete.
    const Case cases[] = {
        {"two frames", two, {"one", "[set]a=b"}, false},
        {"cut frame waits", two.substr(0, two.size() - 1), {"one"}, false},
        {"no terminating zero", Raw({2, 0, 0, 0, 'h', 'i'}), {"hi"}, false},
        {"empty text", Raw({1, 0, 0, 0, 0}), {""}, false},
        {"count 0", Raw({0, 0, 0, 0, 'x'}), {}, true},
        {"count beyond the limit", Raw({1, 0, 0x10, 0}), {}, true},
    };
    for (const Case& c : cases) {
        // Whole at once and byte by byte must give the same.
        for (bool byteWise : {false, true}) {
            ViewerFrameReader reader;
            std::vector<std::string> texts;
            std::string text;
            if (byteWise) {
                for (char b : c.stream) {
                    reader.Feed(&b, 1);
                    while (reader.Next(text)) {
                        texts.push_back(text);
                    }
                }
            } else {
                reader.Feed(c.stream.data(), c.stream.size());
                while (reader.Next(text)) {
                    texts.push_back(text);
                }
            }
            EXPECT_EQ(texts, c.texts) << c.name << (byteWise ? " byte-wise" : "");
            EXPECT_EQ(reader.Broken(), c.broken) << c.name;
        }
    }
}

TEST(ViewerFramesTest, BrokenStreamStaysBroken) {
    ViewerFrameReader reader;
    std::string bad = Raw({0, 0, 0, 0});
    reader.Feed(bad.data(), bad.size());
    std::string text;
    EXPECT_FALSE(reader.Next(text));
    std::string good = EncodeViewerFrame("later");
    // Once broken, Feed returns false and later valid frames are ignored.
    EXPECT_FALSE(reader.Feed(good.data(), good.size()));
    EXPECT_FALSE(reader.Next(text));
}

} // namespace
