// XML attribute readings: integers and reals as TinyXML's typed queries, hex colours, texts, and a null element.
#include "framework/xml_attr.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace {

// Parses a short XML text and hands its root element to the attribute readers under test. The
// readers return whether a value was read and write the output only on success, so each test
// presets the output and checks that a failed read leaves it alone. The element belongs to the
// document, so a Parsed must outlive the pointer el() returns.
struct Parsed {
  TiXmlDocument doc;
  explicit Parsed(const char* xml) { doc.Parse(xml, nullptr, TIXML_ENCODING_LEGACY); }
  const TiXmlElement* el() { return doc.FirstChildElement(); }
};

TEST(XmlAttr, IntegerAndRealFollowTinyXmlTypedQueries) {
  Parsed p(R"(<e a="12" b="-7" c="12abc" d="abc" e="" f="3.75" g="1e2" h=" 5"/>)");
  // Reading stops at the first character that does not fit: "12abc" gives 12 and "3.75" gives 3.
  // With no leading number, as in "abc" or "", the read fails and the preset 99 stays.
  struct Case { const char* name; bool ok; int i; } ints[] = {
      {"a", true, 12}, {"b", true, -7}, {"c", true, 12}, {"d", false, 99},
      {"e", false, 99}, {"f", true, 3}, {"h", true, 5}, {"missing", false, 99}};
  for (const auto& c : ints) {
    int v = 99;
    EXPECT_EQ(xml::ReadInt(p.el(), c.name, &v), c.ok) << c.name;
    EXPECT_EQ(v, c.i) << c.name;
  }
  struct RCase { const char* name; bool ok; double r; } reals[] = {
      {"f", true, 3.75}, {"g", true, 100.0}, {"b", true, -7.0}, {"d", false, -1.0}, {"missing", false, -1.0}};
  for (const auto& c : reals) {
    double v = -1.0;
    EXPECT_EQ(xml::ReadReal(p.el(), c.name, &v), c.ok) << c.name;
    EXPECT_EQ(v, c.r) << c.name;
    float f = -1.0f;
    EXPECT_EQ(xml::ReadFloat(p.el(), c.name, &f), c.ok) << c.name;
    // Exact comparison works because 3.75, 100, -7 and -1 are all exact in a float.
    EXPECT_EQ(f, static_cast<float>(c.r)) << c.name;
  }
}

// The limit is on the value, not the number of digits: "000000FF00" has ten digits but fits in 32
// bits, while "1FFFFFFFF" needs 33 and is refused. Signs and spaces are refused too, unlike in the
// integer reader, which takes " 5".
TEST(XmlAttr, HexColourTakesBase16WithOptionalPrefixAndNothingElse) {
  struct Case { const char* text; bool ok; std::uint32_t value; } cases[] = {
      {"FF8000", true, 0xFF8000}, {"0x50DD70", true, 0x50DD70}, {"0X50dd70", true, 0x50DD70},
      {"ffffffff", true, 0xFFFFFFFF}, {"000000FF00", true, 0xFF00}, {"0", true, 0},
      {"", false, 7}, {"0x", false, 7}, {"12G4", false, 7}, {"-1", false, 7}, {" FF", false, 7},
      {"FF ", false, 7}, {"1FFFFFFFF", false, 7}};
  for (const auto& c : cases) {
    std::string xmlText = std::string("<e color=\"") + c.text + "\"/>";
    Parsed p(xmlText.c_str());
    std::uint32_t v = 7;
    EXPECT_EQ(xml::ReadHexColour(p.el(), "color", &v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  std::uint32_t v = 7;
  EXPECT_FALSE(xml::ParseHexColour(nullptr, &v));
  Parsed p("<e/>");
  EXPECT_FALSE(xml::ReadHexColour(p.el(), "color", &v));
  EXPECT_EQ(v, 7u);
}

// Callers can tell a missing attribute from an empty one: Text gives null for the first and "" for
// the second, and ReadText overwrites its string only for the second.
TEST(XmlAttr, TextIsNullWhenAbsentAndEmptyWhenEmpty) {
  Parsed p("<e name=\"caf\xe9\" empty=\"\"/>");
  ASSERT_NE(xml::Text(p.el(), "name"), nullptr);
  EXPECT_STREQ(xml::Text(p.el(), "name"), "caf\xe9");  // legacy bytes kept as they are
  EXPECT_STREQ(xml::Text(p.el(), "empty"), "");
  EXPECT_EQ(xml::Text(p.el(), "none"), nullptr);
  std::string s = "keep";
  EXPECT_FALSE(xml::ReadText(p.el(), "none", &s));
  EXPECT_EQ(s, "keep");
  EXPECT_TRUE(xml::ReadText(p.el(), "empty", &s));
  EXPECT_EQ(s, "");
}

// A null element behaves like a missing attribute, so a lookup that found no element can be passed
// straight on and the defaults survive.
TEST(XmlAttr, NullElementReadsAsAbsent) {
  int i = 3;
  double d = 3;
  std::uint32_t c = 3;
  EXPECT_FALSE(xml::ReadInt(nullptr, "a", &i));
  EXPECT_FALSE(xml::ReadReal(nullptr, "a", &d));
  EXPECT_FALSE(xml::ReadHexColour(nullptr, "a", &c));
  EXPECT_EQ(xml::Text(nullptr, "a"), nullptr);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(c, 3u);
}

}  // namespace
