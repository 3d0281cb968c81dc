// The asset cache: textures, texture packs, fonts, scenes and raw files loaded once by name, released, emptied.
#include "framework/resource_manager.h"

#include "framework/screen_scale.h"

#include <strings.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "framework/xml_attr.h"
#include "framework/xml_parse.h"

// Keeps loaded assets in lists searched by name and hands out plain pointers that the cache goes
// on owning. Textures and raw files load on first request, while fonts and texture packs are read
// from XML descriptions. Regions of a pack share one engine texture with the pack's whole picture,
// so the texture is freed only when its last user has gone. A pointer handed out is valid until
// its entry is released or the cache is destroyed.
CResourceManager* g_ResourceManager = nullptr;

namespace {

bool SameNameIgnoringCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Parses a file of the cache's own text in the legacy single-byte encoding.
bool ParseFile(const char* name, TiXmlDocument* doc) {
  // LoadText returns malloc memory, so it is freed here whether or not the parse succeeds.
  char* text = CResourceManager::LoadText(name);
  if (!text) return false;
  ParseXml(doc, text, TIXML_ENCODING_LEGACY);
  std::free(text);
  return !doc->Error();
}

}  // namespace

CResourceManager::~CResourceManager() {
  // The raw files go first, then every other kind.
  EmptyCache(m_rawFiles);
  for (auto& e : m_textures)
    if (!e.packRegion) quarn->Texture_Free(e.region->tex);
  for (HTEXTURE t : m_orphanPictures) quarn->Texture_Free(t);
  m_textures.clear();
  m_orphanPictures.clear();
  for (auto& e : m_fonts) e.font->Release();
  m_fonts.clear();
  EmptyCache(m_psParams);
  EmptyCache(m_cpsParams);
  EmptyCache(m_bpsParams);
  EmptyCache(m_scenes);
}

void* CResourceManager::Find(const NamedCache& cache, const char* name) {
  for (const auto& e : cache)
    if (SameNameIgnoringCase(e.name, name)) return e.object.get();
  return nullptr;
}

void CResourceManager::EmptyCache(NamedCache& cache) {
  // Destroying may reach back into the cache (a scene releases its textures),
  // so take the entries out first.
  NamedCache entries;
  entries.swap(cache);
  for (auto& e : entries) e.object.reset();
}

// Raw files are held as void pointers, so this deleter restores the type. It frees two things: the
// engine's data block and the small record around it.
void CResourceManager::FreeRawFile(void* raw) {
  auto* file = static_cast<RawFile*>(raw);
  quarn->Resource_Free(file->data);
  delete file;
}

// Returns a zero-terminated copy that the caller must free, or null when loading or allocation
// fails. A 10-byte file takes 11 bytes, with the terminator at index 10. The engine's block is
// given back in either case.
char* CResourceManager::LoadText(const char* name) {
  std::uint32_t size = 0;
  void* data = quarn->Resource_Load(name, &size);
  if (!data) return nullptr;
  auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
  if (copy) {
    std::memcpy(copy, data, size);
    copy[size] = 0;
  }
  quarn->Resource_Free(data);
  return copy;
}

// Adds an entry without looking for an existing one, so callers wanting a shared texture go
// through GetTexture. A failed load leaves no entry, and the next request tries again.
CTexture* CResourceManager::LoadTexture(const char* name, bool mipmap) {
  HTEXTURE t = quarn->Texture_Load(name, 0, mipmap);
  if (!t) return nullptr;
  m_textures.push_back({0, name, std::make_unique<CTexture>(t)});
  return m_textures.back().region.get();
}

// Pack regions are in the same list, so a region name finds its part of the picture once the pack
// is loaded. The mipmap flag matters only for a first load; a cached texture is returned as it is.
CTexture* CResourceManager::GetTexture(const char* name, bool mipmap) {
  if (!name) return nullptr;
  for (const auto& e : m_textures)
    if (SameNameIgnoringCase(e.name, name)) return e.region.get();
  return LoadTexture(name, mipmap);
}

CResourceManager::Owned CResourceManager::LoadBytes(const char* name) {
  std::uint32_t size = 0;
  void* data = quarn->Resource_Load(name, &size);
  return Owned(data ? new RawFile{data, size} : nullptr, &FreeRawFile);
}

const RawFile* CResourceManager::GetBytes(const char* name, bool findOnly) {
  if (!name) return nullptr;
  if (void* found = Find(m_rawFiles, name)) return static_cast<RawFile*>(found);
  if (findOnly) return nullptr;
  Owned raw = LoadBytes(name);
  if (!raw) return nullptr;
  // The pointer is taken before the move empties raw; the record itself stays where it is on the
  // heap.
  const auto* file = static_cast<const RawFile*>(raw.get());
  m_rawFiles.push_back({name, std::move(raw)});
  return file;
}

// Font names must match exactly, including case, unlike the names of textures and raw files.
CBitmapFont* CResourceManager::FindFont(const char* name) const {
  if (!name) return nullptr;
  for (const auto& e : m_fonts)
    if (e.name == name) return e.font.get();
  return nullptr;
}

bool CResourceManager::LoadFont(const char* name, const char* tex, const char* fnt, double sx, double sy) {
  auto font = std::make_unique<CBitmapFont>(sx, sy);
  std::string glyphs = std::string("fonts\\") + fnt;
  std::string picture = std::string("fonts\\") + tex;
  if (!font->Load(glyphs.c_str(), picture.c_str())) {
    font->Release();
    return false;
  }
  m_fonts.push_back({name, std::move(font), 1.0});
  return true;
}

// Stops at the first font that lacks a name or file or fails to load; those loaded before it stay
// in the cache. The font elements are read from the top level of the document.
bool CResourceManager::LoadFonts() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  TiXmlDocument doc;
  if (!ParseFile("fonts\\fonts.xml", &doc)) return false;
  for (const TiXmlElement* el = doc.FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (el->ValueStr() != "font") continue;
    const char* name = xml::Text(el, "name");
    const char* tex = xml::Text(el, "tex");
    const char* fnt = xml::Text(el, "fnt");
    if (!name || !tex || !fnt) return false;
    if (!LoadFont(name, tex, fnt, sx, sy)) return false;
    CFontEntry& entry = m_fonts.back();
    CBitmapFont& f = *entry.font;
    xml::ReadInt(el, "marginw", &f.letterSpacing);
    xml::ReadInt(el, "marginh", &f.lineSpacing);
    int space = 0;
    // A negative width is raised to 0 first, since -1 cast to unsigned would become 4294967295.
    if (xml::ReadInt(el, "spacew", &space)) f.spaceWidth = static_cast<std::uint32_t>(std::max(space, 0));
    // The font's own horizontal factor stays with it across video-mode changes.
    if (xml::ReadReal(el, "scalew", &entry.widthFactor)) f.scaleX = entry.widthFactor * sx;
  }
  return true;
}

void CResourceManager::UpdateFontScales() {
  double sx = 1, sy = 1;
  GetScreenScale(&sx, &sy);
  for (auto& e : m_fonts) {
    // Starts from the stored factor, not the current scaleX, so repeated mode changes do not
    // compound: a factor of 0.5 gives 0.5 at sx = 1 and 1.0 at sx = 2.
    e.font->scaleX = e.widthFactor * sx;
    e.font->scaleY = sy;
  }
}

// Registers the whole picture under its file name, then one entry per region. A faulty region is
// skipped and makes the result false, but the picture and the other regions stay loaded.
bool CResourceManager::LoadTexPack(const char* name) {
  TiXmlDocument doc;
  if (!name || !ParseFile(name, &doc)) return false;
  const TiXmlElement* pack = doc.FirstChildElement("texpack");
  const char* file = xml::Text(pack, "file");
  if (!file) return false;
  HTEXTURE t = quarn->Texture_Load(file, 0, false);
  if (!t) return false;
  m_textures.push_back({0, file, std::make_unique<CTexture>(t)});
  auto W = static_cast<float>(quarn->Texture_GetWidth(t, false));
  auto H = static_cast<float>(quarn->Texture_GetHeight(t, false));
  bool complete = true;
  for (const TiXmlElement* el = pack->FirstChildElement(); el; el = el->NextSiblingElement()) {
    if (el->ValueStr() != "texture") continue;
    const char* regionName = xml::Text(el, "name");
    int x = 0, y = 0, w = 0, h = 0;
    if (!regionName || !xml::ReadInt(el, "x", &x) || !xml::ReadInt(el, "y", &y) || !xml::ReadInt(el, "w", &w) ||
        !xml::ReadInt(el, "h", &h) || W <= 0 || H <= 0) {
      complete = false;
      continue;
    }
    // Pixel positions become fractions of the picture: in a 256 wide one, x = 64 and w = 32 give
    // 0.25 to 0.375. The size check above keeps zero out of the division.
    auto region = std::make_unique<CTexture>(t, x, y, w, h, static_cast<float>(x) / W, static_cast<float>(y) / H,
                                             static_cast<float>(x + w) / W, static_cast<float>(y + h) / H);
    region->packRegion = 1;
    m_textures.push_back({1, regionName, std::move(region)});
  }
  return complete;
}

bool CResourceManager::TextureInUse(HTEXTURE tex) const {
  return std::any_of(m_textures.begin(), m_textures.end(), [&](const CTextureEntry& e) { return e.region->tex == tex; });
}

// Looks the pointer up by address before reading through it, so one the cache does not hold is
// ignored.
void CResourceManager::ReleaseTexture(CTexture* region) {
  if (!region) return;
  auto it = std::find_if(m_textures.begin(), m_textures.end(),
                         [&](const CTextureEntry& e) { return e.region.get() == region; });
  if (it == m_textures.end()) return;
  // Both values are copied because the erase destroys the region and its entry. Erasing first also
  // keeps this entry out of the TextureInUse count.
  HTEXTURE t = region->tex;
  bool pack = it->packRegion != 0;
  m_textures.erase(it);
  // If a picture goes while two regions remain, its handle is parked here; releasing the first
  // region changes nothing and releasing the second frees it. If the regions go first, the
  // picture's own release frees the texture.
  auto orphan = std::find(m_orphanPictures.begin(), m_orphanPictures.end(), t);
  if (!pack) {
    // A pack's whole picture: its regions draw from the same engine texture.
    if (TextureInUse(t)) m_orphanPictures.push_back(t);
    else quarn->Texture_Free(t);
  } else if (orphan != m_orphanPictures.end() && !TextureInUse(t)) {
    m_orphanPictures.erase(orphan);
    quarn->Texture_Free(t);
  }
}

// Any CSceneInstance still pointing at the scene must be dropped or redirected first, as it does
// not own it.
void CResourceManager::ReleaseScene(CScene2D* scene) {
  if (!scene) return;
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                         [&](const CNamedResource& e) { return e.object.get() == scene; });
  if (it == m_scenes.end()) return;
  // Out of the cache before it goes: destroying releases its textures through the cache.
  CNamedResource entry = std::move(*it);
  m_scenes.erase(it);
  entry.object.reset();
}
