/*
 * Holds the node tree behind the XML reader and writer: each element owns its children through
 * unique pointers, and each child records its parent and its index among its siblings. AddChild,
 * RemoveChild and MoveChildrenTo keep those two fields in step, and NextInDocumentOrder relies on
 * them. Destruction, copying, searching, writing and dumping all walk the tree with an explicit
 * stack or work list instead of recursion. The entity helpers at the end turn the five predefined
 * references into characters and back; SetContent uses DecodeContent for this.
 */
#include "util/XMLElement.h"

#include "platform/DebugOutput.h"
#include "util/XML.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace NRV::Strings {

namespace {

// Returned by reference for an absent attribute or an index out of range, so it must outlive every
// caller; a namespace-scope constant does.
const std::string EMPTY_TEXT;

// One predefined reference; the name omits the leading "&" so it can be compared against the text
// just after it.
struct EntityReference {
    std::string_view name; // after "&", ";" included
    char character;
};

constexpr EntityReference REFERENCES[] = {
    {"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'},
};

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The prefix must already be lower case; only the text side is folded. For example, "LT;x" matches
// "lt;".
bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (LowerAscii(text[i]) != lowerPrefix[i]) {
            return false;
        }
    }
    return true;
}

// Appends the character that a whole reference such as "&lt;" stands for,
// or the reference unchanged when it is not one of ours.
void AppendReference(std::string& out, std::string_view reference) {
    // The whole reference must be exactly "&" plus a known name. "&LT;" gives '<', while "&ltx;"
    // and "&lt" do not match and are copied unchanged.
    for (const auto& known : REFERENCES) {
        if (reference.size() == known.name.size() + 1 &&
            StartsWithIgnoringCase(reference.substr(1), known.name)) {
            out += known.character;
            return;
        }
    }
    out.append(reference);
}

} // namespace

XMLElement::XMLElement(std::string type, std::string content)
    : content_(std::move(content)), type_(std::move(type)) {}

XMLElement::XMLElement(const XMLElement& other)
    : content_(other.content_), cdata_(other.cdata_), attributes_(other.attributes_),
      type_(other.type_) {
    CloneChildrenFrom(other);
}

// Self-assignment would destroy the children it is about to copy, so it returns early.
XMLElement& XMLElement::operator=(const XMLElement& other) {
    if (this == &other) {
        return *this;
    }
    // Copy first: other may be one of our own descendants.
    XMLElement copy(other);
    // Safe only because the copy above already holds everything from other, even when other lived
    // inside this subtree.
    DestroyChildren();
    type_ = std::move(copy.type_);
    content_ = std::move(copy.content_);
    cdata_ = copy.cdata_;
    attributes_ = std::move(copy.attributes_);
    // Takes over the cloned subtree; MoveChildrenTo gives each child a parent pointer and index in
    // this element.
    copy.MoveChildrenTo(*this);
    return *this;
}

XMLElement::~XMLElement() {
    DestroyChildren();
}

void XMLElement::DestroyChildren() {
    // Works through a flat list of detached subtrees. An element is destroyed only after its
    // children vector has been emptied, so its own destructor finds nothing to walk and never
    // recurses.
    std::vector<std::unique_ptr<XMLElement>> doomed = std::move(children_);
    children_.clear();
    while (!doomed.empty()) {
        std::unique_ptr<XMLElement> element = std::move(doomed.back());
        doomed.pop_back();
        for (auto& child : element->children_) {
            // A leaf goes at once; only elements with children wait their turn.
            if (child->children_.empty()) {
                child.reset();
            } else {
                doomed.push_back(std::move(child));
            }
        }
        // Clears the slots that were reset or moved out above. This leaves the element childless,
        // so destroying it when it leaves scope costs nothing further.
        element->children_.clear();
    }
}

void XMLElement::CloneChildrenFrom(const XMLElement& source) {
    struct Pending {
        const XMLElement* source;
        XMLElement* targetParent;
    };
    std::vector<Pending> stack;
    // Sources are pushed in reverse so they are popped in order, which lets AddChild append each
    // parent's clones in the original order. For children A(B, C) and D, the stack is D, A;
    // popping A pushes C, B; the clones are then made as A, B, C, D.
    for (auto it = source.children_.rbegin(); it != source.children_.rend(); ++it) {
        stack.push_back({it->get(), this});
    }
    while (!stack.empty()) {
        Pending item = stack.back();
        stack.pop_back();
        // Shallow clone only: the children of this source arrive later from the stack, attached
        // under the pointer returned here.
        XMLElement* clone = item.targetParent->AddChild(item.source->Clone(false));
        const auto& children = item.source->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({it->get(), clone});
        }
    }
}

std::string XMLElement::Content(bool forOutput) const {
    if (!forOutput) {
        return content_;
    }
    if (cdata_) {
        return "![CDATA[" + content_ + "]]";
    }
    return EncodeEntities(content_);
}

void XMLElement::SetContent(std::string_view text, bool decode) {
    content_ = decode ? DecodeContent(text) : std::string(text);
    cdata_ = false;
}

void XMLElement::SetCDATA(std::string_view text) {
    content_ = std::string(text);
    cdata_ = true;
}

bool XMLElement::HasAttribute(std::string_view name) const {
    return std::any_of(attributes_.begin(), attributes_.end(),
                       [&](const auto& attribute) { return attribute.first == name; });
}

const std::string& XMLElement::Attribute(std::string_view name) const {
    for (const auto& attribute : attributes_) {
        if (attribute.first == name) {
            return attribute.second;
        }
    }
    return EMPTY_TEXT;
}

void XMLElement::SetAttribute(std::string_view name, std::string_view value) {
    for (auto& attribute : attributes_) {
        if (attribute.first == name) {
            attribute.second.assign(value);
            return;
        }
    }
    // A new name goes to the end, so attributes keep the order in which they were first set.
    attributes_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name),
                             std::forward_as_tuple(value));
}

const std::string& XMLElement::AttributeName(std::size_t i) const {
    return i < attributes_.size() ? attributes_[i].first : EMPTY_TEXT;
}

const std::string& XMLElement::AttributeValue(std::size_t i) const {
    return i < attributes_.size() ? attributes_[i].second : EMPTY_TEXT;
}

XMLElement* XMLElement::ChildAt(std::size_t i) {
    return i < children_.size() ? children_[i].get() : nullptr;
}

const XMLElement* XMLElement::ChildAt(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
}

XMLElement* XMLElement::AddChild(std::unique_ptr<XMLElement> child) {
    if (!child) {
        return nullptr;
    }
    child->parent_ = this;
    child->index_ = children_.size();
    children_.push_back(std::move(child));
    return children_.back().get();
}

bool XMLElement::RemoveChild(XMLElement* child) {
    // Checking the slot at the stored index rejects a pointer that merely claims this parent,
    // without a linear search.
    if (child == nullptr || child->parent_ != this || child->index_ >= children_.size() ||
        children_[child->index_].get() != child) {
        return false;
    }
    std::size_t index = child->index_;
    std::unique_ptr<XMLElement> doomed = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // Later siblings shift down by one, so their stored indices are renumbered to keep ChildAt and
    // NextInDocumentOrder correct.
    for (std::size_t i = index; i < children_.size(); ++i) {
        children_[i]->index_ = i;
    }
    doomed->parent_ = nullptr;
    // The child and its whole subtree are destroyed when doomed goes out of scope here.
    return true;
}

void XMLElement::MoveChildrenTo(XMLElement& other) {
    if (&other == this) {
        return;
    }
    // Emptying the vector first leaves this element childless before other receives the nodes.
    // AddChild then gives each node its new parent and an index counted from other's existing
    // children.
    std::vector<std::unique_ptr<XMLElement>> moving = std::move(children_);
    children_.clear();
    for (auto& child : moving) {
        other.AddChild(std::move(child));
    }
}

XMLElement* XMLElement::FindChild(std::string_view type) {
    return const_cast<XMLElement*>(std::as_const(*this).FindChild(type));
}

const XMLElement* XMLElement::FindChild(std::string_view type) const {
    // Starts with this element itself, so a matching caller is returned before any descendant.
    // Reverse pushing gives pre-order.
    std::vector<const XMLElement*> stack{this};
    while (!stack.empty()) {
        const XMLElement* element = stack.back();
        stack.pop_back();
        if (element->type_ == type) {
            return element;
        }
        for (auto it = element->children_.rbegin(); it != element->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

int XMLElement::Depth() const {
    int depth = 0;
    for (const XMLElement* p = parent_; p != nullptr; p = p->parent_) {
        ++depth;
    }
    return depth;
}

std::unique_ptr<XMLElement> XMLElement::Clone(bool deep) const {
    auto clone = std::make_unique<XMLElement>(type_, content_);
    clone->cdata_ = cdata_;
    clone->attributes_ = attributes_;
    if (deep) {
        clone->CloneChildrenFrom(*this);
    }
    return clone;
}

bool XMLElement::IsSpecial() const {
    return type_.empty() && content_.starts_with('!');
}

std::string XMLElement::ToString(int indent) const {
    std::string out;
    AppendTo(out, indent);
    return out;
}

void XMLElement::AppendTo(std::string& out, int indent) const {
    const std::string& lineEnd = XML::LineEnd();
    // A negative indent counts as zero. Depth 1 gets no prefix, and with indent 2 an element at
    // depth 3 gets 4 spaces.
    const std::size_t step = static_cast<std::size_t>(std::max(indent, 0));
    auto prefix = [&](int depth) {
        out.append(static_cast<std::size_t>(std::max(depth - 1, 0)) * step, ' ');
    };
    auto closeTag = [&](const XMLElement* element, int depth) {
        prefix(depth);
        out += "</";
        out += element->type_;
        out += '>';
        out += lineEnd;
    };
    // Writes everything up to the children; true when the element still
    // needs its end tag after them.
    auto openTag = [&](const XMLElement* element, int depth) {
        prefix(depth);
        out += '<';
        if (element->IsSpecial()) {
            out += element->content_;
            out += '>';
            out += lineEnd;
            return false;
        }
        out += element->type_;
        for (std::size_t i = 0; i < element->attributes_.size(); ++i) {
            // A node with an empty type writes no space before its first attribute, so the tag
            // text follows "<" directly.
            if (i > 0 || !element->type_.empty()) {
                out += ' ';
            }
            out += element->attributes_[i].first;
            out += "=\"";
            out += EncodeEntities(element->attributes_[i].second);
            out += '"';
        }
        bool hasChildren = !element->children_.empty();
        if (element->content_.empty()) {
            if (!hasChildren) {
                out += " />";
                out += lineEnd;
                return false;
            }
            out += '>';
            out += lineEnd;
            return true;
        }
        // Text comes right after the start tag. If there are children, they follow on new lines
        // and the end tag gets its own indented line; otherwise the end tag closes on the same
        // line.
        out += '>';
        out += EncodeEntities(element->content_);
        if (hasChildren) {
            out += lineEnd;
            return true;
        }
        out += "</";
        out += element->type_;
        out += '>';
        out += lineEnd;
        return false;
    };

    struct Frame {
        const XMLElement* element;
        std::size_t nextChild;
        int depth;
    };
    std::vector<Frame> stack;
    // A node whose tag is already complete (a special node, a self-closed tag or text-only
    // content) gets no frame, so closeTag runs only for open elements.
    if (openTag(this, Depth())) {
        stack.push_back({this, 0, Depth()});
    }
    while (!stack.empty()) {
        // This reference is used only before push_back. After a push the loop continues and takes
        // a fresh reference, because the vector may have moved.
        Frame& frame = stack.back();
        if (frame.nextChild < frame.element->children_.size()) {
            // The index is advanced before the child is handled, so returning to this frame
            // resumes with the next sibling.
            const XMLElement* child = frame.element->children_[frame.nextChild++].get();
            int depth = frame.depth + 1;
            if (openTag(child, depth)) {
                stack.push_back({child, 0, depth});
            }
            continue;
        }
        closeTag(frame.element, frame.depth);
        stack.pop_back();
    }
}

void XMLElement::Dump(const std::string& indentation) const {
    struct Frame {
        const XMLElement* element;
        std::size_t nextChild;
        std::string indentation;
    };
    auto head = [](const XMLElement* element, const std::string& ind) {
        // The node's address is printed to tell apart elements with equal types in the output.
        NRV::DebugPrint("%sElement %s (%lx)", ind.c_str(), element->type_.c_str(),
                        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(element)));
        if (!element->content_.empty()) {
            NRV::DebugPrint("%s   Content %s", ind.c_str(), element->content_.c_str());
        }
        for (const auto& attribute : element->attributes_) {
            NRV::DebugPrint("%s %s=%s", ind.c_str(), attribute.first.c_str(),
                            attribute.second.c_str());
        }
        NRV::DebugPrint("%s", "");
    };
    std::vector<Frame> stack;
    // The starting element always gets a frame, so every element, leaf or not, ends with a
    // "/Element" line.
    head(this, indentation);
    stack.push_back({this, 0, indentation});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextChild < frame.element->children_.size()) {
            const XMLElement* child = frame.element->children_[frame.nextChild++].get();
            std::string inner = frame.indentation + "  ";
            head(child, inner);
            stack.push_back({child, 0, std::move(inner)});
            continue;
        }
        NRV::DebugPrint("%s/Element %s", frame.indentation.c_str(), frame.element->type_.c_str());
        stack.pop_back();
    }
}

XMLElement* XMLElement::NextInDocumentOrder(const XMLElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    if (!element->children_.empty()) {
        return element->children_.front().get();
    }
    // Climbs until an ancestor has a next sibling. The climb ends at a node without a parent, so
    // the walk never leaves the tree that contains the element.
    for (const XMLElement* current = element; current->parent_ != nullptr;
         current = current->parent_) {
        const auto& siblings = current->parent_->children_;
        if (current->index_ + 1 < siblings.size()) {
            return siblings[current->index_ + 1].get();
        }
    }
    return nullptr;
}

std::string XMLElement::EncodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string XMLElement::DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Each reference is matched against the original text only; the character just produced is
        // never read again. "&amp;lt;" therefore gives "&lt;", and "&x;" keeps its "&" and
        // continues with "x;".
        std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp + 1;
        bool replaced = false;
        for (const auto& reference : REFERENCES) {
            if (StartsWithIgnoringCase(text.substr(i), reference.name)) {
                out += reference.character;
                i += reference.name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += '&';
        }
    }
    return out;
}

std::string XMLElement::DecodeContent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        // Without a closing ";" the rest of the text, from the "&" on, is discarded. For example,
        // "x&y" gives "x".
        std::size_t semicolon = text.find(';', amp);
        if (semicolon == std::string_view::npos) {
            break;
        }
        std::string_view reference = text.substr(amp, semicolon + 1 - amp);
        if (reference.find('&', 1) == std::string_view::npos) {
            AppendReference(out, reference);
        } else {
            // Inner "&" signs are removed before the lookup. "a&b&lt;c" joins "&b&lt;" into
            // "&blt;", which is unknown and so kept, giving "a&blt;c".
            std::string joined(1, '&');
            for (char c : reference.substr(1)) {
                if (c != '&') {
                    joined += c;
                }
            }
            AppendReference(out, joined);
        }
        i = semicolon + 1;
    }
    return out;
}

} // namespace NRV::Strings
