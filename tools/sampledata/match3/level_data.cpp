// The thirty match-3 levels of the sample campaign, in the order they are
// met. Each brings one or two new things and a board of its own; limits
// grow with the boards. The letters are listed in campaign.h.
#include "tools/sampledata/match3/campaign.h"

namespace sampledata {
namespace {

// A checkpoint pointing at one cell's item (a hole is cut around it).
std::string ItemAt(int x, int y) { return "<Item x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>"; }
std::string CellsAt(const std::string& x, const std::string& y) { return "<Cell x=\"" + x + "\" y=\"" + y + "\"/>"; }

std::vector<M3Level> MakeLevels() {
  std::vector<M3Level> v;
  // 1. The tutorial (level file -1): every colour is fixed, so no line is
  // ready at the start and the one swap the bubble shows, (3,4) with (3,5),
  // makes a row of three beside the coin at (2,4). No other swap is taken
  // before it, so its bubble comes back every 15 s until it is made: it
  // points at the two gems themselves, and once the swap has taken one of
  // them it is given up for good (pointing at the two cells, it would come
  // back for ever, and the bubbles after it would wait for ever). The
  // coin bubble waits for that swap: it watches the gem at (3,4) and comes
  // once it is gone; the "Stuck?" advice waits for it too, since before it
  // only the one swap would answer.
  v.push_back({-1, 150, 25, 5, false,
               {"511441544",
                "551455423",
                "232253113",
                "55231353c",
                "21c355411",
                "314522352",
                "425332c43",
                "351125323"},
               {}, {},
               {{"m3_swap_here", "Make a line", "Swap these two gems: drag one onto the other, or click one and then the other.", 1,
                 ItemAt(3, 4) + ItemAt(3, 5), 0, 15},
                {"m3_collect_coins", "Gold!", "A line made next to a gold coin collects it. Take every coin to win the level.", 1,
                 ItemAt(6, 6) + "<Item x=\"3\" y=\"4\" OnChange=\"1\"/>", 1, 0, 1},
                {"m3_look_for_moves", "Stuck?", "Look for a gem that one swap turns into a line of three.", 30, "", 0, 60, 1}},
               "swapping, lines of three, gold coins"});
  // 2. Four in a line makes a dynamite; one is waiting already.
  v.push_back({2, 150, 25, 5, false,
               {" oooooo ",
                "oooooooo",
                "oocoocoo",
                "oooooooo",
                "oooDoooo",
                "ocooooco",
                "oooooooo",
                "oooooooo"},
               {}, {},
               {{"m3_dynamite", "Dynamite", "Line up four gems and a dynamite appears. Swap it, or click it twice, to blast the cells around it.",
                 2, ItemAt(3, 4)}},
               "four in a line and the dynamite"});
  // 3. Leaves around the gold.
  v.push_back({3, 150, 26, 5, false,
               {"oooooooo",
                "oLcoocLo",
                "ooLooLoo",
                " oooooo ",
                " oooooo ",
                "ooLccLoo",
                "oooooooc",
                "oooLLooo"},
               {}, {},
               {{"m3_leaves", "Leaves", "Leaves block the way. A line made next to them sweeps them off.", 2, ItemAt(2, 2)}},
               "leaves"});
  // 4. Walls down the middle, a hole in the centre.
  v.push_back({4, 150, 25, 5, false,
               {"oooooooo",
                "ocooooco",
                "oooooooo",
                "ooo  ooo",
                "ooo  ooo",
                "oooooooo",
                "ocooooco",
                "ooocoooo"},
               {},
               {{3, 0, "RightWall=\"1\""}, {3, 1, "RightWall=\"1\""}, {3, 2, "RightWall=\"1\""},
                {3, 5, "RightWall=\"1\""}, {3, 6, "RightWall=\"1\""}, {3, 7, "RightWall=\"1\""}},
               {{"m3_walls", "Walls", "No swap and no line crosses a wall: play round them.", 2, CellsAt("3-4", "0-2")}},
               "walls between cells"});
  // 5. Barrels, some with a shield on one side.
  v.push_back({5, 150, 25, 5, false,
               {"oooooooo",
                "oBcoocBo",
                "oBooooBo",
                "oooooooo",
                "ocNooNco",
                "oooooooo",
                "ooBccBoo",
                "oooooooo",
                " oooooo "},
               {{'N', "Box=\"2\""}}, {},
               {{"m3_barrels", "Barrels", "A line beside a barrel breaks it. A shield turns lines away on its side: come at it from another.",
                 2, ItemAt(2, 4)}},
               "barrels and shields"});
  // 6. Chains; five in a line makes a rocket.
  v.push_back({6, 150, 31, 5, false,
               {"oooo oooo",
                "ohchhhcho",
                "oooocoooo",
                "ooooroooo",
                "ooooooooo",
                "ochooohco",
                "oooocoooo",
                "oooohoooo"},
               {}, {},
               {{"m3_chains", "Chains", "A chain holds a gem in place. Put the chained gem in a line to break the chain.", 2, ItemAt(3, 1)},
                {"m3_rocket", "Rocket", "Five in a line make a rocket: it flies to the gold that is hardest to reach.", 4,
                 ItemAt(4, 3), 0, 0, 1}},
               "chains and the rocket"});
  // 7. Ice on the gems, dust on the gold.
  v.push_back({7, 150, 32, 5, false,
               {" oooooo ",
                "oiooooio",
                "odoiiodo",
                "oooooooo",
                "ooiccioo",
                "oooooooo",
                "odiooido",
                " oooooo "},
               {}, {},
               {{"m3_ice", "Ice", "Ice holds a gem fast. Put the iced gem in a line to crack the ice.", 2, ItemAt(2, 4)},
                {"m3_dusty", "Dusty gold", "Dusty coins need a wipe: the first line beside one cleans it, the next takes it.", 3,
                 ItemAt(1, 2), 0, 0, 1}},
               "ice and dusty coins"});
  // 8. Stones set in the ground and loose ones; stone walls; the star.
  v.push_back({8, 150, 31, 5, false,
               {"ooooooooo",
                "oRoooooRo",
                "ocSoooSco",
                "oooocoooo",
                "oooo*oooo",
                "ooooooooo",
                "ocooSooco",
                "oooocoooo"},
               {},
               {{3, 5, "RightStones=\"1\""}, {4, 5, "RightStones=\"1\""}, {1, 3, "BottomStones=\"1\""},
                {7, 3, "BottomStones=\"1\""}},
               {{"m3_stones", "Stones", "Lines leave stones alone: only a blast breaks them, and the stone walls beside it.", 2,
                 ItemAt(2, 2)},
                {"m3_star", "The star", "Swap the star with a gem: every gem of that colour is struck.", 3, ItemAt(4, 4), 0, 0, 1}},
               "stones, stone walls and the star"});
  // 9. Keys and locked gold.
  v.push_back({9, 360, 80, 5, false,
               {"  ooooo  ",
                " ooooooo ",
                "okoloooco",
                "ooooooooo",
                "ooooooooo",
                "okoloooco",
                "oooooloko",
                "ooooooooo"},
               {}, {},
               {{"m3_keys", "Keys", "Swap a key next to a locked coin in its row: it slides into the lock and frees the gold.", 2,
                 ItemAt(1, 2)}},
               "keys and locked coins"});
  // 10. Drops fill the coin moulds below them.
  v.push_back({10, 400, 100, 5, false,
               {" oooooo ",
                "oooooooo",
                "owoooowo",
                "ooowoooo",
                "ooooowoo",
                "opopoopo",
                "oooooooo",
                "ooooopoo",
                " oooooo "},
               {}, {},
               {{"m3_drops", "Drops", "A drop fills the coin mould beneath it. Clear the gems below the drop, or swap it down.", 2,
                 ItemAt(3, 3)}},
               "drops and coin moulds"});
  // 11. Halves of coins, one cell apart: a swap, or any line through the
  // cell between them, brings them together.
  v.push_back({11, 150, 31, 5, false,
               {"o(o)ooooo",
                "ooooo(o)o",
                "ooooooooo",
                "oocoooooo",
                "ooooooooo",
                "ooooooco ",
                "ooocooooo",
                "ooo   ooo"},
               {}, {},
               {{"m3_halves", "Halves", "Two halves make a coin. Swap a gem away from between them, or make a line through the gap.",
                 3, ItemAt(1, 0)}},
               "coin halves"});
  // 12. Mist over the gold; a dice waits.
  v.push_back({12, 150, 28, 6, false,
               {"ooooGo   ",
                "oooooo   ",
                "ogcooo   ",
                "ooGooo   ",
                "ooooooooo",
                "oGooooogo",
                "oooo?oooo",
                "ooGoooGoo",
                "ooooooooo"},
               {{'G', "Coin=\"1\" Fog=\"1\""}}, {},
               {{"m3_fog", "Mist", "Mist hides what lies beneath. A line beside it blows it away.", 2, ItemAt(1, 2)}},
               "item fog and the dice"});
  // 13. Dark mist that creeps back; plank walls.
  v.push_back({13, 310, 80, 6, false,
               {"ooooooooo",
                "obbooobbo",
                "obcbobcbo",
                "oooocoooo",
                " ooooooo ",
                "ooooooooo",
                "obcbobcbo",
                "oobbcbboo"},
               {},
               {{2, 4, "BottomBoards=\"1\""}, {3, 4, "BottomBoards=\"1\""}, {5, 4, "BottomBoards=\"1\""},
                {6, 4, "BottomBoards=\"1\""}},
               {{"m3_black_fog", "Dark mist", "Dark mist creeps back after every move. Clear it with lines beside it.", 2, CellsAt("1", "1")},
                {"m3_boards", "Planks", "Plank walls break when a line is made beside them.", 3, CellsAt("2-3", "4"), 0, 0, 1}},
               "black fog and plank walls"});
  // 14. A plunger and its bombs.
  v.push_back({14, 150, 25, 6, false,
               {"oooocoooo",
                "ocmooomco",
                "ooooooooo",
                "ooooKoooo",
                "ooooooooo",
                "ocmooomco",
                "oooocoooo",
                "oo ooo oo"},
               {{'K', "BombButtonItem=\"1\""}, {'m', "BombBombButton=\"1\""}}, {},
               {{"m3_bomb_button", "Bombs", "Make a line beside the plunger and all of its bombs go off, wherever they are.", 2,
                 ItemAt(4, 3)}},
               "bomb buttons and bombs"});
  // 15. Trigger cells of two colours and a frost mark.
  v.push_back({15, 150, 25, 6, false,
               {"oooocoooo",
                "ocmoooMco",
                "ooooooooo",
                "ooouoovoo",
                "coooyoooo",
                "ooooooooo",
                "ocMooomco",
                "ooooooooo",
                " ooocooo "},
               {{'m', "BombBombButton=\"1\""}, {'M', "BombBombButton=\"2\""}, {'u', "AnyItem=\"1\" BombButton=\"1\""},
                {'v', "AnyItem=\"1\" BombButton=\"2\""}, {'y', "AnyItem=\"1\" BombButton=\"3\""}},
               {},
               {{"m3_bomb_spaces", "Trigger cells", "A line over a marked cell sets off the bombs of its colour. The frost mark freezes its neighbours instead.",
                 2, CellsAt("3", "3")}},
               "trigger cells and the frost mark"});
  // 16. Cannons crack the stone off the gold.
  v.push_back({16, 380, 80, 6, false,
               {"oooo oooo",
                "oCOoonoon",
                "ooooooooo",
                "oooocoooo",
                "ooooooooo",
                "ooooooooo",
                "xonoonOCo",
                "oooocoooo"},
               {{'C', "Cannon=\"2\""}, {'O', "Cannon=\"1\""}, {'x', "AnyItem=\"1\" HiddenCannonTarget=\"1\""}}, {},
               {{"m3_cannon", "Cannons", "Make a line over the fuse behind a cannon: it fires along its row and cracks the stone off the gold.",
                 2, CellsAt("0", "1")}},
               "cannons and stoned coins"});
  // 17. Jars filled by drops; the static bomb.
  v.push_back({17, 240, 65, 6, false,
               {"ooooooooo",
                "oeoooooeo",
                "ooooooooo",
                "cVcooocVc",
                "oVoooooVo",
                "ooooooooo",
                "oooo@oooo",
                "oocooocoo",
                "ooooooooo"},
               {{'V', "Bottle=\"1\""}, {'e', "AnyItem=\"1\" Kaplja=\"1\""}}, {},
               {{"m3_bottle", "Jars", "Drops fall into the jar below them. The third one bursts it and collects the gold around it.", 2,
                 ItemAt(1, 3)},
                {"m3_static_bomb", "Static bomb", "A line beside the static bomb sets it off.", 3, ItemAt(4, 6), 0, 0, 1}},
               "jars, their drops and the static bomb"});
  // 18. Torches thaw frozen gold (level file 107: the torch level).
  v.push_back({107, 210, 55, 6, false,
               {"ooooooooo",
                "oToooooTo",
                "ooofoofoo",
                "oooofoooo",
                "##ooooo##",
                "ooooooooo",
                "oofocofoo",
                " ooocooo "},
               {{'#', "AnyItem=\"1\" DisableFire=\"1\""}}, {},
               {{"m3_torches", "Fire", "Lines beside a torch catch fire. Fire thaws the frozen gold next to it and dies down after a few moves.",
                 2, ItemAt(1, 1)},
                {"m3_no_fire", "Fire wards", "Fire never enters a cell with a blue ward.", 3, CellsAt("0-1", "4"), 0, 0, 1}},
               "torches, fire, frozen coins and fire wards"});
  // 19. A switch opens the closed cells.
  v.push_back({19, 150, 37, 6, false,
               {"ooooooooo",
                "ooooPoooo",
                "ooooooooo",
                "qqqoooqqq",
                "qYqoooqYq",
                "qqqocoqqq",
                "ooooooooo",
                "oocooocoo",
                " oooYooo "},
               {{'P', "ToggleButton=\"1\""}, {'q', "AnyItem=\"1\" ToggleButtonSpace=\"1\""},
                {'Y', "Coin=\"1\" ToggleButtonSpace=\"1\""}},
               {},
               {{"m3_toggle", "Switches", "Closed cells open when you make a line beside their switch.", 2, ItemAt(4, 1)}},
               "toggle buttons and closed cells"});
  // 20. Two switches; the dynamite box.
  v.push_back({20, 180, 48, 6, false,
               {"oooocooooo",
                "oPoooooojo",
                "ooooocoooo",
                "qqqoooottt",
                "qYqooXotJt",
                "qqqoooottt",
                "oocoooocoo",
                "coo  ooooo"},
               {{'P', "ToggleButton=\"1\""}, {'j', "ToggleButton=\"2\""}, {'q', "AnyItem=\"1\" ToggleButtonSpace=\"1\""},
                {'t', "AnyItem=\"1\" ToggleButtonSpace=\"2\""}, {'Y', "Coin=\"1\" ToggleButtonSpace=\"1\""},
                {'J', "Coin=\"1\" ToggleButtonSpace=\"2\""}},
               {},
               {{"m3_toggle_green", "Green switch", "The green switch opens the green cells.", 2, ItemAt(8, 1)},
                {"m3_dynamite_box", "Dynamite box", "The box throws dynamite all over the board: swap it or click it twice.", 3,
                 ItemAt(5, 4), 0, 0, 1}},
               "the second switch colour and the dynamite box"});
  // 21. Beetles sit on the gold.
  v.push_back({21, 370, 160, 6, false,
               {"oooocoooo",
                "ozooooozo",
                "ooooZoooo",
                "ooooooooo",
                "oHoooooZo",
                "ooooooooo",
                "ozoocoozo",
                "o ooooo o"},
               {{'Z', "AnyItem=\"1\" Zhuk=\"1\""}, {'H', "AnyItem=\"1\" Zhuk=\"3\""}}, {},
               {{"m3_zhuk", "Beetles", "Beetles keep the gold under them. Wake them with a line beside them and blast them off the board; the number tells how many hits a beetle takes.",
                 2, "<Zhuk x=\"4\" y=\"2\"/>"}},
               "beetles and the gold they sit on"});
  // 22. Beetles that leave gold behind, and a wide-awake one.
  v.push_back({22, 150, 31, 6, false,
               {" oooocoo ",
                "ooooooooo",
                "ooEoooEoo",
                "ooooooooo",
                "ocooFooco",
                "ooooooooo",
                "ooGoooGoo",
                "ooooooooo",
                " oooocoo "},
               {{'E', "AnyItem=\"1\" Zhuk=\"2\""}, {'F', "AnyItem=\"1\" Zhuk=\"4\""}, {'G', "AnyItem=\"1\" Zhuk=\"5\""}}, {},
               {{"m3_zhuk_gold", "Golden beetles", "Some beetles drop a coin when they fly off: collect it too.", 2, "<Zhuk x=\"2\" y=\"2\"/>"}},
               "beetles that leave coins, and awake beetles"});
  // 23. A trunk full of gold.
  v.push_back({23, 200, 53, 6, false,
               {"ooooooooo",
                "ocoooooco",
                "ooooooooo",
                "oooQQoooo",
                "oooQQoooo",
                "ooooooooo",
                "oooocoooo",
                " ooooooo "},
               {},
               {{3, 3, "Param=\"Coin=1 x=1 y=5; Coin=1 x=7 y=5; Coin=2 x=4 y=1\""}},
               {{"m3_trunk", "Trunks", "A trunk opens once the gold on the board is taken. Then a line beside it spills what it holds.", 2,
                 ItemAt(3, 3)}},
               "trunks"});
  // 24. Two trunks, the second waiting for the first.
  v.push_back({24, 340, 85, 6, false,
               {"oooooooooo",
                "oQQooooQQo",
                "oQQooooQQo",
                "oooooooooo",
                "oooocooooo",
                "oooooooooo",
                "oooooooooo",
                "oooooooooo",
                " oooooooo "},
               {},
               {{1, 1, "Param=\"Key=1 x=0 y=6; Coin=3 x=3 y=6; Drop=1 x=6 y=3; Coin=4 x=6 y=6; Item=2 x=2 y=4\""},
                {7, 1, "Param=\"Need=1 x=1 y=1; Coin=2 x=8 y=6; Coin=1 x=6 y=7; Coin=1 x=1 y=7; Bonus=1 x=5 y=7\""}},
               {{"m3_trunk_need", "In turn", "The second trunk waits until the first has opened.", 2, ItemAt(7, 1)}},
               "trunks that wait for each other, with keys, drops, bonuses and gems inside"});
  // 25. A trunk of bombs and stoned gold, with a barrel and a stone.
  v.push_back({25, 160, 41, 6, false,
               {"  ooooo  ",
                " ooQQooo ",
                " ooQQooo ",
                "ocoooooco",
                "oooocoooo",
                "ooooooooo",
                "ooooooooo",
                "ooooooooo",
                "ooooooooo"},
               {},
               {{3, 1,
                 "Param=\"Button=1 x=4 y=5; Bomb=1 x=1 y=7; Bomb=1 x=7 y=7; Coin=5 x=2 y=7; Coin=5 x=6 y=7; Coin=1 x=4 y=8; "
                 "Box=0 x=4 y=3; Stone=2 x=6 y=4\""}},
               {}, "a trunk of bombs, stoned coins, a barrel and a stone"});
  // 26. Two islands and arrows that only line up across.
  v.push_back({26, 150, 33, 5, true,
               {"aaaa  eeee",
                "aAaa  eeEe",
                "aaaa  eeee",
                "aa~a  e%ee",
                "aaaa  eeee",
                "aaAa  eEee",
                "aaaa  eeee",
                "Aaaa  eeeE"},
               {{'a', "AnyItem=\"1\" NeedMoves=\"1\""}, {'A', "Coin=\"1\" NeedMoves=\"1\""},
                {'~', "AnyItem=\"1\" NeedMoves=\"1\" DisableBonus=\"1\""}, {'e', "AnyItem=\"1\" NeedMoves=\"2\""},
                {'E', "Coin=\"1\" NeedMoves=\"2\""}, {'%', "AnyItem=\"1\" NeedMoves=\"2\" DisableBonus=\"1\""}},
               {},
               {{"m3_arrows", "Arrows", "Arrow gems only line up across, never up and down.", 2, ""},
                {"m3_islands", "Two islands", "When one island runs out of moves, the board shuffles.", 4, "", 0, 0, 1}},
               "arrow gems and two islands"});
  // 27. Fire, drops and switches together.
  v.push_back({27, 170, 46, 6, false,
               {"ooooooooo",
                "owowoooTo",
                "ooooooooo",
                "opopoofoo",
                "ooooPoooo",
                "qqqoooqqq",
                "qYqoooqYq",
                "qqqoooqqq",
                " ooocooo "},
               {{'P', "ToggleButton=\"1\""}, {'q', "AnyItem=\"1\" ToggleButtonSpace=\"1\""},
                {'Y', "Coin=\"1\" ToggleButtonSpace=\"1\""}},
               {}, {}, "a review: fire, drops and switches"});
  // 28. Keys, mist, beetles and halves together.
  v.push_back({28, 280, 74, 6, false,
               {"oooooooooo",
                "kolooooz o",
                "oooooooooo",
                "oo(oo)oooo",
                "ooooZooooo",
                "oGoooooogo",
                "oooooooooo",
                "oocooooGoo",
                " oooooooo "},
               {{'Z', "AnyItem=\"1\" Zhuk=\"1\""}, {'G', "Coin=\"1\" Fog=\"1\""}}, {}, {},
               "a review: keys, mist, beetles and halves"});
  // 29. Cannons, jars and bombs together.
  v.push_back({29, 240, 62, 6, false,
               {"oCOooonoon",
                "oooooooeoo",
                "oooooooooo",
                "oooooocVco",
                "oooooooVoo",
                "ooKooooooo",
                "oooooooooo",
                "ocmooocmoo",
                " oooooooo "},
               {{'C', "Cannon=\"2\""}, {'O', "Cannon=\"1\""}, {'V', "Bottle=\"1\""}, {'e', "AnyItem=\"1\" Kaplja=\"1\""},
                {'K', "BombButtonItem=\"1\""}, {'m', "BombBombButton=\"1\""}},
               {}, {}, "a review: cannons, jars and bombs"});
  // 30. The finale: every kind of gold; the trunk lets out the torch that
  // thaws the frozen coin below it, and a beetle.
  v.push_back({30, 410, 195, 6, false,
               {"oooooooooo",
                "odoooooodo",
                "ooooQQoooo",
                "ooooQQoooo",
                "kolooooooo",
                "oooooooooo",
                "ocooofocoo",
                "oooooooooo",
                "  oooooo  "},
               {},
               {{4, 2, "Param=\"Coin=7 x=2 y=7; Coin=8 x=4 y=7; Drop=1 x=7 y=4; Coin=4 x=7 y=7; Coin=1 x=9 y=0; "
                       "Fire=1 x=5 y=5; Zhuk=1 x=2 y=5\""}},
               {}, "the finale: every kind of gold"});
  return v;
}

}  // namespace

const std::vector<M3Level>& M3Levels() {
  static const std::vector<M3Level> levels = MakeLevels();
  return levels;
}

const std::vector<CampaignEntry>& Campaign() {
  // Match-3 numbers are indexes into M3Levels(). Side games sit between
  // them; the offers after positions 5 and 27 need a match-3 level there
  // that unlocks no change, and the last entry's change tells the ending.
  using K = EntryKind;
  static const std::vector<CampaignEntry> table = {
      {K::Match3, 0},     {K::Match3, 1},     {K::Match3, 2, 1},  {K::Hog, 1},        {K::Match3, 3},
      {K::Match3, 4},     {K::Match3, 5, 2},  {K::Solitaire, 1},  {K::Match3, 6},     {K::Match3, 7},
      {K::Ftd, 1},        {K::Match3, 8, 3},  {K::Match3, 9},     {K::Match3, 10},    {K::Hog, 2},
      {K::Match3, 11, 4}, {K::Match3, 12},    {K::Match3, 13},    {K::Solitaire, 2},  {K::Match3, 14, 5},
      {K::Match3, 15},    {K::Match3, 16},    {K::Ftd, 2},        {K::Match3, 17, 6}, {K::Match3, 18},
      {K::Match3, 19},    {K::Match3, 20},    {K::Match3, 21},    {K::Hog, 3},        {K::Match3, 22, 7},
      {K::Match3, 23},    {K::Solitaire, 3},  {K::Match3, 24},    {K::Match3, 25},    {K::Ftd, 3},
      {K::Match3, 26},    {K::Match3, 27},    {K::Match3, 28},    {K::Match3, 29, 8},
  };
  return table;
}

}  // namespace sampledata
