// Creating the engine: one shared object counted by reference, defaults after the last release, wrong versions refused.
#include <gtest/gtest.h>

#include "engine/quarn.h"

TEST(QuarnCreate, SameObjectAndReferenceCount) {
  Quarn* a = Quarn_Create(QUARN_VERSION);
  Quarn* b = Quarn_Create(QUARN_VERSION);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  a->System_SetStateInt(QUARN_SCREENWIDTH, 640);
  b->System_Release();
  // One reference left: still the same, configured object.
  Quarn* c = Quarn_Create(QUARN_VERSION);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->System_GetStateInt(QUARN_SCREENWIDTH), 640);
  c->System_Release();
  a->System_Release();
  // All references gone: the next creation starts from the defaults.
  Quarn* d = Quarn_Create(QUARN_VERSION);
  EXPECT_EQ(d->System_GetStateInt(QUARN_SCREENWIDTH), 800);
  d->System_Release();
}

TEST(QuarnCreate, WrongVersionCreatesNothing) {
  for (int version : {0, 0x17F, 0x181, -1}) EXPECT_EQ(Quarn_Create(version), nullptr) << version;
  Quarn* q = Quarn_Create(QUARN_VERSION);
  q->System_SetStateInt(QUARN_SCREENWIDTH, 321);
  EXPECT_EQ(Quarn_Create(0x17F), nullptr);
  q->System_Release();
  // The refused call added no reference: the release above freed the engine.
  Quarn* fresh = Quarn_Create(QUARN_VERSION);
  EXPECT_EQ(fresh->System_GetStateInt(QUARN_SCREENWIDTH), 800);
  fresh->System_Release();
}
