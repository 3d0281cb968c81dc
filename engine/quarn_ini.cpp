// The engine's ini operations on the file named by the IniFile state. Each
// call reads the file, and each setter writes it back (IniFile keeps every
// other line as it was). Numbers are written and read in the "C" locale.
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/ini_file.h"
#include "engine/quarn_impl.h"

namespace {

std::string ReadValue(const std::string& path, const char* section, const char* name) {
  IniFile ini;
  ini.Load(path);
  return ini.Get(section ? section : "", name ? name : "").value_or("");
}

void WriteValue(const std::string& path, const char* section, const char* name, const std::string& value) {
  if (!section || !name) return;
  IniFile ini;
  ini.Load(path);
  if (ini.Set(section, name, value)) ini.Save(path);
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  return p;
}

}  // namespace

void Quarn_Impl::Ini_SetInt(const char* section, const char* name, int value) {
  if (ini_file.empty()) return;
  WriteValue(ini_file, section, name, std::to_string(value));
}

int Quarn_Impl::Ini_GetInt(const char* section, const char* name, int def_val) {
  if (ini_file.empty()) return def_val;
  std::string text = ReadValue(ini_file, section, name);
  if (text.empty()) return def_val;
  // Decimal, as atoi reads it: a leading number or 0; out-of-range clamps.
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void Quarn_Impl::Ini_SetFloat(const char* section, const char* name, float value) {
  if (ini_file.empty()) return;
  char buf[400];
  // "%f" without the locale: fixed notation, six decimals.
  auto r = std::to_chars(buf, buf + sizeof(buf), static_cast<double>(value), std::chars_format::fixed, 6);
  WriteValue(ini_file, section, name, std::string(buf, r.ptr));
}

float Quarn_Impl::Ini_GetFloat(const char* section, const char* name, float def_val) {
  if (ini_file.empty()) return def_val;
  std::string text = ReadValue(ini_file, section, name);
  if (text.empty()) return def_val;
  // atof's reading in the "C" locale: a leading number or 0.
  const char* p = SkipBlanks(text.c_str());
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p == '+' || *p == '-') return 0.0f;
  double v = 0;
  auto r = std::from_chars(p, text.c_str() + text.size(), v, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return 0.0f;
  float f = static_cast<float>(v);
  return negative ? -f : f;
}

void Quarn_Impl::Ini_SetString(const char* section, const char* name, const char* value) {
  if (ini_file.empty()) return;
  WriteValue(ini_file, section, name, value ? value : "");
}

char* Quarn_Impl::Ini_GetString(const char* section, const char* name, const char* def_val) {
  std::string text;
  if (!ini_file.empty()) text = ReadValue(ini_file, section, name);
  res.ini_result = text.empty() ? (def_val ? def_val : "") : text;
  return res.ini_result.data();
}
