// The guard in front of libxml2 against libxml2 alone, on the same bytes. Whatever the guard hands on must
// keep within the limits, and what libxml2 reads by itself in one encoding that it decodes itself, within the
// limits, the guard must admit and decode to the same document.
#include "toolkit/core/xml_guard.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/input.h"
#include "fuzz/support/require.h"
#include "fuzz/support/target.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/xml.h"

namespace zntkit::fuzz {
namespace {

constexpr int kOptions =
    XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void IgnoreMessage(void*, const char*, ...) {}

// Odd, so that reads split units and characters.
constexpr std::size_t kReadBytes = 1021;

// What libxml2 alone made of a document.
struct Reading {
    bool well_formed = false;
    int most_attributes = 0;  // of one element, with its namespace declarations
    int most_in_scope = 0;    // namespace declarations, of an element and those that hold it
    int names = 0;            // in libxml2's dictionary
    int deepest = 0;
    bool declares = false;   // entities or attribute defaults, which the library refuses
    bool converted = false;  // by another library, at the end
    std::string declared;    // the name of the encoding, if any
    std::string tree;        // printed in UTF-8
};

Reading& ReadingOf(void* parser) {
    return *static_cast<Reading*>(static_cast<xmlParserCtxt*>(parser)->_private);
}

void Watch(xmlSAXHandler& sax) {
    sax.startElementNs = [](void* parser, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                            int namespaces, const xmlChar** declarations, int attributes, int defaulted,
                            const xmlChar** values) {
        Reading& reading = ReadingOf(parser);
        reading.most_attributes = std::max(reading.most_attributes, attributes + namespaces);
        // libxml2 stacks a prefix and a name for each declaration in scope.
        reading.most_in_scope =
            std::max(reading.most_in_scope, static_cast<xmlParserCtxt*>(parser)->nsNr / 2);
        reading.deepest = std::max(reading.deepest, static_cast<xmlParserCtxt*>(parser)->nodeNr + 1);
        xmlSAX2StartElementNs(parser, name, prefix, uri, namespaces, declarations, attributes, defaulted,
                              values);
    };
    sax.entityDecl = [](void* parser, const xmlChar* name, int type, const xmlChar* id, const xmlChar* system,
                        xmlChar* content) {
        ReadingOf(parser).declares = true;
        xmlSAX2EntityDecl(parser, name, type, id, system, content);
    };
    sax.unparsedEntityDecl = [](void* parser, const xmlChar* name, const xmlChar* id, const xmlChar* system,
                                const xmlChar* notation) {
        ReadingOf(parser).declares = true;
        xmlSAX2UnparsedEntityDecl(parser, name, id, system, notation);
    };
    sax.attributeDecl = [](void* parser, const xmlChar* element, const xmlChar* name, int type, int def,
                           const xmlChar* value, xmlEnumeration* choices) {
        ReadingOf(parser).declares = true;
        xmlSAX2AttributeDecl(parser, element, name, type, def, value, choices);
    };
    sax.endDocument = [](void* context) {
        const auto* parser = static_cast<xmlParserCtxt*>(context);
        const xmlCharEncodingHandler* encoder =
            parser->input && parser->input->buf ? parser->input->buf->encoder : nullptr;
        // libxml2's own decoders have a function; converters of other libraries have a handle instead.
        ReadingOf(context).converted = encoder && !encoder->input;
        xmlSAX2EndDocument(context);
    };
    sax.externalSubset = nullptr;
    sax.resolveEntity = nullptr;
}

Reading Read(std::string_view bytes, int options) {
    Reading reading;
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser{xmlNewParserCtxt(),
                                                                              xmlFreeParserCtxt};
    Require(parser != nullptr, "libxml2 makes a parser");
    Watch(*parser->sax);
    parser->_private = &reading;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document{
        xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                          options),
        xmlFreeDoc};
    reading.well_formed = document != nullptr;
    reading.names = xmlDictSize(parser->dict);
    if (document) {
        if (document->encoding) reading.declared = reinterpret_cast<const char*>(document->encoding);
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
        if (text) reading.tree.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        xmlFree(text);
    }
    return reading;
}

// What the guard hands libxml2, read by read, up to its refusal if any.
struct Guarded {
    bool admitted = false;
    std::string text;
};

Guarded Guard(std::string_view bytes) {
    Guarded guarded;
    XmlGuard guard;
    std::vector<char> decoded(XmlGuard::MaxDecodedSize(std::max(kReadBytes, XmlGuard::kHeadBytes)));
    std::optional<std::size_t> length = guard.AdmitHead(bytes.substr(0, XmlGuard::kHeadBytes), decoded);
    for (std::size_t at = XmlGuard::kHeadBytes; length; at += kReadBytes) {
        guarded.text.append(decoded.data(), *length);
        if (at >= bytes.size()) {
            guarded.admitted = true;
            break;
        }
        length = guard.Admit(bytes.substr(at, kReadBytes), decoded);
    }
    return guarded;
}

bool IsUtf16(xmlCharEncoding encoding) {
    return encoding == XML_CHAR_ENCODING_UTF16LE || encoding == XML_CHAR_ENCODING_UTF16BE;
}

// Whether libxml2 read the document in one encoding that it decodes itself, the one that the declaration, if
// any, names by libxml2's own reckoning. A byte order mark of UTF-8 allows only UTF-8, UTF-16 either order.
bool ReadInOneEncoding(std::string_view bytes, const Reading& reading) {
    if (reading.converted) return false;
    const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
    const xmlCharEncoding shown =
        xmlDetectCharEncoding(start, static_cast<int>(std::min<std::size_t>(bytes.size(), 4)));
    const std::string& name = reading.declared;
    if (name.empty())
        return shown == XML_CHAR_ENCODING_NONE || shown == XML_CHAR_ENCODING_UTF8 || IsUtf16(shown);
    if (ascii::EqualsNoCase(name, "UTF-16") || ascii::EqualsNoCase(name, "UTF16")) return IsUtf16(shown);
    const xmlCharEncoding declared = xmlParseCharEncoding(name.c_str());
    if (IsUtf16(shown)) return declared == shown;
    if (bytes.starts_with("\xEF\xBB\xBF")) return declared == XML_CHAR_ENCODING_UTF8;
    return (shown == XML_CHAR_ENCODING_NONE || shown == XML_CHAR_ENCODING_UTF8) &&
           (declared == XML_CHAR_ENCODING_UTF8 || declared == XML_CHAR_ENCODING_8859_1 ||
            declared == XML_CHAR_ENCODING_ASCII);
}

}  // namespace

const std::string_view kExtension = "xml";

void TestInput(std::string_view input) {
    // libxml2 prints the errors that belong to no parser, such as bytes that a decoder can't convert; the
    // library keeps it quiet, and so does libxml2's reading alone. The handler is this thread's.
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    const std::string bytes = SplitInput(input, kExtension).front().content;
    const Guarded guarded = Guard(bytes);
    const Reading behind_guard = Read(guarded.text, kOptions | XML_PARSE_IGNORE_ENC);
    Require(behind_guard.most_attributes <= limits::kMaxXmlAttributes,
            "no element of more attributes than the limit gets past the guard");
    Require(behind_guard.most_in_scope <= limits::kMaxXmlNamespacesInScope,
            "no element of more namespace declarations in scope than the limit gets past the guard");

    const Reading alone = Read(bytes, kOptions);
    if (!alone.well_formed || alone.declares || alone.most_attributes > limits::kMaxXmlAttributes ||
        alone.most_in_scope > limits::kMaxXmlNamespacesInScope || alone.deepest > limits::kMaxNestingDepth ||
        alone.names > limits::kMaxXmlNames) {
        return;
    }
    if (!ReadInOneEncoding(bytes, alone)) return;
    Require(guarded.admitted, "the guard admits what libxml2 reads by itself within the limits");
    Require(behind_guard.tree == alone.tree, "libxml2 reads the same document behind the guard as by itself");
    Require(static_cast<bool>(XmlDocument::Parse(bytes)),
            "the library opens what libxml2 reads within the limits");
}

}  // namespace zntkit::fuzz
