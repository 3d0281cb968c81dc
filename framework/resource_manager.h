// CResourceManager: the one name-keyed cache of loaded assets.
//
// Everything that needs a picture, a font, particle parameters, a 3D scene or
// the bytes of a whole file asks g_ResourceManager by relative path (with
// backslashes). The first request loads; later ones return the same object.
// A failed load caches nothing, so the next request tries again. Objects live
// until the manager is destroyed or a caller releases them: there is no
// reference counting, and a release removes the object for every user.
//
//   CTexture* t = g_ResourceManager->GetTexture("graph\\ui\\ok.png", false);
//   const RawFile* f = g_ResourceManager->GetBytes("music\\menu.ogg", false);
//   char* xmlText = CResourceManager::LoadText("strings.xml");  // free() it
//
// Names of textures, raw files, scenes and particle parameters match without
// regard to ASCII case (the spelling of the first request is kept); font names
// match exactly. Lookups return the oldest matching entry.
//
// The effect kinds (scenes, ".psi", ".psb" and "cpsparam" parameters) are
// loaded by code that lives with those types: define the matching
// CResourceManager::Load* and CResourceManager::Destroy* members in the
// type's own source file. Their Get* operations below are inline, so nothing
// refers to a loader until some code calls its Get*.
//
// What it does NOT do: no background loading, no reference counts, no
// eviction; it reports nothing in the log (results say it all).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "framework/bitmap_font.h"
#include "framework/texture.h"

class CScene2D;
struct PsParam;
struct BpsParam;
struct CpsParam;

// A whole file held by the cache; valid until the cache is destroyed (the
// music thread streams straight from it).
struct RawFile {
  void* data = nullptr;
  std::uint32_t size = 0;
};

class CResourceManager {
 public:
  CResourceManager() = default;
  ~CResourceManager();
  CResourceManager(const CResourceManager&) = delete;
  CResourceManager& operator=(const CResourceManager&) = delete;

  CTexture* GetTexture(const char* name, bool mipmap = false);
  const RawFile* GetBytes(const char* name, bool findOnly = false);
  CBitmapFont* FindFont(const char* name) const;
  bool LoadFonts();
  bool LoadTexPack(const char* name);
  void ReleaseTexture(CTexture* region);
  void UpdateFontScales();

  CScene2D* GetScene(const char* name);
  PsParam* GetPsParam(const char* name);
  BpsParam* GetBpsParam(const char* name);
  CpsParam* GetCpsParam(const char* name);
  void ReleaseScene(CScene2D* scene);

  // The whole file as a new zero-terminated copy (free() it), or null.
  // Needs no manager: every XML reader reads its file this way.
  static char* LoadText(const char* name);

  // The effect loaders: null on failure, having destroyed what they made.
  // The scene loader keeps only scenes with at least one frame; its Destroy
  // releases the scene's textures before deleting it. A cached object is
  // freed only through its kind's Destroy, the deleter of its entry.
  static CScene2D* LoadScene(const char* name);
  static PsParam* LoadPsParam(const char* name);
  static BpsParam* LoadBpsParam(const char* name);
  static CpsParam* LoadCpsParam(const char* name);
  static void DestroyScene(CScene2D* scene);
  static void DestroyPsParam(PsParam* param);
  static void DestroyBpsParam(BpsParam* param);
  static void DestroyCpsParam(CpsParam* param);

 private:
  // An entry's object goes through its kind's Destroy* (a raw file through
  // FreeRawFile) when the entry is reset or destroyed.
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  struct CNamedResource {
    std::string name;
    Owned object;
  };
  using NamedCache = std::vector<CNamedResource>;
  struct CTextureEntry {
    std::uint8_t packRegion = 0;
    std::string name;
    std::unique_ptr<CTexture> region;
  };
  struct CFontEntry {
    std::string name;
    std::unique_ptr<CBitmapFont> font;
    double widthFactor = 1.0;  // "scalew": the font's own horizontal factor
  };

  static void* Find(const NamedCache& cache, const char* name);
  template <class T>
  T* FindOrLoad(NamedCache& cache, const char* name, T* (*load)(const char*), void (*destroy)(void*)) {
    if (!name) return nullptr;
    if (void* found = Find(cache, name)) return static_cast<T*>(found);
    T* made = load(name);
    if (made) cache.push_back({name, Owned(made, destroy)});
    return made;
  }
  static void EmptyCache(NamedCache& cache);
  static void FreeRawFile(void* raw);
  CTexture* LoadTexture(const char* name, bool mipmap);
  Owned LoadBytes(const char* name);
  bool LoadFont(const char* name, const char* tex, const char* fnt, double sx, double sy);
  bool TextureInUse(HTEXTURE tex) const;

  NamedCache m_scenes;
  NamedCache m_rawFiles;
  std::vector<CTextureEntry> m_textures;
  std::vector<CFontEntry> m_fonts;
  NamedCache m_psParams;
  NamedCache m_cpsParams;
  NamedCache m_bpsParams;
  // Pack pictures released while pack regions still draw from them; freed
  // with their last region or with the cache.
  std::vector<HTEXTURE> m_orphanPictures;
};

// Set by RunGame (and the level lab) before anything loads files, deleted and cleared at shutdown; null outside a run.
extern CResourceManager* g_ResourceManager;

inline CScene2D* CResourceManager::GetScene(const char* name) {
  return FindOrLoad<CScene2D>(m_scenes, name, &LoadScene,
                              [](void* p) { DestroyScene(static_cast<CScene2D*>(p)); });
}
inline PsParam* CResourceManager::GetPsParam(const char* name) {
  return FindOrLoad<PsParam>(m_psParams, name, &LoadPsParam,
                             [](void* p) { DestroyPsParam(static_cast<PsParam*>(p)); });
}
inline BpsParam* CResourceManager::GetBpsParam(const char* name) {
  return FindOrLoad<BpsParam>(m_bpsParams, name, &LoadBpsParam,
                              [](void* p) { DestroyBpsParam(static_cast<BpsParam*>(p)); });
}
inline CpsParam* CResourceManager::GetCpsParam(const char* name) {
  return FindOrLoad<CpsParam>(m_cpsParams, name, &LoadCpsParam,
                              [](void* p) { DestroyCpsParam(static_cast<CpsParam*>(p)); });
}
