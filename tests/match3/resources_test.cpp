// The board's resource slots: present files fill them, missing ones stay
// null without harm, and the descriptions are asked for in the board's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resource_manager.h"
#include "match3/items/m3_item_services.h"
#include "tests/match3/m3_test_support.h"
#include "tests/support/psi_fixture.h"

namespace {

TEST(M3Resources, PresentFilesFillSlotsMissingOnesStayNull) {
  M3Board b;
  b.fq->AddTexture("graph\\m3\\Chain.png", 64, 64);
  b.fq->AddTexture("graph\\m3\\Coin\\07.png", 64, 64);
  b.fq->loaded_files.clear();
  b.board.LoadResources();
  b.board.LoadSounds();
  EXPECT_NE(b.board.Texture("graph\\m3\\Chain.png"), nullptr);
  EXPECT_NE(b.board.Texture("graph\\m3\\Coin\\07.png"), nullptr);  // frames are numbered with two digits
  EXPECT_EQ(b.board.Texture("graph\\m3\\Coin\\7.png"), nullptr);
  EXPECT_EQ(b.board.Texture("graph\\m3\\bottle\\bottle.png"), nullptr);
  EXPECT_EQ(b.board.Particles("particles\\bottle.psi"), nullptr);
  EXPECT_FALSE(b.board.lightningLoaded[0]);
  EXPECT_EQ(b.board.usernameFont, nullptr);
  for (CSoundSample* s : b.board.sampleSlots) EXPECT_EQ(s, nullptr);

  // The particle descriptions are asked for in the board's order: the
  // bottle's first, the level-complete salutes last.
  std::vector<std::string> psi;
  for (const std::string& f : b.fq->loaded_files)
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".psi") == 0 &&
        std::find(psi.begin(), psi.end(), f) == psi.end())
      psi.push_back(f);
  ASSERT_GE(psi.size(), 4u);
  EXPECT_EQ(psi[0], "particles\\bottle.psi");
  EXPECT_EQ(psi[1], "particles\\bottle_explosion.psi");
  EXPECT_EQ(psi.back(), "particles\\level_complete_salut3.psi");
  auto at = [&](const char* n) { return std::find(psi.begin(), psi.end(), n) - psi.begin(); };
  EXPECT_LT(at("particles\\item_fog3.psi"), at("particles\\black_fog.psi"));
  EXPECT_LT(at("particles\\cannon_shot_left.psi"), at("particles\\cannon_shot_right.psi"));
}

TEST(M3Resources, TheLevelScreenFillsItsSlotsWhenItStarts) {
  M3Board b;
  b.fq->AddTexture("graph\\m3\\fig_spec_TORCH.png", 64, 64);
  b.fq->AddTexture("graph\\m3\\Button1.png", 64, 64);
  b.fq->AddTexture("particles\\spark.png", 4, 4);
  b.fq->AddFile("particles\\item_fog2.psi", StillParticlesPsi("particles\\spark.png"));
  EXPECT_EQ(b.board.Texture("graph\\m3\\fig_spec_TORCH.png"), nullptr) << "not there when it started";
  b.board.Start(nullptr);
  EXPECT_NE(b.board.Texture("graph\\m3\\fig_spec_TORCH.png"), nullptr);
  EXPECT_NE(b.board.Particles("particles\\item_fog2.psi"), nullptr);
  EXPECT_NE(b.board.cellPictures.button[0], nullptr) << "the cells' own pictures come from the slots";
  EXPECT_EQ(b.board.cellPictures.button[1], nullptr);
}

TEST(M3Resources, DebrisPiecesAreReadWithTheResourcesNotAtTheFirstBreak) {
  M3Board b;
  CM3ItemServices items;
  b.board.services = &items;
  b.fq->AddTexture("graph\\m3\\item_eff\\chain\\2.png", 16, 16);
  b.board.LoadResources();
  // The break finds its pictures made: no picture is read for it.
  const size_t pictures = b.fq->textures.size();
  items.StartShatter(M3Pieces::Chain, 0, 0);
  EXPECT_EQ(b.fq->textures.size(), pictures);
  const PieceSet* chain = items.Pieces(M3Pieces::Chain);
  ASSERT_NE(chain->pieces[0].sprite, nullptr);
  EXPECT_EQ(chain->pieces[0].dx, 24) << "the second piece, at its own place";
  EXPECT_EQ(chain->pieces[1].sprite, nullptr) << "only the piece that exists";
  b.board.services = &b.services;
}

// The services outlive a board and its resources (the game's are made once
// per process, and the program may run twice in one): each level start
// reads the pieces from the resources of the day, and a set made before is
// refilled where it stands.
TEST(M3Resources, DebrisPiecesComeFromTheResourcesOfTheLevelBeingStarted) {
  CM3ItemServices items;
  const PieceSet* before = nullptr;
  {
    M3Board first;
    first.board.services = &items;
    first.fq->AddTexture("graph\\m3\\item_eff\\chain\\2.png", 16, 16);
    first.board.LoadResources();
    before = items.Pieces(M3Pieces::Chain);
    ASSERT_NE(before->pieces[0].sprite, nullptr);
    first.board.services = &first.services;
  }
  M3Board second;
  second.board.services = &items;
  second.fq->AddTexture("graph\\m3\\item_eff\\chain\\1.png", 16, 16);
  second.fq->AddTexture("graph\\m3\\item_eff\\chain\\2.png", 16, 16);
  second.board.LoadResources();
  const PieceSet* chain = items.Pieces(M3Pieces::Chain);
  EXPECT_EQ(chain, before) << "refilled where it stands";
  EXPECT_EQ(chain->pieces[0].sprite, g_ResourceManager->GetTexture("graph\\m3\\item_eff\\chain\\1.png"));
  EXPECT_EQ(chain->pieces[1].sprite, g_ResourceManager->GetTexture("graph\\m3\\item_eff\\chain\\2.png"));
  EXPECT_EQ(chain->pieces[2].sprite, nullptr);
  second.board.services = &second.services;
}

}  // namespace
