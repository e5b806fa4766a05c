#include "toolkit/core/xml.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include "platform/file_system.h"
#include "platform/lasting_blocks.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/xml_guard.h"

namespace zntkit {
namespace {

// The guard has decoded the document into UTF-8, whatever its declaration names.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

void IgnoreMessage(void*, const char*, ...) {}

// libxml2 prints the errors that belong to no parser, such as a bad encoding or exhausted memory. Its
// handlers are per thread; they are borrowed for the length of one call and handed back.
class QuietScope {
public:
    QuietScope() {
        xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
        xmlSetStructuredErrorFunc(this, [](void* scope, auto* error) {
            if (error->code != XML_ERR_NO_MEMORY) return;
            static_cast<QuietScope*>(scope)->out_of_memory_ = true;
            NoteExhaustion();
        });
    }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    ~QuietScope() {
        xmlSetGenericErrorFunc(generic_context_, generic_);
        xmlSetStructuredErrorFunc(structured_context_, structured_);
    }

    // A tree built meanwhile may lack parts.
    bool RanOutOfMemory() const { return out_of_memory_; }

private:
    // Never cleaned up again: the host may be using the library too.
    struct Initialized {
        Initialized() {
            static std::once_flag once;
            // What it makes is the process's for good.
            const platform::LastingBlocks lasting;
            std::call_once(once, xmlInitParser);
        }
    } initialized_;
    xmlGenericErrorFunc generic_ = xmlGenericError;
    void* generic_context_ = xmlGenericErrorContext;
    xmlStructuredErrorFunc structured_ = xmlStructuredError;
    void* structured_context_ = xmlStructuredErrorContext;
    bool out_of_memory_ = false;
};

void Refuse(void* context) {
    auto* parser = static_cast<xmlParserCtxt*>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

void Restrict(xmlSAXHandler& sax) {
    sax.entityDecl = [](void* parser, auto...) { Refuse(parser); };
    sax.unparsedEntityDecl = [](void* parser, auto...) { Refuse(parser); };
    // Default attributes would multiply a few bytes by the number of elements, as entities do.
    sax.attributeDecl = [](void* parser, const xmlChar*, const xmlChar*, int, int, const xmlChar*,
                           xmlEnumeration* choices) {
        xmlFreeEnumeration(choices);
        Refuse(parser);
    };
    sax.startElementNs = [](void* parser, auto... element) {
        if (static_cast<xmlParserCtxt*>(parser)->nodeNr >= limits::kMaxNestingDepth) return Refuse(parser);
        xmlSAX2StartElementNs(parser, element...);
    };
    sax.externalSubset = nullptr;
    sax.resolveEntity = nullptr;
    // Without nodes for these, the text around them joins into one node.
    sax.reference = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
}

// A document on its way to libxml2, which reads only what the guard has decoded and admitted. After a fatal
// error libxml2 reads on, only to refuse the document in the end, and the guard's view of the markup may then
// differ from its own; so it gets no more, and never much at a time.
class GuardedInput {
public:
    GuardedInput(const xmlParserCtxt& parser, xmlInputReadCallback read, void* source)
        : parser_(parser), read_(read), source_(source) {}

    static int Read(void* input, char* buffer, int size) {
        return static_cast<GuardedInput*>(input)->Read(buffer, std::min(size, kMaxReadBytes));
    }

    // Whether the guard refused the document, its bytes couldn't be read or it held too many names,
    // whatever libxml2 made of those that it got.
    bool IsRefused() const { return refused_ || HoldsTooManyNames(); }

private:
    static constexpr int kRefused = -1;
    // Of UTF-8: what the markup in this much may cost libxml2 is small even when the guard misjudges it.
    static constexpr int kMaxReadBytes = 16 << 10;

    // libxml2 asks for more only once little of what it got is left, so its dictionary is counted here
    // at most a few thousand bytes of markup after it passed the limit.
    int Read(char* buffer, int size) {
        if (refused_ || !parser_.wellFormed || HoldsTooManyNames()) return Refuse();
        while (sent_ == decoded_length_ && !ended_) {
            if (!Decode()) return Refuse();
        }
        const std::size_t count = std::min(decoded_length_ - sent_, static_cast<std::size_t>(size));
        std::copy_n(decoded_.data() + sent_, count, buffer);
        sent_ += count;
        return static_cast<int>(count);
    }

    // Decodes the next bytes that there are, which may all be part of a character still; false when the
    // document is refused.
    bool Decode() {
        sent_ = decoded_length_ = 0;
        std::optional<std::size_t> decoded;
        if (!head_read_) {
            head_read_ = true;
            const std::optional<std::size_t> count = ReadBytes(XmlGuard::kHeadBytes);
            decoded = count ? guard_.AdmitHead({bytes_.data(), *count}, decoded_) : std::nullopt;
        } else {
            const std::optional<std::size_t> count = ReadBytes(bytes_.size());
            if (count == 0) {
                ended_ = true;
                return true;
            }
            decoded = count ? guard_.Admit({bytes_.data(), *count}, decoded_) : std::nullopt;
        }
        decoded_length_ = decoded.value_or(0);
        return decoded.has_value();
    }

    // As many as `wanted`, fewer only at the end; nothing when they can't be read.
    std::optional<std::size_t> ReadBytes(std::size_t wanted) {
        std::size_t length = 0;
        while (length < wanted) {
            const int count = read_(source_, bytes_.data() + length, static_cast<int>(wanted - length));
            if (count < 0) return std::nullopt;
            if (count == 0) break;
            length += static_cast<std::size_t>(count);
        }
        return length;
    }

    int Refuse() {
        refused_ = true;
        return kRefused;
    }

    // Counted where libxml2 keeps them, so that every name that it reads counts, in whatever markup, and
    // only those.
    bool HoldsTooManyNames() const { return xmlDictSize(parser_.dict) > limits::kMaxXmlNames; }

    const xmlParserCtxt& parser_;
    xmlInputReadCallback read_;
    void* source_;
    XmlGuard guard_;
    std::array<char, kMaxReadBytes> bytes_;
    std::array<char, XmlGuard::MaxDecodedSize(kMaxReadBytes)> decoded_;
    std::size_t decoded_length_ = 0;
    std::size_t sent_ = 0;
    bool head_read_ = false;
    bool ended_ = false;
    bool refused_ = false;
};

// The bytes come through a callback so that libxml2 never sees a name that it could take for a URL.
xmlDoc* ReadDocument(xmlInputReadCallback read, void* source) {
    const QuietScope quiet;
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser{NoteIfNull(xmlNewParserCtxt()),
                                                                              xmlFreeParserCtxt};
    if (!parser) return nullptr;
    // About 50 KiB, too much for the stack of a thread that the host gave the library.
    const std::unique_ptr<GuardedInput> input{
        NoteIfNull(new (std::nothrow) GuardedInput{*parser, read, source})};
    if (!input) return nullptr;
    Restrict(*parser->sax);
    xmlDoc* document = xmlCtxtReadIO(parser.get(), GuardedInput::Read, nullptr, input.get(), nullptr, nullptr,
                                     kParseOptions);
    if (!input->IsRefused() && !quiet.RanOutOfMemory() && xmlDocGetRootElement(document)) return document;
    xmlFreeDoc(document);
    return nullptr;
}

std::string_view ViewOf(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

const xmlChar* XmlText(const KString& text) {
    if (!text.IsValid()) throw std::bad_alloc();
    return reinterpret_cast<const xmlChar*>(text.CStr());
}

std::string_view TextOf(const xmlNode* node) {
    return node && node->type == XML_TEXT_NODE ? ViewOf(node->content) : "";
}

XmlNode FindElement(xmlNode* node, std::string_view name) {
    while (node && (node->type != XML_ELEMENT_NODE || (!name.empty() && ViewOf(node->name) != name))) {
        node = node->next;
    }
    return XmlNode(node);
}

}  // namespace

std::string_view XmlNode::Name() const {
    return ViewOf(node_ ? node_->name : nullptr);
}

std::optional<std::string_view> XmlNode::Attribute(std::string_view name) const {
    for (const xmlAttr* attribute = node_ ? node_->properties : nullptr; attribute;
         attribute = attribute->next) {
        if (ViewOf(attribute->name) == name) return TextOf(attribute->children);
    }
    return std::nullopt;
}

std::string_view XmlNode::Text() const {
    return TextOf(node_ ? node_->children : nullptr);
}

// One walk through the descendants in document order, each text appended once where it lies: gathering each
// child's text apart and appending it to its parent's would copy the innermost text once for every level.
HookString XmlNode::Content() const {
    HookString content;
    const xmlNode* node = node_ ? node_->children : nullptr;
    while (node) {
        content += TextOf(node);
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (!node->next && node->parent != node_) {
            node = node->parent;
        }
        node = node->next;
    }
    return content;
}

XmlNode XmlNode::Child(std::string_view name) const {
    return FindElement(node_ ? node_->children : nullptr, name);
}

XmlNode XmlNode::NextSibling(std::string_view name) const {
    return FindElement(node_ ? node_->next : nullptr, name);
}

XmlNode XmlNode::Parent() const {
    return XmlNode(node_ && node_->parent && node_->parent->type == XML_ELEMENT_NODE ? node_->parent
                                                                                     : nullptr);
}

XmlNode XmlNode::AddChild(const KString& name, const KString& text) const {
    const QuietScope quiet;
    xmlNode* child = xmlNewTextChild(node_, nullptr, XmlText(name), text.IsEmpty() ? nullptr : XmlText(text));
    if (quiet.RanOutOfMemory()) throw std::bad_alloc();
    return XmlNode(child);
}

void XmlNode::SetAttribute(const KString& name, const KString& value) const {
    if (!node_) return;
    const QuietScope quiet;
    xmlSetProp(node_, XmlText(name), XmlText(value));
    if (quiet.RanOutOfMemory()) throw std::bad_alloc();
}

XmlDocument XmlDocument::Load(TextView path) {
    const platform::File file = platform::OpenFile(path, "rb");
    if (!file) return {};
    const auto read = [](void* source, char* buffer, int size) {
        return static_cast<int>(std::fread(buffer, 1, size, static_cast<std::FILE*>(source)));
    };
    return XmlDocument(ReadDocument(read, file.get()));
}

XmlDocument XmlDocument::Parse(std::string_view text) {
    const auto read = [](void* source, char* buffer, int size) {
        std::string_view& rest = *static_cast<std::string_view*>(source);
        const std::size_t count = rest.copy(buffer, size);
        rest.remove_prefix(count);
        return static_cast<int>(count);
    };
    return XmlDocument(ReadDocument(read, &text));
}

XmlDocument XmlDocument::Create(const KString& root_name) {
    const QuietScope quiet;
    XmlDocument created(xmlNewDoc(nullptr));
    xmlDoc* document = created.document_.get();
    if (document)
        xmlDocSetRootElement(document, xmlNewDocNode(document, nullptr, XmlText(root_name), nullptr));
    if (!created.Root() || quiet.RanOutOfMemory()) throw std::bad_alloc();
    return created;
}

XmlNode XmlDocument::Root() const {
    return XmlNode(xmlDocGetRootElement(document_.get()));
}

bool XmlDocument::Save(TextView path) const {
    if (!document_) return false;
    const QuietScope quiet;
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document_.get(), &bytes, &size, "utf-8", 1);
    const std::unique_ptr<void, xmlFreeFunc> text(bytes, xmlFree);
    if (!text || quiet.RanOutOfMemory()) return false;
    return platform::WriteWholeFile(path,
                                    {static_cast<const char*>(text.get()), static_cast<std::size_t>(size)});
}

void XmlDocument::Deleter::operator()(_xmlDoc* document) const {
    xmlFreeDoc(document);
}

}  // namespace zntkit
