// The settings file, the hot keys and the deferred video-mode change.
#include "game/app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/globals.h"
#include "game/app/user_folder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_quarn.h"
#include "tests/support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// The non-blank lines of a file, in order.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    // std::getline splits at '\n' alone, so a CRLF file leaves '\r' at the end of the string. It
    // has to go before the empty test, or a line holding just "\r\n" would count as text.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// The expected settings, filled by position: sound, music, fullscreen, widescreen, cursor. The
// last three are all bool, so swapping two of them in a case still compiles and merely tests the
// wrong thing.
struct Values {
  int sound, music;
  bool fullscreen, widescreen, cursor;
};

void ExpectValues(const CSettings& s, const Values& v) {
  EXPECT_EQ(s.SoundVol, v.sound);
  EXPECT_EQ(s.MusicVol, v.music);
  EXPECT_EQ(s.Fullscreen, v.fullscreen);
  EXPECT_EQ(s.Widescreen, v.widescreen);
  EXPECT_EQ(s.CustomCursor, v.cursor);
  // The mode is not part of Values because it is expected to be 1024x768 whatever the file said;
  // the test with VideoModeW=800 and VideoModeH=600 goes through here too.
  EXPECT_EQ(s.VideoModeW, 1024);
  EXPECT_EQ(s.VideoModeH, 768);
}

TEST(Settings, FirstStartWritesEveryKeyWithItsDefault) {
  TempHome home;
  FakeQuarnScope fq;
  CSettings s;
  ASSERT_TRUE(s.Init());
  EXPECT_EQ(s.path, home.SettingsFile());
  ExpectValues(s, {99, 62, true, true, true});
  // The engine's flag is the inverse of the setting: Fullscreen=true must arrive as
  // windowed=false.
  EXPECT_FALSE(fq->bools[QUARN_WINDOWED]);
  EXPECT_TRUE(fq->bools[QUARN_ALLOWWIDESCREEN]);
  EXPECT_EQ(fq->ints[QUARN_SCREENWIDTH], 1024);
  EXPECT_EQ(fq->ints[QUARN_SCREENHEIGHT], 768);
  EXPECT_EQ(fq->ints[QUARN_BITSPERPIXEL], 32);
  // Init alone leaves no file behind, which the hot-key test also relies on, so the file is
  // written here explicitly before its text is compared.
  ASSERT_TRUE(s.Save());
  const std::vector<std::string> expected = {"[Audio]",        "SoundVol=99",  "MusicVol=62",  "[Graphics]",
                                             "VideoModeW=1024", "VideoModeH=768", "Fullscreen=1", "Widescreen=1",
                                             "CustomCursor=1"};
  // Comparing the whole list pins the order of sections and keys and rules out extra lines, which
  // separate searches for each key would not.
  EXPECT_EQ(Lines(ReadFile(s.path)), expected);
}

TEST(Settings, AFileKeepsItsValuesGainsTheRestAndKeepsStrangers) {
  TempHome home;
  FakeQuarnScope fq;
  // The sections stand in the opposite order to the one Save uses for a new file, three known keys
  // are absent, and Gamma and [Network] are names the settings do not know. Of the values expected
  // below, 20 and false come from the file; 99 and the last two are defaults.
  WriteFile(home.SettingsFile(),
            "[Graphics]\nFullscreen=0\nVideoModeW=800\nVideoModeH=600\nGamma=7\n"
            "[Audio]\nMusicVol=20\n[Network]\nHost=example\n");
  CSettings s;
  s.Init();
  ExpectValues(s, {99, 20, false, true, true});
  EXPECT_TRUE(fq->bools[QUARN_WINDOWED]);
  s.Save();
  CSettings again;
  // Load reads from path, which is set by hand here because Init is not called on this object. The
  // values compared next can therefore come from nothing but the saved file and the defaults.
  again.path = s.path;
  again.Load();
  ExpectValues(again, {99, 20, false, true, true});
  const std::string text = ReadFile(s.path);
  EXPECT_NE(text.find("VideoModeW=1024"), std::string::npos);
  EXPECT_NE(text.find("VideoModeH=768"), std::string::npos);
  // Finding 1024 would not show that the old line is gone. This does: the stale width must be
  // replaced, not left beside a second VideoModeW.
  EXPECT_EQ(text.find("800"), std::string::npos);
  EXPECT_NE(text.find("Gamma=7"), std::string::npos);
  EXPECT_NE(text.find("[Network]"), std::string::npos);
  EXPECT_NE(text.find("Host=example"), std::string::npos);
  EXPECT_NE(text.find("SoundVol=99"), std::string::npos);
}

TEST(Settings, DamagedFilesLoadWhatTheyCan) {
  std::string junk;
  // A repeatable byte pattern. 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte
  // values before repeating, 16 times over in 4096 bytes. The junk thus holds zero bytes, line
  // ends, '[' and '=' as well as unprintable bytes.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  const std::string long_line(200000, 'x');
  struct Case {
    const char* name;
    std::string text;
    Values values;
  };
  // What the cases fix: volumes are held to 0..100 (250 gives 100, -30 gives 0), a key before the
  // first section header is ignored (SoundVol=5 still gives 99), and a flag is read as a number,
  // so -2 is true while "yes" and "0x0" count as zero. The "\n" before [Audio] ends the junk, so
  // the header starts a line of its own.
  const Case cases[] = {
      {"binary junk", junk, {99, 62, true, true, true}},
      {"junk around a good section", junk + "\n[Audio]\nSoundVol=40\n" + junk, {40, 62, true, true, true}},
      {"very long lines", long_line + "\n[Audio]\nMusicVol=10\n" + long_line + "=3\n", {99, 10, true, true, true}},
      {"CRLF", "[Audio]\r\nSoundVol=40\r\n[Graphics]\r\nWidescreen=0\r\n", {40, 62, true, false, true}},
      {"no sections", "SoundVol=5\nFullscreen=0\n", {99, 62, true, true, true}},
      {"volumes out of range", "[Audio]\nSoundVol=250\nMusicVol=-30\n", {100, 0, true, true, true}},
      {"any non-zero is true, words are zero", "[Graphics]\nFullscreen=-2\nWidescreen=yes\nCustomCursor=0x0\n",
       {99, 62, true, false, false}},
      {"empty", "", {99, 62, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    FakeQuarnScope fq;
    WriteFile(home.SettingsFile(), c.text);
    CSettings s;
    s.Init();
    ExpectValues(s, c.values);
    // The second half is a round trip: saving over the damaged text must give a file that loads to
    // the same values, so a volume of 250 comes back as 100.
    s.Save();
    CSettings again;
    again.path = s.path;
    again.Load();
    ExpectValues(again, c.values);
  }
}

// A settings file that is there but cannot be read (here a folder and a
// pipe stand in its place) gives the defaults and is never written over;
// a temp file left by a killed save goes at the next start.
TEST(Settings, AFileThatCannotBeReadIsLeftAlone) {
  for (bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    TempHome home;
    FakeQuarnScope fq;
    fs::create_directories(fs::path(home.SettingsFile()).parent_path());
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here.
    // If Init opened the path without checking what it is, this test would hang rather than fail.
    if (pipe) ASSERT_EQ(mkfifo(home.SettingsFile().c_str(), 0600), 0);
    else fs::create_directories(home.SettingsFile() + "/x");
    // symlink_status reads the type of the entry itself. If Save replaced the folder or pipe with
    // a regular file, the type taken again afterwards would differ.
    const auto type = fs::symlink_status(home.SettingsFile()).type();
    CSettings s;
    s.Init();
    EXPECT_EQ(s.SoundVol, 99);
    // A changed value gives Save something new to write, so leaving the path alone cannot be
    // explained by there being nothing to save.
    s.SoundVol = 10;
    s.Save();
    EXPECT_EQ(fs::symlink_status(home.SettingsFile()).type(), type);
    ASSERT_FALSE(fq.get().log.empty());
    EXPECT_EQ(fq.get().log[0], "Settings: cannot read " + home.SettingsFile() +
                                   "; it is left as it is and the defaults are used in this run");
    // One entry means that just the folder or pipe is left: the refused Save must not leave a temp
    // file beside it.
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(fs::path(home.SettingsFile()).parent_path())) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(entries, 1u);
  }
  TempHome home;
  FakeQuarnScope fq;
  WriteFile(home.SettingsFile() + ".tmp-Xy12Zq", "[Audio]\nSoundVol=1");
  CSettings s;
  s.Init();
  EXPECT_FALSE(fs::exists(home.SettingsFile() + ".tmp-Xy12Zq"));
}

TEST(UserFolder, FollowsXdgThenHomeThenTheProgramFolder) {
  TempHome home;
  FakeQuarnScope fq;
  EXPECT_EQ(UserFilePath("Settings.dat"), home.SettingsFile());
  EXPECT_TRUE(fs::is_directory(home.root() / "data" / "Morvandine2"));
  ReportUserFolder();  // the usual case needs no word in the log
  EXPECT_TRUE(fq.get().log.empty());

  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: as if unset
  // The folder comes back with a trailing slash, so a file name can be appended directly; an empty
  // string, as further down, means that no folder could be had.
  EXPECT_EQ(UserDataFolder(), (home.root() / ".local" / "share" / "Morvandine2").string() + "/");
  EXPECT_TRUE(fs::is_directory(home.root() / ".local" / "share" / "Morvandine2"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserFilePath("Profiles.dat"), (home.root() / ".local/share/Morvandine2/Profiles.dat").string());

  // A folder that cannot be made: a file stands where a parent should be.
  WriteFile((home.root() / "blocker").string(), "x");
  // A folder cannot be made beneath a regular file; the system reports "Not a directory", the
  // reason quoted in the log line expected below.
  setenv("XDG_DATA_HOME", (home.root() / "blocker" / "data").c_str(), 1);
  EXPECT_EQ(UserDataFolder(), "");
  // With no per-user folder the path falls back to the program's own folder, which is /fake/ on
  // the test double.
  EXPECT_EQ(UserFilePath("Settings.dat"), "/fake/Settings.dat");
  // The log tells where the files went, and why.
  ReportUserFolder();
  ASSERT_EQ(fq.get().log.size(), 1u);
  EXPECT_EQ(fq.get().log[0], "Cannot make the per-user folder (" + (home.root() / "blocker" / "data" / "Morvandine2").string() +
                                 ": Not a directory): Settings.dat, Profiles.dat and the log are kept beside the program in /fake/");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(UserFilePath("Settings.dat"), "/fake/Settings.dat");
  ReportUserFolder();
  ASSERT_EQ(fq.get().log.size(), 2u);
  EXPECT_NE(fq.get().log[1].find("(neither XDG_DATA_HOME nor HOME names an absolute folder)"), std::string::npos);
}

// The hot keys on a test double: what they change, consume and save.
TEST(Settings, HotKeys) {
  // The events below are copies of this one with a field changed, so each case differs from the
  // accepted key press (13 is Enter) in one respect. The caption double click is built from
  // scratch.
  InputEvent alt_enter;
  alt_enter.type = INPUT_KEYDOWN;
  alt_enter.key = 13;
  alt_enter.flags = INPUT_FLAG_ALT;
  InputEvent alt_enter_repeat = alt_enter;
  alt_enter_repeat.flags |= INPUT_FLAG_REPEAT;
  InputEvent enter = alt_enter;
  enter.flags = 0;
  InputEvent alt_enter_up = alt_enter;
  alt_enter_up.type = INPUT_KEYUP;
  InputEvent caption;
  caption.type = INPUT_CAPTIONDBLCLICK;
  InputEvent alt_a = alt_enter;
  alt_a.key = 'A';

  // consumed and pending are separate answers. On a desktop too small for a window, Alt+Enter in
  // full screen is consumed, yet changes nothing and leaves nothing pending. A caption double
  // click in full screen is pending although the flag keeps its value.
  struct Case {
    const char* name;
    bool fullscreen_before;
    bool can_window;
    InputEvent event;
    bool consumed;
    bool fullscreen_after;
    bool pending;
  };
  const Case cases[] = {
      {"Alt+Enter leaves full screen", true, true, alt_enter, true, false, true},
      {"Alt+Enter enters full screen", false, true, alt_enter, true, true, true},
      {"auto-repeat toggles too", true, true, alt_enter_repeat, true, false, true},
      {"no window on a small desktop", true, false, alt_enter, true, true, false},
      {"into full screen on a small desktop", false, false, alt_enter, true, true, true},
      {"caption double click", false, true, caption, true, true, true},
      {"caption double click in full screen", true, false, caption, true, true, true},
      {"Enter alone", true, true, enter, false, true, false},
      {"key up", true, true, alt_enter_up, false, true, false},
      {"Alt+A", true, true, alt_a, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    FakeQuarnScope fq;
    CanWorkInWindowedMode = c.can_window;
    CSettings s;
    s.Init();
    // Written straight to the field, past the settings' own methods, so the starting state neither
    // saves the file nor marks a mode change as pending.
    s.Fullscreen = c.fullscreen_before;
    EXPECT_EQ(s.OnInputEvent(&c.event), c.consumed);
    EXPECT_EQ(s.Fullscreen, c.fullscreen_after);
    EXPECT_EQ(s.VideoModePending(), c.pending);
    // A change is saved at once; nothing else writes the file.
    EXPECT_EQ(fs::exists(s.path), c.pending);
    if (c.pending) {
      CSettings saved;
      saved.path = s.path;
      saved.Load();
      EXPECT_EQ(saved.Fullscreen, c.fullscreen_after);
    }
    EXPECT_EQ(fq->reset_device_calls, 0);  // the switch waits for the end of the frame
  }
  // This is a global that outlives the test, and the last case may have left it false for the
  // tests that follow.
  CanWorkInWindowedMode = true;
}

TEST(Settings, ScreenScaleIsExactAtTheGameSize) {
  FakeQuarnScope fq;
  struct Case {
    int w, h;
    double sx, sy;
  };
  // The two axes scale separately, as 2048x768 shows with 2.0 and 1.0. The ratios, such as 1280 /
  // 1024 = 1.25, are exact in binary, so the doubles can be compared with plain equality.
  const Case cases[] = {{1024, 768, 1.0, 1.0}, {2048, 768, 2.0, 1.0}, {1280, 960, 1.25, 1.25}, {512, 384, 0.5, 0.5}};
  for (const Case& c : cases) {
    fq->ints[QUARN_SCREENWIDTH] = c.w;
    fq->ints[QUARN_SCREENHEIGHT] = c.h;
    double sx = 0, sy = 0;
    GetScreenScale(&sx, &sy);
    EXPECT_EQ(sx, c.sx) << c.w;
    EXPECT_EQ(sy, c.sy) << c.h;
  }
}

// On the real engine and the recording device.
class SettingsEngineTest : public EngineTest {
 protected:
  void SetUp() override {
    // The temporary home is made before the engine starts and, in TearDown, released after the
    // engine has stopped, so the engine's whole life falls within it.
    home_ = std::make_unique<TempHome>();
    EngineTest::SetUp();
    CanWorkInWindowedMode = true;
  }
  void TearDown() override {
    EngineTest::TearDown();
    CanWorkInWindowedMode = true;
    home_.reset();
  }
  // A desktop larger than the game and wider in shape, with both sizes offered as modes. The tests
  // call it before Initiate, so the engine starts with these modes in place.
  void WideDesktop() {
    device.desktop = {1920, 1080, 60, PixelFormat::X8R8G8B8};
    device.modes = {{1024, 768, 60, PixelFormat::X8R8G8B8}, {1920, 1080, 60, PixelFormat::X8R8G8B8}};
  }
  static InputEvent AltEnter() {
    InputEvent e;
    e.type = INPUT_KEYDOWN;
    e.key = 13;
    e.flags = INPUT_FLAG_ALT;
    return e;
  }
  std::unique_ptr<TempHome> home_;
  CSettings settings;
};

TEST_F(SettingsEngineTest, ManyToggles_OneResetAtTheEndOfTheFrame) {
  WideDesktop();
  WriteFile(home_->SettingsFile(), "[Graphics]\nFullscreen=0\n");
  settings.Init();
  Initiate();
  ASSERT_TRUE(quarn->System_IsWindowed());
  const int resets = device.reset_calls;
  const InputEvent e = AltEnter();
  // An odd number of toggles from a window: on, off, on. The final state differs from the first,
  // so one reset is due in the end, not three and not none.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(settings.OnInputEvent(&e));
  EXPECT_EQ(device.reset_calls, resets);
  settings.ApplyVideoMode();
  EXPECT_EQ(device.reset_calls, resets + 1);
  EXPECT_TRUE(settings.Fullscreen);
  EXPECT_FALSE(quarn->System_IsWindowed());
  EXPECT_FALSE(device.params.windowed);
  EXPECT_TRUE(settings.IsFullscreenActive());
  settings.ApplyVideoMode();  // nothing pending any more
  EXPECT_EQ(device.reset_calls, resets + 1);

  // The caption double click always asks for full screen.
  InputEvent caption;
  caption.type = INPUT_CAPTIONDBLCLICK;
  // Just the flag is cleared; the device stays in full screen. The reset counted below still
  // happens, so ApplyVideoMode acts on the pending request and does not skip it because the device
  // is already in that mode.
  settings.Fullscreen = false;
  EXPECT_TRUE(settings.OnInputEvent(&caption));
  settings.ApplyVideoMode();
  EXPECT_EQ(device.reset_calls, resets + 2);
  EXPECT_TRUE(settings.IsFullscreenActive());
}

TEST_F(SettingsEngineTest, SmallDesktopForcesFullScreen) {
  WriteFile(home_->SettingsFile(), "[Graphics]\nFullscreen=0\n");
  settings.Init();
  Initiate();
  // Cleared after Initiate, so the engine is already running in a window. The request for a window
  // that follows must then end in full screen.
  CanWorkInWindowedMode = false;
  settings.SetVideoMode(1024, 768, false, true);
  settings.ApplyVideoMode();
  EXPECT_TRUE(settings.Fullscreen);
  EXPECT_TRUE(settings.IsFullscreenActive());
  const InputEvent e = AltEnter();
  EXPECT_TRUE(settings.OnInputEvent(&e));  // refused, but taken
  EXPECT_TRUE(settings.Fullscreen);
  EXPECT_FALSE(settings.VideoModePending());
}

TEST_F(SettingsEngineTest, FullScreenThatFailsFallsBackToAWindowAndSaysSo) {
  WriteFile(home_->SettingsFile(), "[Graphics]\nFullscreen=0\n");
  settings.Init();
  Initiate();
  device.fail_fullscreen = true;
  // Drops the lines written during start-up, so that the count below covers this mode change
  // alone.
  log.clear();
  settings.SetVideoMode(1024, 768, true, true);
  settings.ApplyVideoMode();
  // Two resets are expected: the full-screen attempt that fails, then the one that goes back to a
  // window.
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("quarn::ResetDevice")), 2);
  EXPECT_FALSE(settings.Fullscreen);
  EXPECT_TRUE(quarn->System_IsWindowed());
  EXPECT_EQ(window.boxes.size(), 1u);
  // The fallback must reach the file as well, or the next start would ask for full screen again.
  CSettings saved;
  saved.path = settings.path;
  saved.Load();
  EXPECT_FALSE(saved.Fullscreen);
}

TEST_F(SettingsEngineTest, ScreenToGameIsIdentityInAWindowAndShiftsInWideScreen) {
  WideDesktop();
  settings.Init();  // full screen and wide screen by default
  Initiate();
  float x = 240, y = 540;
  CSettings::ScreenToGame(&x, &y);
  // On 1920x1080 the picture is scaled by height: 240 * 768 / 1080 = 170.67 and 540 * 768 / 1080 =
  // 384. The extra width lies on both sides of the 1024-wide game, and a shift of 170 leaves x at
  // 0.67, near the game's left edge.
  EXPECT_NEAR(x, 0.67f, 0.01f);
  EXPECT_NEAR(y, 384.0f, 0.01f);

  settings.SetVideoMode(1024, 768, false, true);
  settings.ApplyVideoMode();
  // ScreenToGame is static and takes no settings object, so its result depends on the mode in
  // force. Without this check, the comparison below could run in the wrong mode.
  ASSERT_FALSE(settings.IsFullscreenActive());
  // The first call overwrote both variables in place, so they are set again.
  x = 240;
  y = 540;
  CSettings::ScreenToGame(&x, &y);
  // Exact equality, unlike the tolerance above: in a window the coordinates must come back
  // untouched, without a rounding step.
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 540);
}

}  // namespace
