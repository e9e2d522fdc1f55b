/*
 * Checks the XML parser, its canonical printer and the JSON parser on short texts held in the
 * code. The printer cases feed parseXml's document straight into canonicalXml and compare the
 * whole string, so indentation, quoting and escaping all count. The parsers answer broken text
 * with a null pointer and a filled error string, and callers have to test the pointer before using
 * it.
 */
#include "platform/assets/xml.h"

#include <gtest/gtest.h>

#include "platform/assets/json.h"

namespace {

struct CanonicalCase {
    const char* label;
    std::string input;
    std::string expected;
};

// Parameterized so that each case shows up as its own test, named by its label.
class CanonicalXmlTest : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalXmlTest, PrintsTheDocumentLikeTheOriginalRuntime) {
    std::string error;
    auto doc = assets::parseXml(GetParam().input, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(assets::canonicalXml(*doc), GetParam().expected);
}

// Declarations, comments and processing instructions vanish, attributes keep their order and get
// double quotes, and an element without content is closed in its own tag. Text is trimmed, so " 7
// " prints as "7", and stays on its element's line, while child elements go on lines of their own,
// two spaces deeper. A greater-than sign is escaped in text but left alone in attribute values.
// Labels become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalXmlTest,
    ::testing::Values(
        CanonicalCase{
            "declarationAndCommentsGo",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- made by hand -->\n<TextureAtlas "
            "imagePath='a.png'>\n  <SubTexture name='one' x='1' y=\"2\" width='3' height='4' "
            "frameX='-1'/>\n"
            "  <?pi data?>\n  <SubTexture name=\"two\" x=\"5\" y=\"6\" width=\"7\" "
            "height=\"8\"></SubTexture>\n"
            "</TextureAtlas>",
            "<TextureAtlas imagePath=\"a.png\">\n  <SubTexture name=\"one\" x=\"1\" y=\"2\" "
            "width=\"3\" "
            "height=\"4\" frameX=\"-1\"/>\n  <SubTexture name=\"two\" x=\"5\" y=\"6\" width=\"7\" "
            "height=\"8\"/>\n</TextureAtlas>"},
        CanonicalCase{
            "textOnOneLineAndNesting",
            "<Apps><Version> 7 </Version><App iosdevice=\"both\"><Name>Dragon &amp; Co</Name>"
            "<Id market=\"amazon\">B00</Id></App></Apps>",
            "<Apps>\n  <Version>7</Version>\n  <App iosdevice=\"both\">\n    <Name>Dragon &amp; "
            "Co</Name>\n"
            "    <Id market=\"amazon\">B00</Id>\n  </App>\n</Apps>"},
        CanonicalCase{"emptyRoot", "<TextureAtlas></TextureAtlas>", "<TextureAtlas/>"},
        CanonicalCase{"escapes", "<a t='say \"hi\" &lt;now&gt;'>x &lt; y &gt; z</a>",
                      "<a t=\"say &quot;hi&quot; &lt;now>\">x &lt; y &gt; z</a>"},
        CanonicalCase{"cdataIsText", "<a><![CDATA[1 < 2]]></a>", "<a>1 &lt; 2</a>"},
        CanonicalCase{"nonAscii", "<Page><PageText>Dr\xC3\xA4 chen</PageText></Page>",
                      "<Page>\n  <PageText>Dr\xC3\xA4 chen</PageText>\n</Page>"}),
    [](const auto& tested) { return std::string(tested.param.label); });

// Empty or blank input and bare text are refused as well, since they have no root element.
TEST(XmlTest, MalformedTextIsRefusedWithAReason) {
    for (const char* text : {"", "   ", "<a>", "<a></b>", "just text"}) {
        std::string error;
        EXPECT_EQ(assets::parseXml(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// A short file nested very deeply would make the canonical text (indented by depth)
// quadratic in size and the recursive walks overflow the stack: such documents are refused.
TEST(XmlTest, NestingBeyond256LevelsIsRefused) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "<a>";
        text += "x";
        for (int i = 0; i < levels; ++i) text += "</a>";
        return text;
    };
    std::string error;
    auto deepest = assets::parseXml(nested(256), &error);
    ASSERT_TRUE(deepest) << error;
    // The root is not indented and each level adds two spaces, so the 256th element stands behind
    // 255 * 2 = 510 of them.
    EXPECT_NE(assets::canonicalXml(*deepest).find("\n" + std::string(255 * 2, ' ') + "<a>x</a>\n"),
              std::string::npos);
    EXPECT_EQ(assets::parseXml(nested(257), &error), nullptr);
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
    // Far past the limit, the refusal itself must not recurse once per level.
    EXPECT_EQ(assets::parseXml(nested(100000), &error), nullptr);
}

// Missing text after a key must give null and a reason, like the XML parser.
TEST(JsonTest, ParsesObjectsAndRefusesBrokenText) {
    auto value =
        assets::parseJson(R"({"armature": [{"name": "Sablewing", "bone": []}], "frameRate": 24})");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["frameRate"], 24);
    EXPECT_EQ((*value)["armature"][0]["name"], "Sablewing");
    std::string error;
    EXPECT_EQ(assets::parseJson("{\"a\": ", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
