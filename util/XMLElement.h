#pragma once

// One node of an XML document tree (see XML.h for the dialect).
//
// An element has a type (its tag name), a text content, attributes in the
// order they were first set and children in document order. A node with an
// empty type whose content begins with "!" (for example a comment "!-- x --"
// or "!DOCTYPE html") is a special node: it is written back exactly as
// "<" + content + ">".
//
// Ownership: an element owns its children; AddChild takes ownership and
// RemoveChild destroys. Parent() and the child pointers only use. Copying an
// element copies type, content, CDATA flag and attributes and clones every
// child; the copy has no parent.
//
// Trees of any depth are safe: destruction, copying, searching, ToString and
// Dump walk the tree without recursion, so a hostile document nested a
// million levels deep cannot exhaust the stack.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NRV::Strings {

class XMLElement {
public:
    // The content is stored as given, without decoding entities.
    explicit XMLElement(std::string type = {}, std::string content = {});
    XMLElement(const XMLElement& other);
    XMLElement& operator=(const XMLElement& other);
    virtual ~XMLElement();

    const std::string& Type() const { return type_; }
    void SetType(std::string type) { type_ = std::move(type); }

    // forOutput false: the stored text. True: "![CDATA[" + text + "]]" for
    // CDATA content, otherwise the text with EncodeEntities.
    std::string Content(bool forOutput = false) const;
    // The stored text, without a copy.
    const std::string& Text() const { return content_; }
    // With decode, entity references are replaced (see DecodeContent). Either
    // way the CDATA flag is cleared.
    void SetContent(std::string_view text, bool decode = false);
    // Stores the text unchanged and marks it as CDATA.
    void SetCDATA(std::string_view text);
    bool IsCDATA() const { return cdata_; }

    // Names compare case-sensitively and are unique within an element.
    bool HasAttribute(std::string_view name) const;
    // The value, or the empty text when absent.
    const std::string& Attribute(std::string_view name) const;
    // Replaces the value of an existing attribute or appends a new one.
    void SetAttribute(std::string_view name, std::string_view value);
    std::size_t AttributeCount() const { return attributes_.size(); }
    // Empty text when i is out of range.
    const std::string& AttributeName(std::size_t i) const;
    const std::string& AttributeValue(std::size_t i) const;
    void ClearAttributes() { attributes_.clear(); }
    // Makes room for that many attributes in all, so adding them one by one
    // does not move the earlier ones again and again.
    void ReserveAttributes(std::size_t count) { attributes_.reserve(count); }

    XMLElement* FirstChild() { return ChildAt(0); }
    const XMLElement* FirstChild() const { return ChildAt(0); }
    XMLElement* Parent() { return parent_; }
    const XMLElement* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    // Null when i is out of range.
    XMLElement* ChildAt(std::size_t i);
    const XMLElement* ChildAt(std::size_t i) const;

    // Appends the child and becomes its parent. Returns the child (null for
    // a null argument).
    XMLElement* AddChild(std::unique_ptr<XMLElement> child);
    // Destroys that child; false when it is not a child of this element.
    bool RemoveChild(XMLElement* child);
    // Hands every child, in order, to the end of other's children.
    void MoveChildrenTo(XMLElement& other);

    // This element if its type matches, else the first match among its
    // descendants in depth-first pre-order; null when there is none.
    XMLElement* FindChild(std::string_view type);
    const XMLElement* FindChild(std::string_view type) const;

    // Number of ancestors; a document's top-level nodes have depth 1 (the
    // document's root container counts).
    int Depth() const;

    // Same type, content, CDATA flag and attributes; with deep, cloned
    // children as well. The clone has no parent.
    std::unique_ptr<XMLElement> Clone(bool deep) const;

    // The element as text, indented by (Depth() - 1) * indent spaces per
    // level, each line ended by the document line end (XML::SetLineEnd).
    std::string ToString(int indent) const;
    // Writes the element and its descendants to the debug output, one
    // message per line, each prefixed by the indentation.
    void Dump(const std::string& indentation) const;

    bool IsSpecial() const;

    // The next element in depth-first pre-order over the whole tree: the
    // first child, else the next sibling, else the next sibling of the
    // nearest ancestor that has one, else null.
    static XMLElement* NextInDocumentOrder(const XMLElement* element);

    // "&" first, then "<", ">", "'" and the double quote.
    static std::string EncodeEntities(std::string_view text);
    // Replaces the references "&lt;", "&amp;", "&gt;", "&apos;" and "&quot;",
    // in any letter case, by their characters in one pass, so a decoded
    // character never takes part in a later reference ("&amp;lt;" gives
    // "&lt;"). Other references stay as they are.
    static std::string DecodeEntities(std::string_view text);
    // The content decoding of SetContent: "&" opens a reference that ";"
    // closes, and the reference is replaced by its DecodeEntities; a second
    // "&" inside a reference is dropped; a reference still open at the end
    // is dropped with everything after its "&".
    static std::string DecodeContent(std::string_view text);

private:
    // Clones the children of source under this element without recursion.
    void CloneChildrenFrom(const XMLElement& source);
    // Destroys every descendant without recursion.
    void DestroyChildren();
    void AppendTo(std::string& out, int indent) const;

    std::string content_;
    bool cdata_ = false;
    XMLElement* parent_ = nullptr;
    // Position among the parent's children, so walking siblings stays cheap.
    std::size_t index_ = 0;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<std::unique_ptr<XMLElement>> children_;
    std::string type_;
};

} // namespace NRV::Strings
