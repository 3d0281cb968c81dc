// Texture packs of the board pictures: collect, shelf-pack, write the packs'
// pictures and files, and list them first in the preload list.
#include "tools/texpack/texture_packer.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/image_decoder.h"

namespace fs = std::filesystem;

namespace {

// Gathers the small PNG pictures of the chosen folders and lays them out on shelves in as few
// passes as one. PackBoardPictures runs the steps in a fixed order: Collect decodes and filters,
// Place fills in pack, x and y, and Blit and the XML entries then read those positions. Place
// relies on Collect having dropped whatever cannot fit an empty pack. The preload list comes last,
// once the files it names are written.
struct Picture {
  std::string name;  // data-set name, '/' separated
  DecodedImage image;
  int pack = 0, x = 0, y = 0;  // where its pixels start in its pack
};

// Compares in lower case, so ".PNG" counts too. The unsigned char parameter matters, as tolower is
// undefined for negative values.
bool IsPng(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

// Names use '/' in this code for paths and sorting, and are turned to backslashes just when they
// go into XML.
std::string Backslashed(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

bool WritePng(const fs::path& path, int width, int height, const std::vector<std::uint32_t>& argb) {
  std::vector<std::uint8_t> bytes;
  if (!EncodePng(width, height, argb, &bytes)) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so a full disk shows up in the check below. A file that
  // could not be opened fails there as well.
  f.close();
  return !f.fail();
}

std::vector<Picture> Collect(const fs::path& source, const PackOptions& o, PackReport* report) {
  std::vector<std::string> names;
  for (const std::string& folder : o.folders) {
    std::error_code ec;
    const fs::path dir = source / folder;
    if (!fs::is_directory(dir, ec)) continue;
    // The error_code forms report through ec instead of throwing; an error while walking ends this
    // folder and keeps the names found so far.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec) && IsPng(it->path()))
        names.push_back(fs::relative(it->path(), source, ec).generic_string());
    }
  }
  // Directory order is unspecified, so sorting makes the packs repeatable. It also brings equal
  // names together for unique, which matters when one listed folder lies inside another.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<Picture> out;
  for (const std::string& name : names) {
    std::ifstream in(source / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p;
    p.name = name;
    std::string why;
    if (!DecodePng(bytes.data(), bytes.size(), &p.image, &why)) {
      report->skipped.push_back(name + ": " + why);
      continue;
    }
    // Too large to gain from a pack, or to fit one with its border.
    const int side = std::max(p.image.width, p.image.height);
    // Such pictures are left out without a report entry. With a pack side of 64 and a border of 2,
    // the largest side that passes is 60.
    if (side > o.max_picture_side || side + 2 * o.border > o.pack_side) continue;
    out.push_back(std::move(p));
  }
  return out;
}

// Shelves, tallest pictures first; a picture that no longer fits below the
// last shelf starts the next pack. Returns the height each pack uses.
std::vector<int> Place(std::vector<Picture>& pictures, const PackOptions& o) {
  // With heights falling, the first picture of a shelf sets its height and the rest waste little.
  // The stable sort keeps name order among equals, so the layout repeats.
  std::stable_sort(pictures.begin(), pictures.end(),
                   [](const Picture& a, const Picture& b) { return a.image.height > b.image.height; });
  std::vector<int> heights;
  int pack = 0, x = 0, y = 0, shelf = 0;
  heights.push_back(0);
  for (Picture& p : pictures) {
    const int w = p.image.width + 2 * o.border, h = p.image.height + 2 * o.border;
    // Starts a new shelf under the current one. At a side of 2048, three pictures of 512 take 3 *
    // 516 = 1548, and a fourth would reach 2064, so it moves down.
    if (x + w > o.pack_side) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    // Must follow the shelf check, which may just have moved y. The picture fits the fresh pack
    // because Collect checked its side with the border; earlier packs are not tried again.
    if (y + h > o.pack_side) {
      ++pack;
      heights.push_back(0);
      x = y = shelf = 0;
    }
    p.pack = pack;
    // The stored position skips the border, so it points at the picture's own first pixel.
    p.x = x + o.border;
    p.y = y + o.border;
    x += w;
    shelf = std::max(shelf, h);
    // Tracks the lowest edge used, which becomes the height of the written picture.
    heights[pack] = std::max(heights[pack], y + h);
  }
  return heights;
}

// The picture and its border: every border pixel repeats the nearest edge
// pixel, as a texture's own edge is repeated when it is sampled past it.
void Blit(const Picture& p, int border, int pack_width, std::vector<std::uint32_t>* pack) {
  const int w = p.image.width, h = p.image.height;
  for (int y = -border; y < h + border; ++y) {
    // Clamping repeats the edges: with h = 10 and a border of 2, rows -2 and -1 read row 0, and
    // rows 10 and 11 read row 9. The picture needs at least one pixel each way.
    const int sy = std::clamp(y, 0, h - 1);
    for (int x = -border; x < w + border; ++x) {
      const int sx = std::clamp(x, 0, w - 1);
      (*pack)[static_cast<size_t>(p.y + y) * pack_width + (p.x + x)] = p.image.pixels[static_cast<size_t>(sy) * w + sx];
    }
  }
}

// The source's preload list with the packs first; false when it exists but
// cannot be read (it is then left as it is).
bool ListPacksFirst(const fs::path& source, const fs::path& out, const std::vector<std::string>& packs) {
  TiXmlDocument doc;
  const fs::path list = source / "reslist.xml";
  std::error_code ec;
  // Without a source list the document stays empty and the result holds just the packs.
  if (fs::exists(list, ec)) {
    std::ifstream in(list, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    doc.Parse(text.c_str());
    if (doc.Error()) return false;
  }
  TiXmlElement* total = doc.FirstChildElement("total");
  // Each entry goes in after the previous one, which keeps the packs in order, behind "total" when
  // there is one. The insert calls store a copy of e and return it, so the pointer outlives the
  // loop body.
  TiXmlNode* after = total;
  for (const std::string& pack : packs) {
    TiXmlElement e("texpack");
    e.SetAttribute("subdef", Backslashed(pack));
    e.SetAttribute("val", 1);
    after = after ? doc.InsertAfterChild(after, e) : (doc.FirstChild() ? doc.InsertBeforeChild(doc.FirstChild(), e)
                                                                        : doc.InsertEndChild(e));
  }
  if (total) {
    int val = 0;
    if (total->QueryIntAttribute("val", &val) != TIXML_SUCCESS) val = 1;
    // Each pack weighs 1, so a total of 40 with three packs becomes 43. A missing or non-numeric
    // value counts as 1 before the addition.
    total->SetAttribute("val", val + static_cast<int>(packs.size()));
  }
  return doc.SaveFile((out / "reslist.xml").c_str());
}

}  // namespace

PackReport PackBoardPictures(const std::string& source_dir, const std::string& out_dir, const PackOptions& o) {
  PackReport r;
  const fs::path source(source_dir), out(out_dir);
  std::vector<Picture> pictures = Collect(source, o, &r);
  // With nothing to pack, no file is written, the preload list included, and error stays empty.
  if (pictures.empty()) return r;
  const std::vector<int> heights = Place(pictures, o);
  std::error_code ec;
  // The error code is not examined here; if the folder is missing, writing the first picture fails
  // and sets error.
  fs::create_directories(out / "graph" / "packs", ec);
  for (size_t n = 0; n < heights.size(); ++n) {
    const int pack_width = o.pack_side, pack_height = heights[n];
    // Full width but just the used height, with zero for every pixel no picture or border covers.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(pack_width) * pack_height, 0);
    const std::string stem = "graph/packs/board_" + std::to_string(n);
    TiXmlDocument doc;
    TiXmlElement root("texpack");
    root.SetAttribute("file", Backslashed(stem + ".png"));
    for (const Picture& p : pictures) {
      if (p.pack != static_cast<int>(n)) continue;
      Blit(p, o.border, pack_width, &pixels);
      TiXmlElement t("texture");
      t.SetAttribute("name", Backslashed(p.name));
      t.SetAttribute("x", p.x);
      t.SetAttribute("y", p.y);
      t.SetAttribute("w", p.image.width);
      t.SetAttribute("h", p.image.height);
      root.InsertEndChild(t);
      ++r.pictures;
    }
    doc.InsertEndChild(root);
    // The first failure ends the run before the preload list is written. Packs finished earlier
    // stay on disk and in r.packs.
    if (!WritePng(out / (stem + ".png"), pack_width, pack_height, pixels) ||
        !doc.SaveFile((out / (stem + ".xml")).c_str())) {
      r.error = "cannot write " + (out / stem).string();
      return r;
    }
    r.packs.push_back(stem + ".xml");
  }
  // A failure here goes to skipped rather than error, since the packs themselves are already
  // written.
  if (!ListPacksFirst(source, out, r.packs)) r.skipped.push_back("reslist.xml: cannot be read; the packs are not listed");
  return r;
}
