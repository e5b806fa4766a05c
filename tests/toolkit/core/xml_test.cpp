#include "toolkit/core/xml.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/xml_guard.h"

namespace zntkit {
namespace {

using test::InIso8859_1;
using test::InUtf16;
using test::Order;

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < 2 * depth; ++i) {
        text += i < depth ? "<a>" : "</a>";
    }
    return text;
}

TEST(Xml, WalksElementsAttributesAndText) {
    const XmlDocument document = XmlDocument::Parse(
        "<!DOCTYPE r SYSTEM 'http://localhost/r.dtd'><r xmlns='urn:r' id='a&amp;b&#65;' none=''>"
        "<n>1 <!-- c -->2 <![CDATA[<3]]>&lt;</n> <m>a<i>b</i>c</m><n>4</n></r>");
    const XmlNode root = document.Root();
    EXPECT_EQ(root.Attribute("id"), "a&bA");
    EXPECT_EQ(root.Attribute("none"), "");
    EXPECT_EQ(root.Child("missing").Child().AttributeOr("id", "absent"), "absent");
    EXPECT_EQ(root.Child("m").Content(), "abc");
    EXPECT_EQ(root.Child().Parent(), root);
    EXPECT_FALSE(root.Parent());
    std::string texts;
    for (const XmlNode n : root.Children("n")) {
        texts.append(n.Text()).append("|");
    }
    EXPECT_EQ(texts, "1 2 <3<|4|");
}

TEST(Xml, SilentlyRefusesDangerousAndBrokenDocuments) {
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><r/>",
        "<!DOCTYPE r [<!ENTITY % e SYSTEM 'http://localhost/e'> %e;]><r/>",
        "<!DOCTYPE r [<!ATTLIST r a (x|y) 'x'>]><r/>",
        "<?xml version='1.0' encoding='Shift_JIS'?><r>\x81\x20\xFF</r>",
        "<r><a></r>",
        "",
        Nested(limits::kMaxNestingDepth + 1),
        Nested(100'000),
    };
    const xmlGenericErrorFunc handler = xmlGenericError;
    testing::internal::CaptureStderr();
    for (const std::string& text : documents) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << text.substr(0, 60);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(xmlGenericError, handler);
    EXPECT_EQ(xmlStructuredError, nullptr);
    EXPECT_TRUE(XmlDocument::Parse(Nested(limits::kMaxNestingDepth)));
}

// Each "%" of the attribute becomes its number.
std::string Element(int attributes, std::string_view attribute = " a%=\"1\"") {
    std::string text = "<r";
    for (int i = 0; i < attributes; ++i) {
        for (const char c : attribute) {
            text += c == '%' ? std::to_string(i) : std::string(1, c);
        }
    }
    return text + "/>";
}

// libxml2 takes time quadratic in the attributes of an element before any hook sees them: this one element
// took seconds.
TEST(Xml, RefusesElementsWithMoreAttributesThanTheLimit) {
    constexpr int kLimit = limits::kMaxXmlAttributes;
    EXPECT_TRUE(XmlDocument::Parse(Element(kLimit)));
    EXPECT_TRUE(XmlDocument::Parse(Element(kLimit / 2, " xmlns:p%='urn:p' p%:a='1'")));
    // What looks like markup in values, comments, character data and declarations is not.
    EXPECT_TRUE(XmlDocument::Parse("<!DOCTYPE r [<!ELEMENT r ANY><!-- ' -->]><r><!-- <a b='1'> ' -->" +
                                   Element(kLimit, " a%=\"='>\"") + "<![CDATA[ = ' ]]></r>"));

    const std::string refused[] = {
        Element(kLimit + 1),
        Element(kLimit / 2 + 1, " xmlns:p%='urn:p' p%:a='1'"),
        Element(50'000),
        "<!DOCTYPE r [<!-- ' -->]>" + Element(kLimit + 1),
        "<r><!-- '\" --><![CDATA[ ' ]]><?p ' ?>" + Element(kLimit + 1) + "</r>",
        // After the first fatal error libxml2 would read on, but refuse the document in the end.
        "<r a='<'>" + Element(kLimit + 1) + "</r>",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << text.substr(0, 60);
    }
}

// Each "%" of the attribute becomes its number, each "#" `tag`.
std::string Attributes(int count, std::string_view attribute, int tag = 0) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        for (const char c : attribute) {
            if (c == '%') {
                text += std::to_string(i);
            } else if (c == '#') {
                text += std::to_string(tag);
            } else {
                text += c;
            }
        }
    }
    return text;
}

// `levels` elements, one inside the other, each declaring prefixes of its own, around `elements` elements of
// 255 attributes in the outermost element's first namespace, which libxml2 finds behind all the others.
std::string NamespacesInScope(int levels, int declarations, int elements) {
    std::string text;
    for (int level = 0; level < levels; ++level) {
        text += "<e" + Attributes(declarations, " xmlns:l#p%='urn:p'", level) + ">";
    }
    for (int i = 0; i < elements; ++i) {
        text += "<r" + Attributes(limits::kMaxXmlAttributes - 1, " l0p0:a%='1'") + "/>";
    }
    for (int level = 0; level < levels; ++level) {
        text += "</e>";
    }
    return text;
}

// libxml2 searches every declaration in scope for the prefix of each prefixed name: 249 levels of 256
// declarations around 100 elements of prefixed attributes took seconds, around 1,000 a minute.
TEST(Xml, RefusesMoreNamespaceDeclarationsInScopeThanTheLimit) {
    constexpr int kLimit = limits::kMaxXmlNamespacesInScope;
    const std::string full = "<e xmlns='urn:e'" + Attributes(kLimit - 1, " xmlns:p% = 'urn:p'") + ">";
    const std::string accepted[] = {
        NamespacesInScope(1, kLimit, 1000),
        // Those of an element leave scope with it, an empty one's at once.
        "<r xmlns='urn:r'>" + Element(kLimit - 1, " xmlns:p%='urn:p'") + "<e" +
            Attributes(kLimit - 1, " xmlns:p%='urn:p'") + "></e>" + Element(kLimit - 1, " xmlns:q%='urn:q'") +
            "</r>",
        full + "<f/></e>",
        // Names that only begin like a declaration's, and declarations inside values, declare nothing.
        full + Element(kLimit, " xmlnsx%='1'") + Element(kLimit / 2, " p0:xmlns%='1' a%=\"xmlns:p='u'\"") +
            "</e>",
    };
    for (const std::string& text : accepted) {
        EXPECT_TRUE(XmlDocument::Parse(text)) << text.substr(0, 60);
    }
    const std::string refused[] = {
        NamespacesInScope(249, 256, 100),
        NamespacesInScope(249, 256, 1000),
        full + "<f xmlns:q='urn:q'/></e>",
        full + "<f><g xmlns='urn:g'/></f></e>",
        "<r xmlns:a='urn:a'>" + Element(kLimit, " xmlns:p%='urn:p'") + "</r>",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << text.substr(0, 60);
    }
}

// What libxml2 makes of one attribute by itself: a namespace declaration, an attribute, or nothing.
enum class Kept { kDeclaration, kAttribute, kNothing };

std::optional<Kept> KeptByLibxml2(const std::string& element) {
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document{
        xmlReadMemory(element.data(), static_cast<int>(element.size()), nullptr, nullptr,
                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc};
    const xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root) return std::nullopt;
    if (root->nsDef) return Kept::kDeclaration;
    return root->properties ? Kept::kAttribute : Kept::kNothing;
}

// libxml2 binds a prefix only where it begins as a name does, and passes over a declaration of a reserved
// prefix, of a reserved namespace or of a prefix bound to nothing, which it counts neither as a declaration
// nor as an attribute. So does the guard, at the limits of declarations in scope and of attributes.
TEST(Xml, CountsNamespaceDeclarationsAndAttributesAsLibxml2Keeps) {
    constexpr int kLimit = limits::kMaxXmlNamespacesInScope;
    static_assert(kLimit == limits::kMaxXmlAttributes);
    EXPECT_TRUE(XmlDocument::Parse("<e" + Attributes(127, " xmlns:p%='urn:p'") + " xmlns:1='urn:1'><f" +
                                   Attributes(129, " xmlns:q%='urn:q'") + "/></e>"));

    // With a document type from outside, which libxml2 doesn't read, an undeclared entity stands for nothing.
    const std::string type = "<!DOCTYPE e SYSTEM 'e.dtd'>";
    const struct {
        std::string attribute;
        Kept kept;
    } cases[] = {
        {"xmlns:p='urn:p'", Kept::kDeclaration},
        {"xmlns:_='u'", Kept::kDeclaration},
        {"xmlns:p:q='u'", Kept::kDeclaration},
        {"xmlns:\xC3\xA9='u'", Kept::kDeclaration},
        {"xmlns:\xF0\x90\x80\x80='u'", Kept::kDeclaration},
        {"xmlns:xmlx='u'", Kept::kDeclaration},
        {"xmlns:xml:a='u'", Kept::kDeclaration},
        {"xmlns:p=' '", Kept::kDeclaration},
        {"xmlns:p='&amp;'", Kept::kDeclaration},
        {"xmlns:p='http://www.w3.org/2000/xmlns'", Kept::kDeclaration},
        {"xmlns='urn:d'", Kept::kDeclaration},
        {"xmlns=''", Kept::kDeclaration},
        {"xmlns:1='urn:1'", Kept::kAttribute},
        {"xmlns:='u'", Kept::kAttribute},
        {"xmlns:-a='u'", Kept::kAttribute},
        {"xmlns:\xC2\xB7='u'", Kept::kAttribute},
        {"xmlns:\xE2\x80\xBF='u'", Kept::kAttribute},
        {"xmlns:xml='http://www.w3.org/XML/1998/namespace'", Kept::kNothing},
        {"xmlns:xml='urn:x'", Kept::kNothing},
        {"xmlns:xmlns='urn:x'", Kept::kNothing},
        {"xmlns:p=''", Kept::kNothing},
        {"xmlns:p='&u;'", Kept::kNothing},
        {"xmlns:p='http://www.w3.org/XML/1998/namespace'", Kept::kNothing},
        {"xmlns:p=\"http://www.w3.org/2000/xmlns/\"", Kept::kNothing},
        {"xmlns:p='&#104;ttp://www.w3.org/2000/xmlns&#x002F;'", Kept::kNothing},
        {"xmlns:p='&u;http://www.w3.org/2000/xmlns/&v;'", Kept::kNothing},
        {"xmlns='http://www.w3.org/XML/1998/namespace'", Kept::kNothing},
        {"xmlns='http://www.w3.org/2000/xmlns/'", Kept::kNothing},
    };
    for (const auto& [attribute, kept] : cases) {
        EXPECT_EQ(KeptByLibxml2(type + "<e " + attribute + "/>"), kept) << attribute;
        const std::string in_scope =
            type + "<e" + Attributes(kLimit, " xmlns:p%='urn:p'") + "><f " + attribute + "/></e>";
        EXPECT_EQ(static_cast<bool>(XmlDocument::Parse(in_scope)), kept != Kept::kDeclaration) << attribute;
        const std::string attributes = type + "<e" + Attributes(kLimit, " a%='1'") + " " + attribute + "/>";
        EXPECT_EQ(static_cast<bool>(XmlDocument::Parse(attributes)), kept == Kept::kNothing) << attribute;
    }
}

// libxml2 keeps every name in a dictionary whose table stops growing, so that each new name walked a longer
// chain: 400,000 distinct element names took six seconds, where one name 800,000 times took a third of one.
TEST(Xml, RefusesMoreDistinctNamesThanTheLimit) {
    constexpr int kMany = 300'000;
    const struct {
        std::string_view kind;
        std::string text;
    } refused[] = {
        {"element names", "<r>" + Attributes(kMany, "<e%/>") + "</r>"},
        {"attribute names", "<r>" + Attributes(kMany, "<e a%=''/>") + "</r>"},
        {"namespace names", "<r>" + Attributes(kMany, "<e xmlns='urn:%'/>") + "</r>"},
        {"prefixes", "<r>" + Attributes(kMany, "<e xmlns:p%='urn:p'/>") + "</r>"},
        {"element declarations", "<!DOCTYPE r [" + Attributes(kMany, "<!ELEMENT e% ANY>") + "]><r/>"},
        {"instruction targets", "<r>" + Attributes(kMany, "<?p% ?>") + "</r>"},
        // Past the limit only at the very end, after libxml2's last read.
        {"just past the limit", "<r>" + Attributes(limits::kMaxXmlNames, "<e%/>") + "</r>"},
    };
    for (const auto& [kind, text] : refused) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << kind;
    }
    // The dictionary starts with a few names of libxml2's own.
    const std::string accepted[] = {
        "<r>" + Attributes(kMany, "<e xmlns:p='urn:p' p:a=''/>") + "</r>",
        "<r>" + Attributes(limits::kMaxXmlNames - 16, "<e%/>") + "</r>",
    };
    for (const std::string& text : accepted) {
        EXPECT_TRUE(XmlDocument::Parse(text)) << text.substr(0, 60);
    }
}

// Each level once copied all the text inside it: 64 MiB in 250 levels took seconds, against a quarter of
// one unnested.
TEST(Xml, ContentGathersTheTextOfAllLevelsOnceInDocumentOrder) {
    const XmlDocument mixed = XmlDocument::Parse(
        "<r>1<a>2<b>3<c>4</c></b>5&amp;</a><d/>6<e><f><![CDATA[7]]></f></e><!-- x --><g>8<h/></g></r>");
    EXPECT_EQ(mixed.Root().Content(), "12345&678");
    EXPECT_EQ(mixed.Root().Child("a").Content(), "2345&");
    EXPECT_EQ(mixed.Root().Child("d").Content(), "");

    constexpr int kLevels = 250;
    const std::string text(64 << 20, 'x');
    std::string nested = "<author>";
    for (int i = 0; i < kLevels; ++i) {
        nested += "<a>";
    }
    nested += text;
    for (int i = 0; i < kLevels; ++i) {
        nested += "</a>";
    }
    const XmlDocument document = XmlDocument::Parse(nested + "y</author>");
    ASSERT_TRUE(document);
    const HookString content = document.Root().Content();
    EXPECT_EQ(content.size(), text.size() + 1);
    EXPECT_TRUE(content.starts_with(text) && content.ends_with("xy"));
}

// libxml2 would open a converter of another library for any other, whose caches outlive the plug-in.
TEST(Xml, DecodesOnlyUtf8Utf16Iso8859_1AndAscii) {
    using namespace std::string_literals;
    const std::string accepted[] = {
        "<r>\xC3\xA9</r>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><r>\xC3\xA9</r>",
        "<?xml version='1.0' encoding=\"iso-8859-1\" standalone='yes'?><r>\xE9</r>",
        "<?xml version='1.0' encoding='us-ascii'?><r>e</r>",
        "<?xml-stylesheet href='encoding=\"nonsense\"'?><r>\xC3\xA9</r>",
        InUtf16("<?xml version='1.0' encoding='UTF-16'?><r>x</r>"),
        "\xFF\xFE" + InUtf16("<r>x</r>"),
    };
    for (const std::string& text : accepted) {
        EXPECT_TRUE(XmlDocument::Parse(text)) << text;
    }
    const std::string refused[] = {
        "<?xml version='1.0' encoding='nonsense'?><r/>",
        "<?xml version='1.0' encoding='windows-1252'?><r/>",
        // A registered name that no declaration can hold.
        "<?xml version='1.0' encoding='ISO_8859-1:1987'?><r/>",
        "<?xml version=\"1.0\"encoding = \"nonsense\"?><r/>",
        "<?xml version='1.0'" + std::string(XmlGuard::kHeadBytes, ' ') + "encoding='nonsense'?><r/>",
        InUtf16("<?xml version='1.0' encoding='nonsense'?><r/>"),
        "\0\0\0<\0\0\0r\0\0\0/\0\0\0>"s,
        "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95\x7E"s,
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << text;
    }
}

std::string Declaration(std::string_view encoding) {
    return "<?xml version='1.0' encoding='" + std::string(encoding) + "'?>";
}

struct NonAscii {
    std::string_view acute = "\xC3\xA9";
    std::string_view euro = "\xE2\x82\xAC";
    std::string_view clef = "\xF0\x9D\x84\x9E";
};

// Characters of each length in UTF-8 and UTF-16, in text long enough to be read in many pieces. Those that
// aren't ASCII may be given by reference.
std::string Body(const NonAscii& characters = {}) {
    const auto& [acute, euro, clef] = characters;
    std::string text;
    for (int i = 0; i < 10'000; ++i)
        text.append("a").append(acute).append(euro).append(clef);
    return "<r v='" + std::string(acute) + std::string(clef) + "'>x" + text + "</r>";
}

struct Encoded {
    std::string_view name;
    std::string bytes;
    std::string utf8 = {};  // what they decode to
};

// The same document in every encoding that is read, with and without a byte order mark and a declaration;
// those that can't hold every character give it by reference.
std::vector<Encoded> EveryEncoding() {
    const std::string body = Body();
    const std::string by_reference = Body({.euro = "&#x20AC;", .clef = "&#x1D11E;"});
    const std::string ascii_body = Body({"&#xE9;", "&#x20AC;", "&#x1D11E;"});
    const std::string utf8_mark = "\xEF\xBB\xBF";
    const std::string little_endian_mark = "\xFF\xFE";
    const std::string big_endian_mark = "\xFE\xFF";
    const std::string utf16 = Declaration("UTF-16") + body;
    const std::string utf16_le = Declaration("utf-16le") + body;
    const std::string utf16_be = Declaration("UTF-16BE") + body;
    const std::string unordered = Declaration("utf16") + body;
    const std::string iso8859_1 = Declaration("ISO-8859-1") + by_reference;
    const std::string standalone =
        "<?xml version='1.0' encoding='iso-8859-1' standalone='no' ?>" + by_reference;
    using enum Order;
    return {
        {"UTF-8", body, body},
        {"UTF-8 with a mark", utf8_mark + body, utf8_mark + body},
        {"UTF-8 declared", Declaration("UTF-8") + body, Declaration("UTF-8") + body},
        {"UTF-8 declared as UTF8, with a mark", utf8_mark + Declaration("utf8") + body,
         utf8_mark + Declaration("utf8") + body},
        {"UTF-16LE with a mark", little_endian_mark + InUtf16(body), body},
        {"UTF-16LE declared", InUtf16(utf16), utf16},
        {"UTF-16LE declared in order, with a mark", little_endian_mark + InUtf16(utf16_le), utf16_le},
        {"UTF-16BE with a mark", big_endian_mark + InUtf16(body, kBigEndian), body},
        {"UTF-16BE declared", InUtf16(unordered, kBigEndian), unordered},
        {"UTF-16BE declared in order, with a mark", big_endian_mark + InUtf16(utf16_be, kBigEndian),
         utf16_be},
        {"ISO-8859-1", InIso8859_1(iso8859_1), iso8859_1},
        {"ISO-8859-1, standalone", InIso8859_1(standalone), standalone},
        {"ASCII", Declaration("ASCII") + ascii_body, Declaration("ASCII") + ascii_body},
        {"US-ASCII", Declaration("US-ASCII") + ascii_body, Declaration("US-ASCII") + ascii_body},
    };
}

std::string InAscii(std::string_view declared) {
    return Declaration(declared) + Body({"&#xE9;", "&#x20AC;", "&#x1D11E;"});
}

std::string InLatin1(std::string_view declared) {
    return InIso8859_1(Declaration(declared) + Body({.euro = "&#x20AC;", .clef = "&#x1D11E;"}));
}

std::string InUtf8(std::string_view declared) {
    return Declaration(declared) + Body();
}

std::string InUtf16LittleEndian(std::string_view declared) {
    return InUtf16(Declaration(declared) + Body());
}

std::string InUtf16BigEndian(std::string_view declared) {
    return "\xFE\xFF" + InUtf16(Declaration(declared) + Body(), Order::kBigEndian);
}

// Each registered name of an encoding that is read, and the others that documents write, in any case.
TEST(Xml, ReadsTheSameCharactersUnderEveryNameOfAnEncoding) {
    const XmlDocument expected = XmlDocument::Parse(Body());
    ASSERT_TRUE(expected);
    const struct {
        std::string (*encode)(std::string_view declared);
        std::vector<std::string_view> names;
    } encodings[] = {
        {InLatin1,
         {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "iso-ir-100", "ISO-Latin-1", "latin1", "l1", "IBM819",
          "CP819", "csISOLatin1"}},
        {InAscii,
         {"US-ASCII", "ASCII", "ANSI_X3.4-1968", "ANSI_X3.4-1986", "iso-ir-6", "ISO646-US", "us", "IBM367",
          "cp367", "csASCII"}},
        {InUtf8, {"UTF-8", "UTF8", "csUTF8"}},
        {InUtf16LittleEndian, {"UTF-16", "UTF16", "csUTF16", "UTF-16LE", "csUTF16LE"}},
        {InUtf16BigEndian, {"UTF-16", "csUTF16", "UTF-16BE", "csUTF16BE"}},
    };
    for (const auto& [encode, names] : encodings) {
        for (const std::string_view name : names) {
            std::string upper(name), lower(name);
            std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
            std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const std::string_view declared : {name, std::string_view(upper), std::string_view(lower)}) {
                const XmlDocument document = XmlDocument::Parse(encode(declared));
                EXPECT_EQ(document.Root().Attribute("v"), expected.Root().Attribute("v")) << declared;
                EXPECT_TRUE(document.Root().Text() == expected.Root().Text()) << declared;
            }
        }
    }
}

TEST(Xml, ReadsTheSameCharactersInEveryEncodingThatItAdmits) {
    const XmlDocument expected = XmlDocument::Parse(Body());
    ASSERT_TRUE(expected);
    for (const auto& [name, bytes, utf8] : EveryEncoding()) {
        const XmlDocument document = XmlDocument::Parse(bytes);
        EXPECT_EQ(document.Root().Attribute("v"), expected.Root().Attribute("v")) << name;
        EXPECT_TRUE(document.Root().Text() == expected.Root().Text()) << name;
    }
}

// libxml2 is handed UTF-8, whatever the declaration says, and the same UTF-8 however the reads cut the bytes.
TEST(XmlGuard, DecodesTheSameHoweverTheBytesArrive) {
    for (const auto& [name, bytes, utf8] : EveryEncoding()) {
        std::vector<char> text(XmlGuard::MaxDecodedSize(bytes.size()));
        XmlGuard whole;
        const std::optional<std::size_t> length = whole.AdmitHead(bytes, text);
        ASSERT_TRUE(length) << name;
        EXPECT_TRUE(std::string_view(text.data(), *length) == utf8) << name;

        XmlGuard piecemeal;
        std::string decoded;
        const auto append = [&](std::optional<std::size_t> count) {
            ASSERT_TRUE(count) << name;
            decoded.append(text.data(), *count);
        };
        const std::string_view head = std::string_view(bytes).substr(0, XmlGuard::kHeadBytes);
        append(piecemeal.AdmitHead(head, text));
        for (std::size_t i = head.size(); i < bytes.size(); ++i)
            append(piecemeal.Admit(bytes.substr(i, 1), text));
        EXPECT_TRUE(decoded == utf8) << name;
    }
}

// libxml2 ends a document at U+0000, at a unit that its decoder can't decode, and within a character, and
// reads nothing after; the guard ends it there too. Before the root element closes that leaves it unclosed.
TEST(XmlGuard, EndsTheDocumentWhereLibxml2Does) {
    using namespace std::string_literals;
    const std::string unread = "<a b='<'>" + Element(limits::kMaxXmlAttributes + 1);
    const std::string utf16 = "\xFF\xFE" + InUtf16("<r>x</r>");
    const std::string ascii = Declaration("ASCII") + "<r>x</r>";
    const std::string ends[] = {
        utf16 + "<",
        utf16 + "\x3D",
        utf16 + "\x3D\xD8",
        utf16 + "\x3D\xD8\x1E",
        utf16 + InUtf16("\0"s + unread),
        utf16 + "\x3D\xD8" + InUtf16(unread),
        "<r>x</r>\0"s + unread,
        ascii + "\xC3\xA9" + unread,
        InIso8859_1(Declaration("ISO-8859-1") + "<r>x</r>") + "\0"s + unread,
    };
    for (const std::string& bytes : ends) {
        EXPECT_EQ(XmlDocument::Parse(bytes).Root().Text(), "x") << bytes;
    }
    const std::string unclosed[] = {
        "\xFF\xFE" + InUtf16("<r>") + "\x3D\xD8" + InUtf16("</r>"),
        Declaration("ASCII") + "<r>\xC3\xA9</r>",
    };
    for (const std::string& bytes : unclosed) {
        EXPECT_FALSE(XmlDocument::Parse(bytes)) << bytes;
    }
}

TEST(XmlGuard, RefusesWhatLibxml2WouldFindNoCharacterOrTheMarkOfAnotherEncoding) {
    const std::string documents[] = {
        "\xFF\xFE" + InUtf16("<r>") + "\x1E\xDD" + InUtf16("</r>"),
        "\xFF\xFE" + InUtf16("\xEF\xBB\xBF<r/>"),
        "\xFF\xFE" + InUtf16(std::string("<\0\0\0r/>", 8)),
        "\xFE\xFF" + InUtf16(std::string("\0<\0\0r/>", 8), Order::kBigEndian),
    };
    for (const std::string& bytes : documents) {
        XmlGuard guard;
        std::vector<char> text(XmlGuard::MaxDecodedSize(bytes.size()));
        EXPECT_FALSE(guard.AdmitHead(bytes, text)) << bytes;
        EXPECT_FALSE(XmlDocument::Parse(bytes)) << bytes;
    }
}

// libxml2 switches to the encoding that the declaration names after its first characters, and to a converter
// for one that it sees behind a quote that never closes; the guard, which reads the bytes in one encoding,
// refuses what it can't read as libxml2 would. A refusal is one even where libxml2 stops as if at the end.
TEST(Xml, RefusesQuicklyWhatItWouldReadOtherwiseThanLibxml2) {
    const std::string bomb = Element(50'000);
    using enum Order;
    const auto in_utf8 = [](std::string_view text) { return std::string(text); };
    const auto in_utf16_le = [](std::string_view text) { return InUtf16(text); };
    const auto in_utf16_be = [](std::string_view text) { return InUtf16(text, kBigEndian); };
    const struct {
        std::string_view name;
        std::string_view mark;
        std::string (*head)(std::string_view);
        std::string_view declared;
        std::string (*rest)(std::string_view);
    } switches[] = {
        {"UTF-16LE switching to ISO-8859-1", "", in_utf16_le, "ISO-8859-1", in_utf8},
        {"UTF-16LE switching to ISO-8859-1, with a mark", "\xFF\xFE", in_utf16_le, "ISO-8859-1", in_utf8},
        {"UTF-16LE switching to UTF-16BE", "", in_utf16_le, "UTF-16BE", in_utf16_be},
        {"UTF-16LE switching to UTF-8", "\xFF\xFE", in_utf16_le, "UTF-8", in_utf8},
        {"UTF-16LE switching to ASCII", "", in_utf16_le, "US-ASCII", in_utf8},
        {"UTF-16BE switching to UTF-16LE", "", in_utf16_be, "UTF-16LE", in_utf16_le},
        {"UTF-16BE switching to ISO-8859-1", "\xFE\xFF", in_utf16_be, "ISO-8859-1", in_utf8},
        {"UTF-8 declaring UTF-16", "", in_utf8, "UTF-16", in_utf8},
        {"UTF-8 switching to UTF-16LE", "", in_utf8, "UTF-16LE", in_utf16_le},
        {"UTF-8 switching to UTF-16BE", "", in_utf8, "utf-16be", in_utf16_be},
        {"UTF-8 with a mark switching to ISO-8859-1", "\xEF\xBB\xBF", in_utf8, "ISO-8859-1", in_utf8},
    };
    std::vector<Encoded> refused;
    // libxml2 switches a few characters after the declaration; one of these heads ends just there.
    for (const auto& [name, mark, head, declared, rest] : switches) {
        const std::string encoded_bomb = rest(bomb);
        for (int spaces = 0; spaces < 8; ++spaces) {
            const std::string declaration = Declaration(declared) + std::string(spaces, ' ');
            refused.push_back({name, std::string(mark) + head(declaration) + encoded_bomb});
        }
    }
    refused.insert(
        refused.end(),
        {
            {"hidden", "<?xml version=' encoding=\"nonsense\"?>" + bomb},
            {"hidden, its quote closed later", "<?xml version=' encoding=\"nonsense\"?><r/><!-- '?> -->"},
            {"hidden in double quotes", "<?xml version=\" encoding='nonsense'?><r/><!-- \"?> -->"},
            {"hidden, spaced", "<?xml version = '\tencoding = \"nonsense\" ?><r/>"},
            {"hidden behind mixed quotes", "<?xml version='1.0\" encoding=\"nonsense\"?><r/>"},
            {"hidden in UTF-16LE", InUtf16("<?xml version=' encoding=\"nonsense\"?><r/>")},
            {"hidden in UTF-16BE",
             "\xFE\xFF" + InUtf16("<?xml version=\" encoding='nonsense'?><r/>", kBigEndian)},
            {"name closed by the other quote", "<?xml version='1.0' encoding='UTF-8\"?><r/>"},
            {"name never closed", "<?xml version='1.0' encoding=\"UTF-8?><r/>"},
            {"name unquoted", "<?xml version='1.0' encoding=UTF-8?><r/>"},
            {"name twice", "<?xml version='1.0' encoding='UTF-8' encoding='nonsense'?><r/>"},
            {"name after standalone", "<?xml version='1.0' standalone='yes' encoding='nonsense'?><r/>"},
            {"name without a version", "<?xml encoding='nonsense'?><r/>"},
            {"declaration not closed", "<?xml version='1.0' encoding='UTF-8'><r/>"},
        });
    // The element of one attribute too many at several places, across the pieces that libxml2 reads.
    for (const std::size_t padding : {0, 1, 1000, 8190, 16'380, 40'000}) {
        const std::string text =
            "<r>" + std::string(padding, 'x') + Element(limits::kMaxXmlAttributes + 1) + "</r>";
        refused.push_back({"UTF-16LE", "\xFF\xFE" + InUtf16(text)});
        refused.push_back({"UTF-16LE without a mark", InUtf16("<?xml version='1.0'?>" + text)});
        refused.push_back({"UTF-16BE", "\xFE\xFF" + InUtf16(text, kBigEndian)});
    }
    refused.push_back({"UTF-16LE, alone", "\xFF\xFE" + InUtf16(Element(limits::kMaxXmlAttributes + 1))});
    for (const auto& [name, bytes, utf8] : refused) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(XmlDocument::Parse(bytes)) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << name;
    }
    // The same elements within the limit.
    for (const Order order : {kLittleEndian, kBigEndian}) {
        const std::string text =
            "<r>" + std::string(16'380, 'x') + Element(limits::kMaxXmlAttributes) + "</r>";
        EXPECT_TRUE(XmlDocument::Parse(InUtf16(Declaration("UTF-16") + text, order)));
    }
}

TEST(Xml, LoadsHugeTextFromAPathButNotFromAUrl) {
    const test::TempFolder folder;
    const std::string path = folder.Write("big.xml", "<r>" + std::string(12 << 20, '1') + "</r>");
    EXPECT_EQ(XmlDocument::Load(path).Root().Text().size(), 12u << 20);
    EXPECT_FALSE(XmlDocument::Load("file://" + path));
}

TEST(Xml, SavedDocumentLoadsBack) {
    const test::TempFolder folder;
    const XmlDocument document = XmlDocument::Create("r");
    document.Root().AddChild("c", "a<&\xC3\xA9").SetAttribute("v", "\"&amp;");
    ASSERT_TRUE(document.Save(folder.Path("out.xml")));
    const XmlDocument loaded = XmlDocument::Load(folder.Path("out.xml"));
    EXPECT_EQ(loaded.Root().Child("c").Text(), "a<&\xC3\xA9");
    EXPECT_EQ(loaded.Root().Child("c").Attribute("v"), "\"&amp;");
}

}  // namespace
}  // namespace zntkit
