// Particle and effect description files: the attribute writer and the
// spark burst most particle files of the set are made from.
#pragma once

#include <initializer_list>
#include <string>

namespace sampledata {

struct Field {
  const char* name;
  double value;
};

// name="value" pairs, numbers written shortest.
std::string Attributes(std::initializer_list<Field> fields);
// A burst of soft sparks in one colour.
void Sparks(const std::string& name, float r, float g, float b, double speed, double life);

}  // namespace sampledata
