// Feeds outside bytes to the XML parser, then walks, copies and writes the
// tree it built, so any slip in tag splitting, entity decoding or the
// non-recursive tree code shows as a crash here.

#include "util/MemoryStream.h"
#include "util/XML.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using NRV::Strings::XML;
using NRV::Strings::XMLElement;

namespace {

std::size_t CountNodes(XMLElement& top) {
    std::size_t count = 0;
    for (XMLElement* e = top.FirstChild(); e != nullptr; e = XMLElement::NextInDocumentOrder(e)) {
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The written form indents by depth, so its size grows with the square
    // of the nesting; keep the inputs where that stays cheap.
    if (size > 64 * 1024) {
        return 0;
    }
    XML xml;
    NRV::IO::MemoryStream in(data, static_cast<std::uint32_t>(size));
    if (!xml.Load(in)) {
        return 0;
    }
    // A deep copy must hold the same tree and write the same text.
    XMLElement copy(xml.Root());
    if (CountNodes(copy) != CountNodes(xml.Root()) || copy.ToString(2) != xml.Root().ToString(2)) {
        std::abort();
    }
    if (const XMLElement* first = xml.FirstNode()) {
        copy = *first;
    }
    xml.FindElement("missing");

    std::string text = xml.ToString(2);
    XML again;
    again.Parse(text.data(), text.size());
    return 0;
}
