/*
 * Parses XML text into a tree of XMLElement nodes and writes it back. Load and Parse both lead to
 * ParseData, which narrows UTF-16LE input and scans it with ParseDocument. Text between tags
 * gathers in pending_, and each tag goes through ParseTag, SplitTag and AddAttribute. PlaceElement
 * and CloseElement then move current_ down and up the open elements, while the document element
 * waits in pendingRoot_ until the whole text has parsed. When validating, element types must be in
 * a process-wide set that grows from schema declarations, and xs:include pulls in other schema
 * files.
 */
#include "util/XML.h"

#include "platform/DebugOutput.h"
#include "util/FileStream.h"
#include "util/IIOStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <set>

namespace NRV::Strings {

namespace {

// Process-wide: SetHeader and SetLineEnd change what every XML object writes.
std::string& HeaderText() {
    static std::string header = "<?xml version='1.0' encoding='ISO-8859-1'?>";
    return header;
}

std::string& LineEndText() {
    static std::string lineEnd = "\r\n";
    return lineEnd;
}

// Schema files already included (or being included) by this process; an
// include that is in progress counts, so a schema that includes itself
// cannot recurse without end.
std::set<std::string>& IncludedLocations() {
    static std::set<std::string> locations;
    return locations;
}

// std::less<> lets contains take a string_view without building a string. In this file the set
// only grows, and every validating XML object shares it.
std::set<std::string, std::less<>>& KnownTypes() {
    static std::set<std::string, std::less<>> types;
    return types;
}

// Each validating XML seeds these into the known types; "xml" lets the <?xml ...?> declaration
// pass the type check.
constexpr std::string_view SCHEMA_TYPES[] = {
    "xml",
    "xs:schema",
    "xs:include",
    "xs:element",
    "xs:attribute",
    "xs:attributeGroup",
    "xs:anyAttribute",
    "xs:annotation",
    "xs:documentation",
    "xs:restriction",
    "xs:extension",
    "xs:pattern",
    "xs:complexContent",
    "xs:simpleContent",
    "xs:complexType",
    "xs:simpleType",
    "xs:any",
    "xs:sequence",
    "xs:length",
    "xs:enumeration",
    "xs:totalDigits",
    "xs:fractionDigits",
    "xs:minInclusive",
    "xs:maxInclusive",
    "xs:minLength",
    "xs:maxLength",
};

// Matched right after '<'. The close leaves out '>', which the ordinary tag scan finds afterwards.
constexpr std::string_view CDATA_OPEN = "![CDATA[";
constexpr std::string_view CDATA_CLOSE = "]]";

// Strips one matching pair of quotes: 'abc' gives abc, while "abc' stays as it is.
std::string_view Unquote(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

void RemoveTrailing(std::string& text, char c) {
    while (!text.empty() && text.back() == c) {
        text.pop_back();
    }
}

void RemoveLeading(std::string& text, char c) {
    std::size_t count = 0;
    while (count < text.size() && text[count] == c) {
        ++count;
    }
    text.erase(0, count);
}

// The end of a declaration such as a comment or DOCTYPE that starts at
// from: the first ">" outside square brackets, so an internal subset may
// hold ">"; data.size() when there is none.
std::size_t DeclarationEnd(std::string_view data, std::size_t from) {
    // Example: for !DOCTYPE d [<!ENTITY e 'v'>]> the '>' inside the brackets is passed over and
    // the last one ends the declaration.
    int brackets = 0;
    std::size_t end = from;
    for (; end < data.size(); ++end) {
        char c = data[end];
        if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            break;
        }
    }
    return end;
}

// The first "<" or ">" at or after from, or data.size(). Two memchr passes
// are much faster than testing each character against both.
std::size_t TagEnd(std::string_view data, std::size_t from) {
    // find gives npos when there is no '>', and min turns that into data.size(). Example: in "<a
    // <b>" scanning from after the first '<', the second '<' comes before '>', and the caller
    // reports an unclosed tag.
    std::size_t end = std::min(data.find('>', from), data.size());
    const void* open = std::memchr(data.data() + from, '<', end - from);
    return open != nullptr ? static_cast<std::size_t>(static_cast<const char*>(open) - data.data())
                           : end;
}

// True when SplitTag would make the whole text the type and find no
// attributes: nothing in it separates or quotes.
bool IsBareName(std::string_view text) {
    return text.find_first_of(" \r\n\"'") == std::string_view::npos;
}

// The precision that prints all of text with "%.*s" (which needs an int).
int Shown(std::string_view text) {
    return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

constexpr std::size_t MAX_RESERVED_ATTRIBUTES = 16;

// How often c occurs in text, counting no further than limit. Searching
// with memchr beats testing every character where c is rare.
std::size_t CountUpTo(std::string_view text, char c, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t at = text.find(c); at != std::string_view::npos && count < limit;
         at = text.find(c, at + 1)) {
        ++count;
    }
    return count;
}

// Large enough to read a file in a few calls, small enough that a stream
// claiming more than it holds never makes us allocate much.
constexpr std::uint32_t READ_PIECE = 1u << 20;

} // namespace

// The seeded schema names stay in the shared set for the rest of the process.
XML::XML(bool validate) : validate_(validate) {
    if (validate_) {
        for (std::string_view type : SCHEMA_TYPES) {
            KnownTypes().emplace(type);
        }
    }
}

XML::~XML() = default;

void XML::SetHeader(std::string_view header) {
    HeaderText() = std::string(header);
}
const std::string& XML::Header() {
    return HeaderText();
}
void XML::SetLineEnd(std::string_view lineEnd) {
    LineEndText() = std::string(lineEnd);
}
const std::string& XML::LineEnd() {
    return LineEndText();
}

// Resets parse state only; path_ and the process-wide sets are left alone.
void XML::Clear() {
    root_ = XMLElement();
    declaration_ = XMLElement();
    doctype_.clear();
    pendingRoot_.reset();
    current_ = nullptr;
    pending_.clear();
}

bool XML::Load(const std::string& fileName) {
    IO::FileStream stream;
    // Load(stream) decides through IsGood whether the open left anything to read.
    stream.Open(fileName, IO::STREAM_READ);
    return Load(stream);
}

bool XML::Load(const std::u16string& fileName) {
    IO::FileStream stream;
    stream.Open(fileName, IO::STREAM_READ);
    return Load(stream);
}

bool XML::Load(IO::IIOStream& stream) {
    Clear();
    if (!stream.IsGood()) {
        NRV::DebugPrint("XML::Load Stream is not good");
        return false;
    }
    // A negative size counts as 0. That reads nothing, and the empty text parses into an empty
    // document with success.
    std::int64_t size = std::max<std::int64_t>(stream.GetSize(), 0);
    std::string data;
    // Read in pieces so that only bytes that really arrive are kept.
    while (size > 0) {
        // Example: 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB. A short piece keeps only the bytes
        // that arrived and ends the loop.
        auto piece = static_cast<std::uint32_t>(std::min<std::int64_t>(size, READ_PIECE));
        std::size_t old = data.size();
        data.resize(old + piece);
        std::uint32_t got = stream.ReadBlock(data.data() + old, piece);
        data.resize(old + got);
        if (got < piece) {
            break;
        }
        size -= got;
    }
    // The stream is closed here, whether the caller passed it in or Load(fileName) opened it.
    stream.Close();
    return ParseData(data);
}

bool XML::Parse(const void* data, std::size_t length) {
    Clear();
    if (data == nullptr) {
        NRV::DebugPrint("XML::Parse No data");
        return false;
    }
    return ParseData(std::string_view(static_cast<const char*>(data), length));
}

bool XML::ParseData(std::string_view data) {
    std::string narrowed;
    // A UTF-16LE byte-order mark: every second byte after it is kept, so FF FE 3C 00 61 00 becomes
    // <a. High bytes are dropped, and so is an odd last byte.
    if (data.size() > 1 && static_cast<unsigned char>(data[0]) == 0xFF &&
        static_cast<unsigned char>(data[1]) == 0xFE) {
        narrowed.reserve((data.size() - 2) / 2);
        for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
            narrowed += data[i];
        }
        data = narrowed;
    }

    ++loadDepth_;
    bool ok = ParseDocument(data);
    --loadDepth_;
    // The document element joins root_ only after the whole text has parsed, so it comes after
    // every declaration and included node there. On failure it is discarded.
    if (ok && pendingRoot_) {
        root_.AddChild(std::move(pendingRoot_));
    }
    // Clearing the parse state lets the next Parse or Load start clean, even after a failure.
    pendingRoot_.reset();
    current_ = nullptr;
    pending_.clear();
    return ok;
}

bool XML::ParseDocument(std::string_view data) {
    const std::size_t n = data.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t open = data.find('<', i);
        if (open == std::string_view::npos) {
            // Text after the last tag stays in pending_ for the check at the end.
            pending_.append(data.substr(i));
            break;
        }
        pending_.append(data.substr(i, open - i));
        const std::size_t tagStart = open + 1;
        i = tagStart;
        // Declarations and CDATA start with '!' and need their own end rules.
        if (i < n && data[i] == '!') {
            if (data.substr(i).starts_with(CDATA_OPEN)) {
                // Everything up to "]]" is text, whatever it looks like; what
                // follows up to ">" still belongs to the tag.
                std::size_t close = data.find(CDATA_CLOSE, i + CDATA_OPEN.size());
                if (close == std::string_view::npos) {
                    break; // an unterminated tag at the end is ignored
                }
                // Example: for <![CDATA[a<b]]> the scan skips past ]], the tag scan below finds
                // '>', and the tag becomes ![CDATA[a<b]], whose inner a<b ParseTag stores.
                i = close + CDATA_CLOSE.size();
            } else {
                std::size_t end = DeclarationEnd(data, i);
                if (end == n) {
                    break;
                }
                // Comments and DOCTYPE go straight into root_'s children with an empty type,
                // whatever element is open. The text gathered before them stays pending.
                std::string text(data.substr(i, end - i));
                constexpr std::string_view doctype = "!DOCTYPE ";
                if (text.starts_with(doctype)) {
                    doctype_ = text.substr(doctype.size());
                }
                root_.AddChild(std::make_unique<XMLElement>(std::string(), std::move(text)));
                i = end + 1;
                continue;
            }
        }

        std::size_t stop = TagEnd(data, i);
        if (stop == n) {
            break; // an unterminated tag at the end is ignored
        }
        std::string_view tag = data.substr(tagStart, stop - tagStart);
        if (data[stop] == '<') {
            NRV::DebugPrint("Parse Error: Tag not closed %.*s", Shown(tag), tag.data());
            return false;
        }
        if (!ParseTag(tag)) {
            NRV::DebugPrint("Error parsing tag (%.*s)", Shown(tag), tag.data());
            return false;
        }
        // Whatever ParseTag did not take from the text before this tag is dropped.
        pending_.clear();
        i = stop + 1;
    }

    // Order matters: " \r\n" trims to nothing, but "\r\n " keeps its line end, because spaces are
    // removed only after the line ends. Any other leftover text, or an element still open, fails.
    while (pending_.ends_with("\r\n")) {
        pending_.resize(pending_.size() - 2);
    }
    RemoveTrailing(pending_, '\n');
    RemoveTrailing(pending_, '\r');
    RemoveLeading(pending_, ' ');
    RemoveTrailing(pending_, ' ');
    if (current_ != nullptr || !pending_.empty()) {
        NRV::DebugPrint("TempTag Content is not empty");
        return false;
    }
    return true;
}

// Spaces go before line ends, so "  hi\r\n" becomes hi but "hi \r\n" keeps its trailing space. A
// leading line break is kept.
void XML::CleanPendingText() {
    RemoveLeading(pending_, ' ');
    RemoveTrailing(pending_, ' ');
    RemoveTrailing(pending_, '\n');
    RemoveTrailing(pending_, '\r');
}

bool XML::ParseTag(std::string_view tag) {
    if (tag.empty()) {
        NRV::DebugPrint("XML::ParseTag empty tag");
        return false;
    }
    CleanPendingText();

    // Declaration: the body drops the leading '?' and the last character, so ?xml version='1.0'?
    // gives xml version='1.0'. Its type xml must pass the type check, and it replaces any earlier
    // declaration_.
    if (tag.front() == '?') {
        std::string_view body = tag.size() >= 2 ? tag.substr(1, tag.size() - 2) : "";
        if (!body.starts_with("xml")) {
            NRV::DebugPrint("XML::ParseTag no xml signature");
            return false;
        }
        XMLElement declaration;
        if (body.ends_with('/')) {
            body.remove_suffix(1);
        }
        if (!SplitTag(body, declaration)) {
            return false;
        }
        if (!IsKnownType(declaration.Type())) {
            return false;
        }
        declaration_ = declaration;
        return true;
    }

    if (tag.starts_with(CDATA_OPEN)) {
        // The tag must end directly with ]], and CDATA outside every element is refused.
        if (tag.size() < CDATA_OPEN.size() + CDATA_CLOSE.size() || !tag.ends_with(CDATA_CLOSE)) {
            NRV::DebugPrint("XML::ParseTag CDATA not closed correctly");
            return false;
        }
        if (current_ == nullptr) {
            NRV::DebugPrint("XML::ParseTag CDATA without enclosing element");
            return false;
        }
        current_->SetCDATA(
            tag.substr(CDATA_OPEN.size(), tag.size() - CDATA_OPEN.size() - CDATA_CLOSE.size()));
        return true;
    }

    // Example: /a closes, a/ closes itself, and /a/ counts as both, which PlaceElement treats as
    // self-closing.
    bool closing = false;
    bool selfClosing = false;
    std::string_view text = tag;
    if (text.starts_with('/')) {
        closing = true;
        text.remove_prefix(1);
    }
    if (text.ends_with('/')) {
        selfClosing = true;
        text.remove_suffix(1);
    }
    if (closing && !selfClosing && current_ != nullptr && IsBareName(text)) {
        // The common end tag: nothing to split, so no element is built.
        return IsKnownType(text) && CloseElement(text);
    }
    auto element = std::make_unique<XMLElement>();
    if (!SplitTag(text, *element)) {
        return false;
    }
    if (!IsKnownType(element->Type())) {
        return false;
    }
    return PlaceElement(std::move(element), closing, selfClosing);
}

bool XML::PlaceElement(std::unique_ptr<XMLElement> element, bool closing, bool selfClosing) {
    XMLElement* placed = nullptr;
    // pendingRoot_ owns the document element until ParseData hands it to root_; each other element
    // is handed to its parent through AddChild.
    if (current_ == nullptr) {
        // A second document element replaces the first one.
        placed = element.get();
        pendingRoot_ = std::move(element);
        current_ = placed;
    } else if (selfClosing) {
        placed = current_->AddChild(std::move(element));
    } else if (closing) {
        return CloseElement(element->Type());
    } else {
        // Decoding again is what the dialect does; skip it only where it
        // cannot change anything, which keeps long lists of children linear.
        if (!pending_.empty() || current_->IsCDATA() ||
            current_->Text().find('&') != std::string::npos) {
            current_->SetContent(current_->Text() + pending_, true);
        }
        pending_.clear();
        // The new element becomes current_, so what follows nests inside it until its end tag.
        placed = current_->AddChild(std::move(element));
        current_ = placed;
    }

    // Registering declared names lets later elements of that type pass the check, so a schema must
    // come before the elements it declares. An empty name registers nothing.
    if (validate_ && (placed->Type() == "xs:element" || placed->Type() == "xs:simpleType")) {
        const std::string& name = placed->Attribute("name");
        if (!name.empty()) {
            NRV::DebugPrint("AddKnownType %s", name.c_str());
            KnownTypes().insert(name);
        }
    }
    // A failing include fails the whole parse.
    if (placed->Type() == "xs:include") {
        const std::string& location = placed->Attribute("schemaLocation");
        if (!location.empty() && !Include(location)) {
            NRV::DebugPrint("xs::include (%s) failed", location.c_str());
            return false;
        }
    }
    return true;
}

bool XML::IsKnownType(std::string_view type) const {
    if (validate_ && !KnownTypes().contains(type)) {
        NRV::DebugPrint("Unknown element type %.*s", Shown(type), type.data());
        return false;
    }
    return true;
}

// Example: in <b> x </b> the pending text, trimmed to x, becomes the element's text. Text of
// spaces only is not added, and a CDATA element keeps its content.
bool XML::CloseElement(std::string_view type) {
    if (type != current_->Type()) {
        NRV::DebugPrint("mismatching closed tag! (%s != %.*s)", current_->Type().c_str(),
                        Shown(type), type.data());
        return false;
    }
    if (!current_->IsCDATA() && pending_.find_first_not_of(' ') != std::string::npos) {
        if (current_->Text().empty()) {
            current_->SetContent(pending_, true);
        } else {
            current_->SetContent(current_->Text() + pending_, true);
        }
    }
    pending_.clear();
    current_ = current_->Parent();
    return true;
}

bool XML::SplitTag(std::string_view text, XMLElement& element) const {
    // Every attribute holds an "=", so this is room for all of them in the
    // usual tag; capped, as "=" inside a long value would ask for too much.
    element.ReserveAttributes(CountUpTo(text, '=', MAX_RESERVED_ATTRIBUTES));
    // Example: a x="1 2" y=3 gives type a and the attributes x and y. The space inside the quotes
    // does not separate, and repeated separators make empty segments that are skipped.
    bool haveType = false;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            // Nothing inside quotes separates: go straight to the closing one.
            i = text.find(c, i + 1);
            if (i == std::string_view::npos) {
                NRV::DebugPrint("Parse error - no closing '\"'");
                return false;
            }
            continue;
        }
        // A tag may go on over several lines: outside quotes a line break
        // separates like a space, and tabs indenting the next line go with it.
        bool separator = c == ' ' || c == '\r' || c == '\n' ||
                         (c == '\t' && haveType && i == segmentStart && i > 0);
        if (!separator) {
            continue;
        }
        if (!haveType) {
            element.SetType(std::string(text.substr(0, i)));
            haveType = true;
        } else if (i > segmentStart && !AddAttribute(text, segmentStart, i, element)) {
            return false;
        }
        segmentStart = i + 1;
    }
    // Without any separator the whole text is the type. Otherwise the last segment is an
    // attribute, unless the text ended with a separator.
    if (!haveType) {
        element.SetType(std::string(text));
        return true;
    }
    return segmentStart >= text.size() || AddAttribute(text, segmentStart, text.size(), element);
}

bool XML::AddAttribute(std::string_view text, std::size_t start, std::size_t separator,
                       XMLElement& element) const {
    // Example: in a flag y=3 the segment flag has no '=' of its own, and the search finds the one
    // in y=3, past the segment's end, so the tag fails.
    std::size_t equals = text.find('=', start);
    if (equals == std::string_view::npos) {
        NRV::DebugPrint("no param set (kein '=') ");
        return false;
    }
    if (equals >= separator) {
        NRV::DebugPrint("no param set ('=' zuweit weg)");
        return false;
    }
    std::string_view name = Unquote(text.substr(start, equals - start));
    std::string_view value = Unquote(text.substr(equals + 1, separator - equals - 1));
    if (value.find('&') == std::string_view::npos) {
        element.SetAttribute(name, value);
    } else {
        element.SetAttribute(name, XMLElement::DecodeEntities(value));
    }
    return true;
}

bool XML::Include(const std::string& location) {
    // Example: path_ data/schemas/main.xsd and location types.xsd give data/schemas/types.xsd.
    // Without a slash in path_, the location is used as given.
    std::string full = location;
    std::size_t slash = path_.find_last_of("\\/");
    if (slash != std::string::npos) {
        full = path_.substr(0, slash + 1) + location;
    }
    // The location is marked before loading, so a cycle of includes ends at the first repeat. A
    // location that any XML in the process has already included is skipped and counts as success.
    if (!IncludedLocations().insert(full).second) {
        return true;
    }
    XML schema(false);
    // The schema's own includes are relative to its folder.
    schema.path_ = full;
    if (!schema.Load(full)) {
        // Forgetting a failed location lets a later include try it again.
        IncludedLocations().erase(full);
        return false;
    }
    // The included file's top-level nodes join this document's root.
    schema.root_.MoveChildrenTo(root_);
    return true;
}

bool XML::Save(const std::string& fileName) const {
    IO::FileStream stream;
    stream.Open(fileName, IO::STREAM_WRITE);
    return Save(stream);
}

bool XML::Save(const std::u16string& fileName) const {
    IO::FileStream stream;
    stream.Open(fileName, IO::STREAM_WRITE);
    return Save(stream);
}

bool XML::Save(IO::IIOStream& stream) const {
    if (root_.ChildCount() == 0) {
        NRV::DebugPrint("XML::Save Document is empty");
        return false;
    }
    if (!stream.IsGood()) {
        NRV::DebugPrint("XML::Save Stream is not good");
        return false;
    }
    std::string text = ToString(2);
    if (text.size() > UINT32_MAX) {
        NRV::DebugPrint("XML::Save Document too large (%zu bytes)", text.size());
        return false;
    }
    auto size = static_cast<std::uint32_t>(text.size());
    // Anything short of the whole text counts as failure.
    std::uint32_t written = stream.WriteBlock(text.data(), size);
    if (written != size) {
        NRV::DebugPrint("XML::Save Wrote %u of %u bytes", written, size);
        return false;
    }
    return true;
}

// The header written comes from Header(), not from the parsed declaration_. Comments and DOCTYPE
// kept in root_ are written like any other top-level node.
std::string XML::ToString(int indent) const {
    if (root_.ChildCount() == 0) {
        return {};
    }
    std::string out = Header() + LineEnd();
    for (std::size_t i = 0; i < root_.ChildCount(); ++i) {
        out += root_.ChildAt(i)->ToString(indent);
    }
    return out;
}

XMLElement* XML::FindElement(std::string_view type) {
    // The const search does the work; the cast only restores access the caller already has.
    return const_cast<XMLElement*>(std::as_const(*this).FindElement(type));
}

const XMLElement* XML::FindElement(std::string_view type) const {
    // The first top-level node whose FindChild finds a match wins.
    for (std::size_t i = 0; i < root_.ChildCount(); ++i) {
        if (const XMLElement* found = root_.ChildAt(i)->FindChild(type)) {
            return found;
        }
    }
    return nullptr;
}

void XML::Dump() const {
    NRV::DebugPrint("XML-Tree-Dump:\n============\n");
    root_.Dump("");
}

} // namespace NRV::Strings
