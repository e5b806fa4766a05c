#include "toolkit/core/xml.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>

#include "tests/support/temp_folder.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/xml_guard.h"

namespace zntkit {
namespace {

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
    const std::string content = document.Root().Content();
    EXPECT_EQ(content.size(), text.size() + 1);
    EXPECT_TRUE(content.starts_with(text) && content.ends_with("xy"));
}

std::string Utf16LittleEndian(std::string_view ascii) {
    std::string text;
    for (const char c : ascii) {
        text.append({c, '\0'});
    }
    return text;
}

// The names of other encodings would open a converter of another library, whose caches outlive the plug-in.
TEST(Xml, DecodesOnlyTheEncodingsThatLibxml2KnowsItself) {
    using namespace std::string_literals;
    const std::string accepted[] = {
        "<r>\xC3\xA9</r>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><r>\xC3\xA9</r>",
        "<?xml version='1.0' encoding=\"iso-8859-1\" standalone='yes'?><r>\xE9</r>",
        "<?xml version='1.0' encoding='us-ascii'?><r>e</r>",
        "<?xml-stylesheet href='encoding=\"nonsense\"'?><r>\xC3\xA9</r>",
        Utf16LittleEndian("<?xml version='1.0' encoding='UTF-16'?><r>x</r>"),
        "\xFF\xFE" + Utf16LittleEndian("<r>x</r>"),
    };
    for (const std::string& text : accepted) {
        EXPECT_TRUE(XmlDocument::Parse(text)) << text;
    }
    const std::string refused[] = {
        "<?xml version='1.0' encoding='nonsense'?><r/>",
        "<?xml version='1.0' encoding='windows-1252'?><r/>",
        "<?xml version=\"1.0\"encoding = \"nonsense\"?><r/>",
        "<?xml version='1.0'" + std::string(XmlGuard::kHeadBytes, ' ') + "encoding='nonsense'?><r/>",
        Utf16LittleEndian("<?xml version='1.0' encoding='nonsense'?><r/>"),
        "\0\0\0<\0\0\0r\0\0\0/\0\0\0>"s,
        "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95\x7E"s,
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(XmlDocument::Parse(text)) << text;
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
