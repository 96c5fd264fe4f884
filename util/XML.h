#pragma once

// The program's own small XML reader and writer, used for the asset project,
// the GUI documents and the settings file.
//
// The dialect is deliberately simple and is kept exactly, because the
// program's files are written for it:
//   - a tag is split on the space character only (tabs and line breaks belong
//     to names and values); the first part is the element type, each later
//     part is name=value, optionally quoted with " or ';
//   - attributes keep the order they first appear in; a repeated name
//     replaces the earlier value;
//   - "&lt;", "&amp;", "&gt;", "&apos;" and "&quot;" are understood in any
//     letter case; other references stay as they are;
//   - a CDATA section replaces the enclosing element's text;
//   - comments, DOCTYPE and every other "<!...>" become special nodes at
//     document level (see XMLElement), wherever they stand;
//   - a file that begins with FF FE is UTF-16 little-endian; each character
//     keeps its low byte only.
//
// A document that fails to load keeps the special nodes read so far but no
// root element. Every failure writes a debug message and returns false;
// nothing is thrown. Parsing works without recursion, so any nesting depth is
// safe.
//
// Process-wide: the header line and line end written by Save and ToString,
// the set of schema locations already included, and the known-type list of
// the optional validation. Single-threaded.

#include "util/XMLElement.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace NRV::IO {
class IIOStream;
}

namespace NRV::Strings {

class XML {
public:
    // With validate, only known element types are accepted: the schema
    // vocabulary ("xs:element", "xs:sequence", ...) and every name an
    // "xs:element" or "xs:simpleType" declares. The program always reads
    // without validation.
    explicit XML(bool validate = false);
    ~XML();
    XML(const XML&) = delete;
    XML& operator=(const XML&) = delete;

    // Opens the file for reading and loads it.
    bool Load(const std::string& fileName);
    bool Load(const std::u16string& fileName);
    // Clears the document, reads the stream's GetSize bytes, closes the
    // stream and parses them. False when the stream is not good.
    bool Load(IO::IIOStream& stream);
    // Clears the document and parses the bytes; false for null data.
    bool Parse(const void* data, std::size_t length);

    // Writes ToString(2). False for an empty document, a stream that is not
    // good, or when not every byte could be written.
    bool Save(const std::string& fileName) const;
    bool Save(const std::u16string& fileName) const;
    bool Save(IO::IIOStream& stream) const;

    // Header line, line end, then every top-level node; empty text for an
    // empty document.
    std::string ToString(int indent) const;

    // The first top-level node, or null.
    XMLElement* FirstNode() { return root_.FirstChild(); }
    const XMLElement* FirstNode() const { return root_.FirstChild(); }
    // The first element of that type in depth-first pre-order over all
    // top-level nodes, or null.
    XMLElement* FindElement(std::string_view type);
    const XMLElement* FindElement(std::string_view type) const;
    // The container whose children are the top-level nodes.
    XMLElement& Root() { return root_; }
    const XMLElement& Root() const { return root_; }

    // Deletes all nodes, empties the declaration and the DOCTYPE text.
    void Clear();
    // Writes the whole tree to the debug output.
    void Dump() const;

    // Everything after "!DOCTYPE " in the last DOCTYPE seen.
    const std::string& Doctype() const { return doctype_; }
    // Type "xml" and the attributes of the "<?xml ...?>" tag.
    const XMLElement& Declaration() const { return declaration_; }

    // Schema includes ("xs:include" with "schemaLocation") are resolved
    // against this path's folder. Loading does not set it.
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

    static void SetHeader(std::string_view header);
    static const std::string& Header();
    static void SetLineEnd(std::string_view lineEnd);
    static const std::string& LineEnd();

private:
    bool ParseData(std::string_view data);
    bool ParseDocument(std::string_view data);
    bool ParseTag(std::string_view tag);
    bool SplitTag(std::string_view text, XMLElement& element) const;
    bool AddAttribute(std::string_view text, std::size_t start, std::size_t separator,
                      XMLElement& element) const;
    void CleanPendingText();
    // True without validation; with it, true for a known type only.
    bool IsKnownType(std::string_view type) const;
    // Ends the innermost open element, whose type must be the given one; its
    // text gets the pending characters.
    bool CloseElement(std::string_view type);
    bool PlaceElement(std::unique_ptr<XMLElement> element, bool closing, bool selfClosing);
    bool Include(const std::string& location);

    std::string path_;
    std::string doctype_;
    XMLElement root_;
    // The innermost open element while parsing, and the document element
    // that is added to root_ once the whole text has parsed.
    XMLElement* current_ = nullptr;
    std::unique_ptr<XMLElement> pendingRoot_;
    XMLElement declaration_;
    int loadDepth_ = 0;
    bool validate_ = false;
    // Characters seen since the last tag.
    std::string pending_;
};

} // namespace NRV::Strings
