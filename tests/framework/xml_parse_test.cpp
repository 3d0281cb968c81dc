// The depth check in front of TinyXML: how deep a text nests, and a document
// too deep for TinyXML's recursive reader refused as a parse error instead of
// overflowing the stack.
#include "framework/xml_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(XmlParse, NestingDepthAsTinyXmlWouldReachIt) {
  struct Case {
    std::string text;
    int depth;
  };
  const Case cases[] = {
      {"", 0},
      {"plain text", 0},
      {"<a/>", 0},
      {"<a></a><b><c/></b>", 1},
      {"<a><b><c>x</c></b></a>", 3},
      {"<?xml version=\"1.0\"?><!-- <a><a><a> --><a/>", 0},
      {"<a><![CDATA[<b><b><b>]]></a>", 1},
      {"<a x=\"<b><b>\" y='>'><c/></a>", 1},
      {"<a x = \"/\">", 1},            // a quoted '/' does not close the tag
      {"<a x=y\"><b><c>", 3},          // a stray quote opens no value
      {"<a><b", 2},                     // cut short inside a tag
      {"<!DOCTYPE x [<!ELEMENT y>]><a>", 1},
      {"</a></a><a>", 1},               // closings never go below zero
      {Repeat("<a>", 300), 257},        // counting stops past the limit
  };
  for (const Case& c : cases) EXPECT_EQ(XmlNestingDepth(c.text.c_str(), kMaxXmlDepth), c.depth) << c.text.substr(0, 60);
  EXPECT_EQ(XmlNestingDepth(nullptr, kMaxXmlDepth), 0);
}

TEST(XmlParse, TooDeepIsAParseErrorAndNothingElseChanges) {
  for (const std::string& deep : {Repeat("<a>", 200000), Repeat("<a b=\"1\">", 300) + Repeat("</a>", 300),
                                   "<ok/>" + Repeat("<a><!-- x -->", 100000)}) {
    TiXmlDocument doc;
    ParseXml(&doc, deep.c_str(), TIXML_ENCODING_LEGACY);
    EXPECT_TRUE(doc.Error());
    EXPECT_EQ(doc.FirstChild(), nullptr);
  }
  // At the limit TinyXML reads the document as always.
  const std::string fits = Repeat("<a>", kMaxXmlDepth) + Repeat("</a>", kMaxXmlDepth);
  TiXmlDocument doc;
  ParseXml(&doc, fits.c_str(), TIXML_ENCODING_LEGACY);
  EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
  int depth = 0;
  for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->FirstChildElement()) ++depth;
  EXPECT_EQ(depth, kMaxXmlDepth);
  // A document that was refused leaves no trace in the next one.
  ParseXml(&doc, "<b x=\"1\"/>", TIXML_ENCODING_LEGACY);
  EXPECT_FALSE(doc.Error());
  ASSERT_NE(doc.FirstChildElement("b"), nullptr);
  EXPECT_STREQ(doc.FirstChildElement("b")->Attribute("x"), "1");
}

}  // namespace
