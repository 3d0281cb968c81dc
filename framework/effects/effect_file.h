// Shared reading of the effect parameter files (".psi", ".psb", "cpsparam",
// ".lfx"): each is one XML element whose attributes are the record, read
// whole through CResourceManager::LoadText. The loaders describe their
// attributes as tables of fields and read them in table order.
//
//   TiXmlDocument doc;
//   if (effect_file::Parse(name, &doc) != effect_file::ParseResult::kOk) return false;
//   const effect_file::RealField reals[] = {{"Lifetime", &Lifetime}, {"Tx", &Tx, false, 0}};
//   if (!effect_file::ReadReals(doc.FirstChildElement("ps"), reals)) return false;
//
// What it does NOT do: no element lookup beyond the caller's, no logging of
// its own.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace effect_file {

enum class ParseResult { kOk, kUnreadable, kBadXml };

// Reads the file whole and parses it in TinyXML's single-byte encoding.
ParseResult Parse(const char* name, TiXmlDocument* doc);

template <class T>
struct Field {
  const char* name;
  T* out;
  bool required = true;
  T fallback{};  // stored when an optional value is absent or malformed
};
using RealField = Field<float>;
using DoubleField = Field<double>;
using IntField = Field<int>;

// Reals are read as doubles. A required field absent or malformed fails the
// whole read at once (later fields untouched).
bool ReadReals(const TiXmlElement* el, std::span<const RealField> fields);
bool ReadDoubles(const TiXmlElement* el, std::span<const DoubleField> fields);
// Optional integers are zeroed first and stay 0 when unreadable.
bool ReadInts(const TiXmlElement* el, std::span<const IntField> fields);

// An error box with no owner; without a window to show it, a log line.
void ErrorBox(const char* caption, const std::string& text);

// A new record loaded from the file, or null (and nothing left) on failure:
// the resource cache's loader of every parameter kind. The cache takes the
// record and frees it through the kind's CResourceManager::Destroy* call.
template <class T>
T* LoadNew(const char* name) {
  auto record = std::make_unique<T>();
  if (!record->Load(name)) return nullptr;
  return record.release();
}

// The motion reals the ".psi" and "cpsparam" records share, in file order:
// "Lifetime" through "TangentialAccelMax", all required.
template <class P>
std::array<RealField, 13> MotionReals(P& p) {
  return {{{"Lifetime", &p.Lifetime},
           {"ParticleLifeMin", &p.ParticleLifeMin},
           {"ParticleLifeMax", &p.ParticleLifeMax},
           {"Direction", &p.Direction},
           {"Spread", &p.Spread},
           {"SpeedMin", &p.SpeedMin},
           {"SpeedMax", &p.SpeedMax},
           {"GravityMin", &p.GravityMin},
           {"GravityMax", &p.GravityMax},
           {"RadialAccelMin", &p.RadialAccelMin},
           {"RadialAccelMax", &p.RadialAccelMax},
           {"TangentialAccelMin", &p.TangentialAccelMin},
           {"TangentialAccelMax", &p.TangentialAccelMax}}};
}

// The colour reals the ".psi" and ".psb" records share, in file order: the
// two variations, then the start and end colours, all required.
template <class P>
std::array<RealField, 10> ColourReals(P& p) {
  return {{{"ColorVar", &p.ColorVar},
           {"AlphaVar", &p.AlphaVar},
           {"ColorStartR", &p.ColorStartR},
           {"ColorStartG", &p.ColorStartG},
           {"ColorStartB", &p.ColorStartB},
           {"ColorStartA", &p.ColorStartA},
           {"ColorEndR", &p.ColorEndR},
           {"ColorEndG", &p.ColorEndG},
           {"ColorEndB", &p.ColorEndB},
           {"ColorEndA", &p.ColorEndA}}};
}

}  // namespace effect_file
