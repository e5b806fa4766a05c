#include "toolkit/core/xml.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>

#include "tests/support/temp_folder.h"
#include "toolkit/core/limits.h"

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
