/*
 * Checks the XML reader and writer one behaviour per test: how tags, attributes, entities,
 * comments, CDATA, DOCTYPE and the declaration become a tree, which error messages a malformed
 * document logs, and what ToString and Save write back byte for byte. Most tests use the XMLTest
 * fixture, which holds one XML object and a DebugCapture. Each test calls Parse and then reads the
 * tree through FirstNode, Root, FindElement and the XMLElement accessors, or inspects the captured
 * messages. XMLFileTest adds a temporary folder for tests that load, save or include real files.
 */
#include "util/XML.h"

#include "platform/DebugOutput.h"
#include "util/FileStream.h"
#include "util/MemoryStream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using NRV::Strings::XML;
using NRV::Strings::XMLElement;

// Passes a pointer and a length rather than a C string, so the text need not end in a null byte
// and embedded null bytes reach the parser; the UTF-16 test depends on this.
bool Parse(XML& xml, std::string_view text) {
    return xml.Parse(text.data(), text.size());
}

// gtest builds a new fixture for every test, so each test starts with an empty XML and an empty
// capture. Within one test the same object is parsed again and again, and the tests expect each
// Parse to replace what the previous one left.
class XMLTest : public ::testing::Test {
protected:
    XML xml;
    NRV::DebugCapture capture;
};

TEST_F(XMLTest, AttributesKeepOrderQuotesAndContent) {
    ASSERT_TRUE(Parse(xml, "<a x=\"1\" y='2'>text</a>"));
    const XMLElement* a = xml.FirstNode();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Type(), "a");
    ASSERT_EQ(a->AttributeCount(), 2u);
    EXPECT_EQ(a->AttributeName(0), "x");
    EXPECT_EQ(a->AttributeValue(0), "1");
    EXPECT_EQ(a->AttributeName(1), "y");
    EXPECT_EQ(a->AttributeValue(1), "2");
    EXPECT_EQ(a->Content(), "text");
}

TEST_F(XMLTest, TagsSplitOnSpacesOnly) {
    // The tab between c's value and d is not a separator, so "d=..." stays inside c's value. The
    // name b appears twice.
    ASSERT_TRUE(Parse(xml, "<a   b=1  c='x y'\td=\"q\"  b=2   ></a>"));
    const XMLElement* a = xml.FirstNode();
    ASSERT_EQ(a->AttributeCount(), 2u);
    // The repeated name keeps its first place and takes the last value.
    EXPECT_EQ(a->AttributeName(0), "b");
    EXPECT_EQ(a->AttributeValue(0), "2");
    // The tab belongs to the value; only the outer quotes of a whole value go.
    EXPECT_EQ(a->AttributeName(1), "c");
    EXPECT_EQ(a->AttributeValue(1), "'x y'\td=\"q\"");
}

// Each case checks that CR, LF and tab between attributes separate them just as spaces do,
// whatever line layout the tag uses.
TEST_F(XMLTest, TagsGoOnOverSeveralLines) {
    struct Case {
        const char* document;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    const Case cases[] = {
        {"<r><a x=\"1\"\r\n   y=\"2\"/></r>", {{"x", "1"}, {"y", "2"}}},
        {"<r><a x='1'\n\t\ty=\"2\"/></r>", {{"x", "1"}, {"y", "2"}}},
        {"<r><a\r\n  x=\"1\"\r\n/></r>", {{"x", "1"}}},
        // Inside quotes a line break belongs to the value.
        {"<r><a x=\"one\r\n two\" y=\"2\"/></r>", {{"x", "one\r\n two"}, {"y", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(Parse(xml, c.document));
        const XMLElement* a = xml.FirstNode()->FirstChild();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Type(), "a");
        ASSERT_EQ(a->AttributeCount(), c.attributes.size());
        for (std::size_t i = 0; i < c.attributes.size(); ++i) {
            EXPECT_EQ(a->AttributeName(i), c.attributes[i].first);
            EXPECT_EQ(a->AttributeValue(i), c.attributes[i].second);
        }
    }
}

// Decoding happens once and ignores case. "&amp;lt;" becomes "&lt;" and is not decoded a second
// time, "&AMP;" becomes "&", and content stops at a bare ampersand, so d keeps only "one ".
TEST_F(XMLTest, EntitiesDecodeInContentAndAttributes) {
    ASSERT_TRUE(Parse(xml, "<r><a>&amp;lt;</a><b v='&AMP;'/><c>one &amp; two</c>"
                           "<d>one & two</d></r>"));
    EXPECT_EQ(xml.FindElement("a")->Content(), "&lt;");
    EXPECT_EQ(xml.FindElement("b")->Attribute("v"), "&");
    EXPECT_EQ(xml.FindElement("c")->Content(), "one & two");
    EXPECT_EQ(xml.FindElement("d")->Content(), "one ");
}

// The comment sits inside a, yet it is expected as Root's first child, ahead of a. The text on
// either side of it joins into "one " + " two", which gives two spaces in the middle.
TEST_F(XMLTest, CommentsBecomeTopLevelNodesAndTextAroundThemJoins) {
    ASSERT_TRUE(Parse(xml, "<a>one <!-- note --> two</a>"));
    const XMLElement& root = xml.Root();
    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_TRUE(root.ChildAt(0)->IsSpecial());
    EXPECT_EQ(root.ChildAt(0)->Content(), "!-- note --");
    EXPECT_EQ(root.ChildAt(1)->Type(), "a");
    EXPECT_EQ(root.ChildAt(1)->Content(), "one  two");
    EXPECT_EQ(root.ChildAt(1)->ChildCount(), 0u);
}

// The '>' inside the bracketed subset must not end the tag. Doctype() returns the text after the
// keyword, while the node's content keeps the leading "!DOCTYPE".
TEST_F(XMLTest, DoctypeKeepsBracketedSubset) {
    ASSERT_TRUE(Parse(xml, "<!DOCTYPE r [<!ENTITY e \"x>y\">]><r></r>"));
    EXPECT_EQ(xml.Doctype(), "r [<!ENTITY e \"x>y\">]");
    EXPECT_EQ(xml.Root().ChildAt(0)->Content(), "!DOCTYPE r [<!ENTITY e \"x>y\">]");
    EXPECT_EQ(xml.FirstNode()->Parent(), &xml.Root());
}

// The CDATA body replaces the text before it and the text after it. The "]>" inside does not end
// the section, only "]]>" does, and the markup inside creates no child.
TEST_F(XMLTest, CdataReplacesTextAndHidesMarkup) {
    ASSERT_TRUE(Parse(xml, "<a>before<![CDATA[<b> & ]>]]>after</a>"));
    const XMLElement* a = xml.FirstNode();
    EXPECT_TRUE(a->IsCDATA());
    EXPECT_EQ(a->Content(), "<b> & ]>");
    EXPECT_EQ(a->ChildCount(), 0u);
}

TEST_F(XMLTest, OnlyTextBeforeOpeningAndClosingTagsJoinsTheContent) {
    // Text before an empty-element tag is dropped; text before an opening or
    // closing tag is appended.
    ASSERT_TRUE(Parse(xml, "<a>one<b/>two<c></c>three</a>"));
    // Trace: "one" is dropped because <b/> follows it, "two" is appended before <c>, and "three"
    // is appended before </a>.
    EXPECT_EQ(xml.FirstNode()->Content(), "twothree");
    // An opening child tag takes CDATA content over as ordinary text.
    ASSERT_TRUE(Parse(xml, "<a><![CDATA[x &amp;]]><b></b></a>"));
    EXPECT_FALSE(xml.FirstNode()->IsCDATA());
    // Once the CDATA body becomes ordinary text, its entity is decoded, so "x &amp;" becomes "x
    // &".
    EXPECT_EQ(xml.FirstNode()->Content(), "x &");
}

// The declaration's attributes are read through Declaration(). It is not counted among Root's
// children, and the CRLF pairs around <r> add no nodes. Clear() empties both the declaration and
// the tree.
TEST_F(XMLTest, DeclarationIsKeptApartFromTheTree) {
    ASSERT_TRUE(Parse(xml, "<?xml version=\"1.0\" encoding='UTF-8'?>\r\n<r></r>\r\n"));
    EXPECT_EQ(xml.Declaration().Type(), "xml");
    EXPECT_EQ(xml.Declaration().Attribute("encoding"), "UTF-8");
    EXPECT_EQ(xml.Root().ChildCount(), 1u);
    xml.Clear();
    EXPECT_EQ(xml.Declaration().AttributeCount(), 0u);
    EXPECT_EQ(xml.FirstNode(), nullptr);
}

TEST_F(XMLTest, EmptyElementTagAddsAChild) {
    ASSERT_TRUE(Parse(xml, "<a><b/></a>"));
    ASSERT_EQ(xml.FirstNode()->ChildCount(), 1u);
    EXPECT_EQ(xml.FirstNode()->FirstChild()->Type(), "b");
}

// One bad document and every message it must log. A case passes if each message appears somewhere
// in the captured output.
struct MalformedCase {
    std::string document;
    std::vector<std::string> messages;
};

// The capture is cleared before each case so that messages from an earlier case cannot satisfy a
// later one. After every failure FirstNode() must be null, so no partial tree is left behind. A
// document holding only an empty-element tag also counts as a failure here.
TEST_F(XMLTest, MalformedDocumentsFailWithTheirMessages) {
    const std::vector<MalformedCase> cases = {
        {"<a></b>", {"mismatching closed tag! (a != b)", "Error parsing tag (/b)"}},
        {"<a/>", {"TempTag Content is not empty"}},
        {"<a></a>tail", {"TempTag Content is not empty"}},
        {"<a>", {"TempTag Content is not empty"}},
        {"<a<b>", {"Parse Error: Tag not closed a"}},
        {"<a><></a>", {"XML::ParseTag empty tag", "Error parsing tag ()"}},
        {"<?php?><a></a>", {"XML::ParseTag no xml signature"}},
        {"<![CDATA[x]]><a></a>", {"XML::ParseTag CDATA without enclosing element"}},
        {"<a><![CDATA[x]] ></a>", {"XML::ParseTag CDATA not closed correctly"}},
        {"<a b></a>", {"no param set (kein '=') "}},
        {"<a b c=1></a>", {"no param set ('=' zuweit weg)"}},
        {"<a b='1></a>", {"Parse error - no closing '\"'"}},
    };
    for (const auto& c : cases) {
        capture.Clear();
        EXPECT_FALSE(Parse(xml, c.document)) << c.document;
        for (const auto& message : c.messages) {
            EXPECT_TRUE(capture.Contains(message)) << c.document << " -> " << message;
        }
        EXPECT_EQ(xml.FirstNode(), nullptr) << c.document;
    }
}

// A failed parse discards the elements but keeps the comment node ahead of them.
TEST_F(XMLTest, FailedLoadKeepsSpecialNodesOnly) {
    EXPECT_FALSE(Parse(xml, "<!-- c --><a><b></b>"));
    ASSERT_EQ(xml.Root().ChildCount(), 1u);
    EXPECT_TRUE(xml.FirstNode()->IsSpecial());
}

// An unterminated tag or comment at the very end is skipped and the parse still succeeds. In the
// second case the complete element a is still there.
TEST_F(XMLTest, UnterminatedTagAtTheEndIsIgnored) {
    EXPECT_TRUE(Parse(xml, "<a></a><b"));
    EXPECT_TRUE(Parse(xml, "<a></a>\r\n\r\n<!-- open"));
    EXPECT_EQ(xml.FirstNode()->Type(), "a");
}

TEST_F(XMLTest, NullDataFails) {
    // A null data pointer fails even when the length is non-zero.
    EXPECT_FALSE(xml.Parse(nullptr, 3));
}

// The expected output shows the rules for writing: a fixed header, CRLF line ends, two spaces of
// indent per level as given to ToString, and '<' escaped again in content. Save to a memory stream
// must produce the same bytes.
TEST_F(XMLTest, SavesHeaderAndEscapedContentByteForByte) {
    ASSERT_TRUE(Parse(xml, "<Registry><k>1 &lt; 2</k></Registry>"));
    const std::string expected = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
                                 "<Registry>\r\n"
                                 "  <k>1 &lt; 2</k>\r\n"
                                 "</Registry>\r\n";
    EXPECT_EQ(xml.ToString(2), expected);

    NRV::IO::ByteBuffer written;
    NRV::IO::MemoryStream out(written, NRV::IO::STREAM_WRITE);
    ASSERT_TRUE(xml.Save(out));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.Data()), written.Size()), expected);
}

// With no nodes, ToString gives an empty string and Save reports failure. The stream here has no
// buffer at all.
TEST_F(XMLTest, EmptyDocumentWritesNothing) {
    EXPECT_EQ(xml.ToString(2), "");
    NRV::IO::MemoryStream out(nullptr, 0, NRV::IO::STREAM_WRITE);
    EXPECT_FALSE(xml.Save(out));
}

// A fixed point of writing: the comment and DOCTYPE lines keep their order, attributes are written
// with double quotes and re-escaped, and childless empty elements are written as "<item />" with a
// space.
TEST_F(XMLTest, ToStringRoundTripsByteForByte) {
    const std::string document = "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
                                 "<!-- settings -->\r\n"
                                 "<!DOCTYPE gui>\r\n"
                                 "<gui name=\"&quot;x&quot;\" id=\"1\">\r\n"
                                 "  <label caption=\"a &amp; b\" />\r\n"
                                 "  <text>x &lt;&gt; y</text>\r\n"
                                 "  <group>\r\n"
                                 "    <item />\r\n"
                                 "  </group>\r\n"
                                 "</gui>\r\n";
    ASSERT_TRUE(Parse(xml, document));
    EXPECT_EQ(xml.ToString(2), document);
}

// SetHeader and SetLineEnd are static and affect every XML object. The defaults are restored
// before the assertion so that a failing check cannot leave altered output for later tests.
TEST_F(XMLTest, HeaderAndLineEndAreProcessWide) {
    ASSERT_TRUE(Parse(xml, "<a></a>"));
    XML::SetHeader("<?xml version='1.0'?>");
    XML::SetLineEnd("\n");
    std::string text = xml.ToString(2);
    XML::SetHeader("<?xml version='1.0' encoding='ISO-8859-1'?>");
    XML::SetLineEnd("\r\n");
    EXPECT_EQ(text, "<?xml version='1.0'?>\n<a />\n");
}

// The two leading bytes are the UTF-16LE byte-order mark, and every character is followed by a
// zero high byte. The test expects each unit to shrink back to its low byte, so 0xE9 comes through
// unchanged.
TEST_F(XMLTest, Utf16InputLoadsLikeEightBitText) {
    const std::string narrow = "<a x='1'>caf\xE9</a>";
    std::string wide = "\xFF\xFE";
    for (char c : narrow) {
        wide += c;
        wide += '\0';
    }
    // With the mark and the pairs, the total length is odd, so this byte is left without a
    // partner.
    wide += 'Z'; // an odd last byte is no character
    ASSERT_TRUE(Parse(xml, wide));
    EXPECT_EQ(xml.FirstNode()->Attribute("x"), "1");
    EXPECT_EQ(xml.FirstNode()->Content(), "caf\xE9");
}

// Parsing, the failed search through the whole tree, and freeing the tree when it is reparsed and
// when the fixture ends must all finish at a depth of 100000.
TEST_F(XMLTest, DeepNestingParsesAndDestroysWithoutRecursion) {
    constexpr int DEPTH = 100000;
    std::string document;
    for (int i = 0; i < DEPTH; ++i) {
        document += "<n>";
    }
    for (int i = 0; i < DEPTH; ++i) {
        document += "</n>";
    }
    ASSERT_TRUE(Parse(xml, document));
    EXPECT_EQ(xml.FindElement("missing"), nullptr);
    // Dropping the last four characters removes one "</n>", which leaves the outermost element
    // unclosed.
    document.resize(document.size() - 4);
    EXPECT_FALSE(Parse(xml, document));
}

// The indent in each expected string is part of the check: elements, their content, their
// attributes and their closing lines each sit at a fixed depth.
TEST_F(XMLTest, DumpWritesTheTree) {
    ASSERT_TRUE(Parse(xml, "<a k='v'>t<b></b></a>"));
    capture.Clear();
    xml.Dump();
    EXPECT_TRUE(capture.Contains("XML-Tree-Dump:\n============\n"));
    EXPECT_TRUE(capture.Contains("  Element a ("));
    EXPECT_TRUE(capture.Contains("     Content t"));
    EXPECT_TRUE(capture.Contains("   k=v"));
    EXPECT_TRUE(capture.Contains("    /Element b"));
}

// Each test gets its own folder, named after the process id and the test name, so parallel runs
// cannot collide. TearDown deletes it.
class XMLFileTest : public XMLTest {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("xml_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes in binary mode so that the bytes on disk match the text exactly, with no line-end
    // translation.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(XMLFileTest, SavesAndLoadsFiles) {
    ASSERT_TRUE(Parse(xml, "<r><k>v</k></r>"));
    std::string path = (folder / "out.xml").string();
    ASSERT_TRUE(xml.Save(path));
    XML again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.ToString(2), xml.ToString(2));
    // Widening byte by byte gives a correct UTF-16 path only because the temporary path is plain
    // ASCII.
    std::u16string widePath(path.begin(), path.end());
    XML wide;
    EXPECT_TRUE(wide.Load(widePath));
    EXPECT_FALSE(wide.Load((folder / "missing.xml").string()));
    EXPECT_TRUE(capture.Contains("XML::Load Stream is not good"));
}

// SetPath gives the folder that relative schemaLocation values are resolved against. The included
// file's root joins Root as a second child.
TEST_F(XMLFileTest, SchemaIncludesJoinTheDocumentOnce) {
    Write("types.xsd", "<xs:schema><xs:element name='T'></xs:element></xs:schema>");
    Write("self.xsd", "<xs:schema><xs:include schemaLocation='self.xsd'/></xs:schema>");
    xml.SetPath((folder / "main.xsd").string());
    ASSERT_TRUE(Parse(xml, "<xs:schema><xs:include schemaLocation='types.xsd'/></xs:schema>"));
    ASSERT_EQ(xml.Root().ChildCount(), 2u);
    EXPECT_EQ(xml.FirstNode()->FindChild("xs:element")->Attribute("name"), "T");

    // Already included by this process: nothing new arrives.
    ASSERT_TRUE(Parse(xml, "<xs:schema><xs:include schemaLocation='types.xsd'/></xs:schema>"));
    EXPECT_EQ(xml.Root().ChildCount(), 1u);

    // A schema that includes itself ends instead of recursing.
    EXPECT_TRUE(Parse(xml, "<xs:schema><xs:include schemaLocation='self.xsd'/></xs:schema>"));

    // A missing include file makes the whole parse fail and logs the file name.
    EXPECT_FALSE(Parse(xml, "<xs:schema><xs:include schemaLocation='none.xsd'/></xs:schema>"));
    EXPECT_TRUE(capture.Contains("xs::include (none.xsd) failed"));
}

// A validating object learns element names from the xs:element declarations in a schema. It keeps
// them for later Parse calls on the same object, so any other root element is then rejected.
TEST_F(XMLTest, ValidationAcceptsOnlyKnownTypes) {
    XML validating(true);
    ASSERT_TRUE(Parse(validating, "<xs:schema><xs:element name='Widget'></xs:element>"
                                  "</xs:schema>"));
    EXPECT_TRUE(capture.Contains("AddKnownType Widget"));
    EXPECT_TRUE(Parse(validating, "<Widget></Widget>"));
    EXPECT_FALSE(Parse(validating, "<Gadget></Gadget>"));
    EXPECT_TRUE(capture.Contains("Unknown element type Gadget"));
}

} // namespace
