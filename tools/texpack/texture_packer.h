// The board pictures' texture packs: every PNG picture of the board's
// folders (tiles, figures, items and their effects) that is small enough is
// placed into one large picture, so that the board draws a layer in one run
// of quads instead of changing texture cell by cell.
//
//   PackOptions o;                        // folders, sizes, where the packs go
//   PackReport r = PackBoardPictures(source_dir, out_dir, o);
//
// Reads the data set in `source_dir` and writes into `out_dir` (a copy of
// the data set the pack file is then built from):
//   - "graph/packs/board_N.png": the pictures side by side, each with its
//     edge pixels repeated `o.border` times all round, so that filtering at
//     a picture's edge reads what it reads from the picture on its own;
//   - "graph/packs/board_N.xml": the texture-pack file of that picture
//     ("texpack" with "file", a "texture" per picture with its data-set name
//     in backslashes and x, y, w, h);
//   - "reslist.xml": the source's preload list with a "texpack" entry for
//     each pack placed first (so the regions are cached before anything asks
//     for the pictures) and the "total" weight raised to match.
// The pictures themselves stay in the data set: a picture asked for before
// the packs are read is loaded on its own, as before.
//
// What it does NOT do: no other formats than PNG, no rotation of pictures
// in the pack, no mip levels (packs are loaded without them). A picture that
// cannot be read is left out of the packs, named in the report, and keeps
// working on its own.
#pragma once

#include <string>
#include <vector>

struct PackOptions {
  // Folders of the data set (relative, '/' separated) whose pictures are
  // packed, with everything below them.
  std::vector<std::string> folders = {"graph/m3", "particles"};
  int max_picture_side = 512;  // larger pictures stay on their own
  int pack_side = 2048;        // width, and the most height, of one pack
  int border = 2;              // repeated edge pixels round each picture
};

struct PackReport {
  int pictures = 0;                  // placed into packs
  std::vector<std::string> packs;    // texture-pack files written (data-set names)
  std::vector<std::string> skipped;  // unreadable pictures, with the reason
  std::string error;                 // set when nothing could be written
};

PackReport PackBoardPictures(const std::string& source_dir, const std::string& out_dir, const PackOptions& options);
