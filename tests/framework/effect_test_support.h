// Shared set-up of the effect tests: a FakeQuarn engine, a resource cache
// installed as g_ResourceManager, and parameter files written as XML strings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/resource_manager.h"
#include "tests/support/fake_quarn.h"

using Attrs = std::vector<std::pair<std::string, std::string>>;

inline Attrs Without(Attrs a, const std::string& name) {
  std::erase_if(a, [&](const auto& kv) { return kv.first == name; });
  return a;
}

inline Attrs With(Attrs a, const std::string& name, const std::string& value) {
  for (auto& kv : a)
    if (kv.first == name) {
      kv.second = value;
      return a;
    }
  a.emplace_back(name, value);
  return a;
}

// <tag a="1" b="2"/>
inline std::string Element(const std::string& tag, const Attrs& attrs) {
  std::string s = "<" + tag;
  for (const auto& [k, v] : attrs) s += " " + k + "=\"" + v + "\"";
  return s + "/>";
}

class EffectTest : public testing::Test {
 protected:
  EffectTest() {
    previous_ = g_ResourceManager;
    g_ResourceManager = &rm;
  }
  ~EffectTest() override { g_ResourceManager = previous_; }

  FakeQuarnScope fq;
  CResourceManager rm;

 private:
  CResourceManager* previous_ = nullptr;
};
