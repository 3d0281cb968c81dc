// HogLayout and FtdLayout: one level's layout of the two picture-hunting
// side games, read from "hog\layouts.xml" and "ftd\layouts.xml" into plain
// records. The games turn the records into pictures and elements.
//
//   char* text = CResourceManager::LoadText("hog\\layouts.xml");
//   HogLayout layout;
//   if (text && HogLayout::Parse(text, level, &layout)) ... layout.pictures ...
//   free(text);
//
// Both files keep their records as top-level elements without a root:
//   <hint trasparency="0.4"/>                           (hidden-object only)
//   <layout level="1" back="room.jpg">
//     <picture hidden="cup.png" open="cup_o.png" hint_on="cup_i.png"
//              x=".." y=".." xh=".." yh=".." hx=".." hy=".."/>
//   </layout>
// Only the first layout of the level asked for is read; other elements and
// children other than "picture" are passed over. File names are kept as
// written; PicturePath turns them into asset paths ("hog\<level>\<name>").
//
// What it does NOT do: no loading of pictures, no clamping of the level
// (the games clamp it first). A layout never holds more than kMaxPictures:
// the games number their elements 20 apart per picture, so a longer layout
// would make the ids of different pictures collide; the rest are dropped
// with a log line.
#pragma once

#include <string>
#include <vector>

struct HogLayoutPicture {
  std::string hidden;  // the object as drawn in the scene
  std::string open;    // the found object ("hidden" when the file gives none)
  std::string icon;    // "hint_on": the icon in the bar
  int x = 0, y = 0;    // the open picture's place
  int xh = 0, yh = 0;  // the hidden picture's top-left corner
  int hx = 0, hy = 0;  // the icon's place in the bar
};

struct HogLayout {
  static constexpr int kMaxPictures = 20;

  double iconAlpha = 0.5;  // "trasparency" of the last "hint" before the layout
  std::string back;
  std::vector<HogLayoutPicture> pictures;

  // False when the text does not parse or holds no layout for the level.
  // The XML encoding is detected by TinyXML.
  static bool Parse(const char* text, int level, HogLayout* out);
};

struct FtdLayoutPicture {
  bool coin = false;   // stands in both halves and never counts
  std::string hidden;
  std::string open;    // read only for coin pictures
  int xh = 0, yh = 0;  // top-left corner in the left half
};

struct FtdLayout {
  static constexpr int kMaxPictures = 20;

  std::string back;  // one half of the scene
  std::vector<FtdLayoutPicture> pictures;

  // As HogLayout::Parse; bytes are taken as they are (no UTF-8 decoding).
  static bool Parse(const char* text, int level, FtdLayout* out);
};

// "<folder>\<level>\<name>", the asset path of a layout's file name.
std::string LayoutPicturePath(const char* folder, int level, const std::string& name);
