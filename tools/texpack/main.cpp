// quarn_texpack SOURCE_DIR OUT_DIR [--pack-side N]: packs the board pictures of the data set
// in SOURCE_DIR into texture packs written to OUT_DIR, with the preload list
// naming them first (see texture_packer.h). Exit 0 also when some pictures
// could not be read (they are named on standard error and stay on their
// own); 1 when the packs cannot be written; 2 for unusable arguments.
// --pack-side sets the width and most height of one pack (default 2048).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/texpack/texture_packer.h"

int main(int argc, char** argv) {
  PackOptions options;
  if (argc == 5 && std::strcmp(argv[3], "--pack-side") == 0) options.pack_side = std::atoi(argv[4]);
  if ((argc != 3 && argc != 5) || options.pack_side < 64 || options.pack_side > 16384) {
    std::fprintf(stderr, "usage: quarn_texpack SOURCE_DIR OUT_DIR [--pack-side N]\n");
    return 2;
  }
  const PackReport r = PackBoardPictures(argv[1], argv[2], options);
  for (const std::string& s : r.skipped) std::fprintf(stderr, "quarn_texpack: %s\n", s.c_str());
  if (!r.error.empty()) {
    std::fprintf(stderr, "quarn_texpack: %s\n", r.error.c_str());
    return 1;
  }
  std::printf("quarn_texpack: %d pictures in %zu packs\n", r.pictures, r.packs.size());
  return 0;
}
