// Resources, ini and random numbers: first form. Files are read from disk
// under the program folder; the pack, the folder search, the ini module and
// the engine's random generator replace this.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/quarn_impl.h"

char* Quarn_Impl::Resource_MakePath(const char* filename) {
  if (!filename) {
    res.path_buffer = app_path;
  } else if (filename[0] == '/') {
    res.path_buffer = filename;
  } else {
    res.path_buffer = app_path + filename;
    for (char& c : res.path_buffer) if (c == '\\') c = '/';
  }
  return res.path_buffer.data();
}

std::wstring Quarn_Impl::Resource_MakePathW(const wchar_t* filename) {
  std::wstring out = app_path_w;
  if (filename) out += filename;
  return out;
}

void* Quarn_Impl::Resource_Load(const char* filename, std::uint32_t* size) {
  if (size) *size = 0;
  if (!filename || !*filename) return nullptr;
  std::FILE* f = std::fopen(Resource_MakePath(filename), "rb");
  if (!f) return nullptr;
  std::fseek(f, 0, SEEK_END);
  long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (n <= 0) { std::fclose(f); return nullptr; }
  void* data = std::malloc(static_cast<size_t>(n));
  size_t got = data ? std::fread(data, 1, static_cast<size_t>(n), f) : 0;
  std::fclose(f);
  if (got != static_cast<size_t>(n)) { std::free(data); return nullptr; }
  if (size) *size = static_cast<std::uint32_t>(n);
  return data;
}

void Quarn_Impl::Resource_Free(void* res_block) { std::free(res_block); }
bool Quarn_Impl::Resource_RegisterPack(const char*, const char*) { return false; }
void Quarn_Impl::Resource_UnregisterPack(const char*) {}
void Quarn_Impl::Resource_UnregisterAllPacks() {}
char* Quarn_Impl::Resource_FindFile(const char*) { return nullptr; }
char* Quarn_Impl::Resource_FindFolder(const char*) { return nullptr; }

void Quarn_Impl::Ini_SetInt(const char*, const char*, int) {}
int Quarn_Impl::Ini_GetInt(const char*, const char*, int def_val) { return def_val; }
void Quarn_Impl::Ini_SetFloat(const char*, const char*, float) {}
float Quarn_Impl::Ini_GetFloat(const char*, const char*, float def_val) { return def_val; }
void Quarn_Impl::Ini_SetString(const char*, const char*, const char*) {}
char* Quarn_Impl::Ini_GetString(const char*, const char*, const char* def_val) {
  res.ini_result = def_val ? def_val : "";
  return res.ini_result.data();
}

void Quarn_Impl::Random_Seed(int) {}
int Quarn_Impl::Random_Int(int min, int) { return min; }
float Quarn_Impl::Random_Float(float min, float) { return min; }
