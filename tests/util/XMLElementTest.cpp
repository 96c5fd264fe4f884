/*
 * Tests XMLElement in three groups: its static entity encoding and decoding, one element's
 * content, CDATA and attributes, and trees built in a fixture. The tree cases cover walking in
 * document order, finding, removing and moving children, deep copies, assigning from a descendant,
 * and indented text output with CR LF line ends. Each parent owns its children through unique_ptr,
 * and the fixture keeps raw pointers into the tree. A 200000-level chain checks that copying,
 * writing and destroying work on very deep trees.
 */
#include "util/XMLElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using NRV::Strings::XMLElement;

// Pairs an input with its expected output for the table-driven tests.
struct TextCase {
    std::string input;
    std::string expected;
};

TEST(XMLElementTest, EncodeEntitiesEscapesAllFiveCharacters) {
    // Every ampersand is escaped, even one that starts an entity, so &lt; becomes &amp;lt;.
    EXPECT_EQ(XMLElement::EncodeEntities("a&b<c>d'e\"f&lt;"),
              "a&amp;b&lt;c&gt;d&apos;e&quot;f&amp;lt;");
}

TEST(XMLElementTest, DecodeEntitiesInAnyCaseWithoutDecodingTwice) {
    // Entity names match in any case, and output is never scanned again, so &amp;lt; gives &lt;,
    // not <. Unknown names, numeric references, a bare ampersand and an unterminated &lt pass
    // through unchanged.
    const std::vector<TextCase> cases = {
        {"&lt;&amp;&gt;&apos;&quot;", "<&>'\""},
        {"&LT;&AMP;&Gt;&aPoS;&QUOT;", "<&>'\""},
        {"&amp;lt;", "&lt;"},
        {"&amp;gt;", "&gt;"},
        {"&nbsp;&#65;&", "&nbsp;&#65;&"},
        {"&lt", "&lt"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XMLElement::DecodeEntities(c.input), c.expected) << c.input;
    }
}

TEST(XMLElementTest, DecodeContentHandlesOpenAndNestedReferences) {
    // Unlike DecodeEntities, DecodeContent drops an unterminated reference along with the rest of
    // the text. Inside x&a&lt;y the second ampersand is dropped, and &alt; is then kept as an
    // unknown name.
    const std::vector<TextCase> cases = {
        {"a &amp; b", "a & b"},
        // An unterminated reference swallows the rest of the text.
        {"a & b", "a "},
        {"&amp;lt;", "&lt;"},
        // A second "&" inside a reference is dropped.
        {"x&a&lt;y", "x&alt;y"},
        {"x&foo;y", "x&foo;y"},
        {"&QUOT;q&quot;", "\"q\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XMLElement::DecodeContent(c.input), c.expected) << c.input;
    }
}

TEST(XMLElementTest, SetContentClearsCdataAndContentForOutputMarksIt) {
    XMLElement element("a");
    element.SetCDATA("<x>&");
    EXPECT_TRUE(element.IsCDATA());
    EXPECT_EQ(element.Content(), "<x>&");
    // Content(true) wraps CDATA text in ![CDATA[ and ]] without the angle brackets.
    EXPECT_EQ(element.Content(true), "![CDATA[<x>&]]");

    // With true, SetContent decodes the text and Content(true) encodes it again; with false the
    // text is stored as given.
    element.SetContent("1 &lt; 2", true);
    EXPECT_FALSE(element.IsCDATA());
    EXPECT_EQ(element.Content(), "1 < 2");
    EXPECT_EQ(element.Content(true), "1 &lt; 2");
    element.SetContent("&lt;", false);
    EXPECT_EQ(element.Content(), "&lt;");
}

TEST(XMLElementTest, AttributesKeepFirstOrderAndReplaceValues) {
    XMLElement element("a");
    element.SetAttribute("y", "1");
    element.SetAttribute("x", "2");
    element.SetAttribute("y", "3");
    element.SetAttribute("Y", "4");
    // Names are case-sensitive, so Y is a third attribute. Setting y again replaces its value in
    // place at index 0.
    ASSERT_EQ(element.AttributeCount(), 3u);
    EXPECT_EQ(element.AttributeName(0), "y");
    EXPECT_EQ(element.AttributeValue(0), "3");
    EXPECT_EQ(element.AttributeName(1), "x");
    EXPECT_EQ(element.AttributeName(2), "Y");
    // An index past the end gives empty strings.
    EXPECT_EQ(element.AttributeName(3), "");
    EXPECT_EQ(element.AttributeValue(3), "");
    EXPECT_TRUE(element.HasAttribute("x"));
    EXPECT_FALSE(element.HasAttribute("X"));
    EXPECT_EQ(element.Attribute("missing"), "");
    element.ClearAttributes();
    EXPECT_EQ(element.AttributeCount(), 0u);
}

// root
//   a
//     a1
//     a2
//   b
//     b1
class XMLElementTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AddChild takes ownership and returns a raw pointer, which stays valid while root owns
        // the tree.
        a = root.AddChild(std::make_unique<XMLElement>("a"));
        a1 = a->AddChild(std::make_unique<XMLElement>("a1", "text"));
        a2 = a->AddChild(std::make_unique<XMLElement>("a2"));
        b = root.AddChild(std::make_unique<XMLElement>("b"));
        b1 = b->AddChild(std::make_unique<XMLElement>("b1"));
        b1->SetAttribute("k", "v");
    }

    static std::string Order(XMLElement* start) {
        std::string types;
        // Each step visits an element's children before its next sibling and climbs back up when a
        // branch ends. The walk runs past the start's own subtree to the end of the document and
        // ends with null.
        for (XMLElement* e = start; e != nullptr; e = XMLElement::NextInDocumentOrder(e)) {
            types += e->Type() + " ";
        }
        return types;
    }

    XMLElement root;
    XMLElement* a = nullptr;
    XMLElement* a1 = nullptr;
    XMLElement* a2 = nullptr;
    XMLElement* b = nullptr;
    XMLElement* b1 = nullptr;
};

TEST_F(XMLElementTreeTest, NavigatesInDocumentOrder) {
    EXPECT_EQ(Order(root.FirstChild()), "a a1 a2 b b1 ");
    EXPECT_EQ(a2->Parent(), a);
    // Depth counts ancestors, so the root is 0.
    EXPECT_EQ(root.Depth(), 0);
    EXPECT_EQ(a->Depth(), 1);
    EXPECT_EQ(b1->Depth(), 2);
    // FindChild searches every depth and can return the element itself.
    EXPECT_EQ(root.FindChild("b1"), b1);
    EXPECT_EQ(a->FindChild("a"), a);
    EXPECT_EQ(a->FindChild("b1"), nullptr);
}

TEST_F(XMLElementTreeTest, RemoveChildKeepsSiblingWalkCorrect) {
    // Only direct children can be removed; a1 belongs to a, so root refuses it.
    EXPECT_FALSE(root.RemoveChild(a1)); // not a direct child
    EXPECT_TRUE(a->RemoveChild(a1));
    EXPECT_EQ(a->ChildCount(), 1u);
    EXPECT_EQ(Order(root.FirstChild()), "a a2 b b1 ");
    // Removing a takes its whole subtree out of the walk.
    EXPECT_TRUE(root.RemoveChild(a));
    EXPECT_EQ(Order(root.FirstChild()), "b b1 ");
}

TEST_F(XMLElementTreeTest, MoveChildrenToAppendsInOrderAndReparents) {
    // The children keep their order, are appended to b1, and take b1 as their parent.
    a->MoveChildrenTo(*b1);
    EXPECT_EQ(a->ChildCount(), 0u);
    ASSERT_EQ(b1->ChildCount(), 2u);
    EXPECT_EQ(b1->ChildAt(0), a1);
    EXPECT_EQ(a1->Parent(), b1);
    EXPECT_EQ(Order(root.FirstChild()), "a b b1 a1 a2 ");
}

TEST_F(XMLElementTreeTest, CopiesAreDeepAndIndependent) {
    // The copy constructor copies the whole tree, and copied children point to their copied
    // parents.
    XMLElement copy(root);
    EXPECT_EQ(copy.ToString(1), root.ToString(1));
    copy.FindChild("a1")->SetContent("changed");
    EXPECT_EQ(a1->Content(), "text");
    EXPECT_EQ(copy.FindChild("b1")->Parent()->Parent(), &copy);

    // Clone(false) copies the element without its children and leaves it without a parent.
    auto shallow = b->Clone(false);
    EXPECT_EQ(shallow->ChildCount(), 0u);
    EXPECT_EQ(shallow->Parent(), nullptr);
    auto deep = b->Clone(true);
    EXPECT_EQ(deep->FirstChild()->Attribute("k"), "v");
}

TEST_F(XMLElementTreeTest, AssigningFromOwnDescendantKeepsItsContent) {
    *a = *a1;
    EXPECT_EQ(a->Type(), "a1");
    EXPECT_EQ(a->Content(), "text");
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_EQ(a->Parent(), &root);
}

TEST_F(XMLElementTreeTest, ToStringIndentsByDepth) {
    a2->SetContent("1 < 2");
    // Each level below a is indented by the given width, content is escaped and every line ends in
    // CR LF.
    EXPECT_EQ(a->ToString(2), "<a>\r\n"
                              "  <a1>text</a1>\r\n"
                              "  <a2>1 &lt; 2</a2>\r\n"
                              "</a>\r\n");
    a->SetContent("mixed");
    a->SetAttribute("q", "\"&");
    // When an element has both content and children, the content follows the opening tag on the
    // same line. Attribute values are escaped, and indent 0 puts children at column 0.
    EXPECT_EQ(a->ToString(0), "<a q=\"&quot;&amp;\">mixed\r\n"
                              "<a1>text</a1>\r\n"
                              "<a2>1 &lt; 2</a2>\r\n"
                              "</a>\r\n");
}

TEST(XMLElementTest, ToStringOfSpecialNodesAndTypelessElements) {
    XMLElement root;
    // An element with an empty type and this content counts as special and is written as its
    // content inside angle brackets.
    XMLElement* comment = root.AddChild(std::make_unique<XMLElement>("", "!-- hi --"));
    XMLElement* typeless = root.AddChild(std::make_unique<XMLElement>());
    typeless->SetAttribute("x", "1");
    EXPECT_TRUE(comment->IsSpecial());
    EXPECT_FALSE(typeless->IsSpecial());
    EXPECT_EQ(comment->ToString(2), "<!-- hi -->\r\n");
    // A typeless element that is not special writes its attributes with no name and closes itself.
    EXPECT_EQ(typeless->ToString(2), "<x=\"1\" />\r\n");
}

TEST(XMLElementTest, CdataContentIsWrittenEscaped) {
    XMLElement element("c");
    element.SetCDATA("a<b");
    // CDATA content is written escaped rather than in a CDATA section.
    EXPECT_EQ(element.ToString(2), "<c>a&lt;b</c>\r\n");
}

TEST(XMLElementTest, VeryDeepTreesCopyWriteAndDestroyWithoutRecursion) {
    // At 200000 levels, a recursive copy, write or destroy would risk overflowing the call stack.
    constexpr int DEPTH = 200000;
    auto top = std::make_unique<XMLElement>("d");
    XMLElement* leaf = top.get();
    for (int i = 0; i < DEPTH; ++i) {
        leaf = leaf->AddChild(std::make_unique<XMLElement>("d"));
    }
    leaf->SetContent("bottom");
    XMLElement copy(*top);
    EXPECT_EQ(copy.FindChild("missing"), nullptr);
    std::string text = copy.ToString(0);
    // Worked example: with indent 0, each of the 200000 upper levels adds <d> plus CR LF (5 bytes)
    // and </d> plus CR LF (6 bytes), 11 in all. The leaf line <d>bottom</d> plus CR LF adds 15.
    EXPECT_EQ(text.size(), static_cast<std::size_t>(DEPTH) * 11 + 15);
    // Releasing top destroys the whole chain of 200001 elements.
    top.reset();
}

} // namespace
