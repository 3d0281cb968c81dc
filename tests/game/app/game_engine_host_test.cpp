// The engine's texts (its window-mode failure box) go through the game's
// localisation table once it exists.
#include "game/app/game_engine_host.h"

#include <gtest/gtest.h>

#include "framework/string_table.h"
#include "tests/support/fake_quarn.h"

namespace {

TEST(GameEngineHost, TranslatesThroughTheStringTable) {
  FakeQuarnScope fq;
  GameEngineHost host;
  CStringTable* saved = g_StringTable;
  const char* text = "Cannot switch to windowed mode";
  g_StringTable = nullptr;
  EXPECT_EQ(host.Translate(text), text);  // before start-up step 8

  fq->AddFile("strings.xml", "<String en=\"Cannot switch to windowed mode\" tr=\"Kein Fenstermodus\"/>");
  CStringTable table;
  ASSERT_TRUE(table.Load());
  g_StringTable = &table;
  EXPECT_STREQ(host.Translate(text), "Kein Fenstermodus");
  const char* other = "Other";
  EXPECT_EQ(host.Translate(other), other);
  g_StringTable = saved;
}

}  // namespace
