// The one way in which the library opens XML. It prints nothing, fetches nothing, loads no DTD, refuses
// documents that declare entities or nest too deeply, and accepts text of any length. Any thread may use it,
// and libxml2's settings stay as the host left them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

struct _xmlDoc;
struct _xmlNode;

namespace zntkit {

class XmlChildren;

// An element of a document, or none. None has no name, text, attributes or children, so lookups can be
// chained. Elements and the views they give are good while their document lives. All text is UTF-8.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlNode&) const = default;

    // Without its namespace prefix.
    std::string_view Name() const;
    std::optional<std::string_view> Attribute(std::string_view name) const;
    std::string_view AttributeOr(std::string_view name, std::string_view fallback = "") const {
        return Attribute(name).value_or(fallback);
    }
    // The text before the first child element, which is all the text of a leaf. Doesn't copy.
    std::string_view Text() const;
    // All the text inside the element, that of its descendants included.
    HookString Content() const;

    // An empty name matches every element; any other must match exactly.
    XmlNode Child(std::string_view name = {}) const;
    XmlNode NextSibling(std::string_view name = {}) const;
    // For a range-for, which `name` must outlive.
    XmlChildren Children(std::string_view name = {}) const;
    XmlNode Parent() const;

    // For building a document. Text is taken literally. They throw std::bad_alloc.
    XmlNode AddChild(const KString& name, const KString& text = {}) const;
    void SetAttribute(const KString& name, const KString& value) const;

private:
    _xmlNode* node_ = nullptr;
};

class XmlChildren {
public:
    XmlChildren(XmlNode first, std::string_view name) : current_(first), name_(name) {}

    XmlChildren begin() const { return *this; }
    XmlChildren end() const { return {XmlNode(), name_}; }
    XmlNode operator*() const { return current_; }
    void operator++() { current_ = current_.NextSibling(name_); }
    bool operator==(const XmlChildren& other) const { return current_ == other.current_; }

private:
    XmlNode current_;
    std::string_view name_;
};

inline XmlChildren XmlNode::Children(std::string_view name) const {
    return {Child(name), name};
}

// Owns a tree of elements and text; comments and processing instructions are dropped. False when there is
// none.
class XmlDocument {
public:
    XmlDocument() = default;

    // `path` names a local file, never a URL.
    static XmlDocument Load(TextView path);
    static XmlDocument Parse(std::string_view text);
    // An empty root element to build on. Throws std::bad_alloc.
    static XmlDocument Create(const KString& root_name);

    explicit operator bool() const { return document_ != nullptr; }
    XmlNode Root() const;

    // Indented, with the encoding "utf-8".
    bool Save(TextView path) const;

private:
    struct Deleter {
        void operator()(_xmlDoc* document) const;
    };

    explicit XmlDocument(_xmlDoc* document) : document_(document) {}

    std::unique_ptr<_xmlDoc, Deleter> document_;
};

}  // namespace zntkit
