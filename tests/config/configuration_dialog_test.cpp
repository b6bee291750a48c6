/*
 * Plays scripted key presses and clicks against the configuration dialog and checks what it shows,
 * what it stores and how it holds up the quote window's countdown. A test seeds the data file
 * where its contents matter, queues actions at moments of the screen's clock, and calls Run to
 * play them. The actions copy pixels, field texts and ticks into locals, and the expectations on
 * these follow once Run has returned. The queued lambdas hold those locals by reference, so Run
 * has to be called while they are still in scope.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/quote_window.h"
#include "config/configuration_dialog.h"
#include "platform/backend/virtual_keys.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

using std::chrono::milliseconds;
namespace vk = backend::vk;

// In the order the clicks step through them, matching the stored f: 1 is red, 2 lime, 3 yellow,
// and after white comes red again.
constexpr std::uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kYellow = 0xFFFF00, kBlue = 0x0000FF,
                        kFuchsia = 0xFF00FF, kAqua = 0x00FFFF, kWhite = 0xFFFFFF;

// Points of the dialog's client area: the preview beside the frame and
// inside it, the face picture, the frame's left edge and the face's corner.
constexpr int kBesideFrameX = 20, kBesideFrameY = 45;
constexpr int kInsideFrameX = 60, kInsideFrameY = 75;
constexpr int kFacePickerX = 320, kFacePickerY = 38;
constexpr int kFrameEdgeX = 39, kFrameEdgeY = 30;
constexpr int kPickedFaceX = 305, kPickedFaceY = 23;
// The quote window's frame and face.
constexpr int kQuoteFrameX = 7, kQuoteFrameY = 7, kQuoteFaceX = 10, kQuoteFaceY = 69;

class DialogTest : public QuoteWindowTest {
 protected:
  // What the script does at `at` milliseconds into the run.
  void At(long long at, std::function<void()> action) {
    // The moment is absolute on the screen's clock, so tests that queue actions for several runs
    // add screen.Now() to it.
    screen.At(milliseconds{at}, std::move(action));
  }
  void OpenDialog() { screen.PressKey(vk::kMultiply, backend::kCtrl); }
  void CloseDialog() { screen.RequestClose(DialogId()); }
  // An id of 0 means there is no dialog, so visibility is asked only for a real window.
  bool DialogShown() const { return DialogId() != 0 && screen.IsVisible(DialogId()); }
  // FaceAt gets a pixel reader and the picture's corner, so one way of telling faces apart serves
  // both the dialog and the quote window.
  int PickedFace() const {
    return FaceAt([&](int x, int y) { return DialogPixelAt(x, y); }, kPickedFaceX, kPickedFaceY);
  }
  int QuoteFace() const {
    return FaceAt([&](int x, int y) { return PixelAt(x, y); }, kQuoteFaceX, kQuoteFaceY);
  }
  // A key of the main keyboard that types `c`.
  void Type(char c) {
    // Digits are their own key codes and a lower-case letter takes its capital's, 'x' (120) giving
    // 88. Anything else is sent as the minus key, so '-' is the only other character to pass in.
    const int key = c >= '0' && c <= '9' ? c : c >= 'a' && c <= 'z' ? c - 32 : kMinusKey;
    screen.PressKey(key, 0, std::string(1, c));
  }
  static constexpr int kMinusKey = 189;
};

TEST_F(DialogTest, OnlyCtrlWithTheKeypadMultiplyKeyOpensIt) {
  struct Case {
    const char* keys;
    int vk;
    unsigned modifiers;
    bool opens;
  };
  const Case cases[] = {
      {"Ctrl+NumPad*", vk::kMultiply, backend::kCtrl, true},
      {"NumPad*", vk::kMultiply, 0, false},
      {"Ctrl+Shift+NumPad*", vk::kMultiply, backend::kCtrl | backend::kShift, false},
      {"Ctrl+Alt+NumPad*", vk::kMultiply, backend::kCtrl | backend::kAlt, false},
      {"Ctrl+asterisk of the main keyboard", '8', backend::kCtrl | backend::kShift, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    bool shown = false;
    // The text "*" goes with every case, so only the key code and the modifiers can make the
    // difference.
    At(screen.Now().count() + 100, [&] { screen.PressKey(c.vk, c.modifiers, "*"); });
    At(screen.Now().count() + 200, [&] {
      shown = DialogShown();
      // When nothing opened there is no window to ask to close.
      if (shown) CloseDialog();
    });
    Run();
    EXPECT_EQ(shown, c.opens);
  }
}

TEST_F(DialogTest, CreationTakesTheQuoteWindowsStateAndTheStoredTime) {
  struct Case {
    const char* entries;
    const char* shown_time;
    bool cycle, cycle_color;
  };
  // The stored time is brought into 3 to 60, and a missing one counts as 5. The last case shows
  // that a box is not ticked by just any number but zero: 257, whose low byte is 1, ticks it,
  // while 2 does not.
  const Case cases[] = {
      {"t=100\n", "60", false, false},
      {"", "5", false, false},
      {"t=1\nccb=1\n", "3", true, false},
      {"t=30\nccb2=257\nccb=2\n", "30", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    WriteData(std::string("[config]\n") + c.entries + "f=4\nface=9\n");
    std::string time;
    bool cycle = false, cycle_color = false;
    // No key opens the dialog here: the controls already hold their values once the dialog object
    // has been created.
    Run([&] {
      time = config->TimerSpin->Text();
      cycle = config->CycleCB->Checked();
      cycle_color = config->CycleCB2->Checked();
    });
    EXPECT_EQ(time, c.shown_time);
    EXPECT_EQ(cycle, c.cycle);
    EXPECT_EQ(cycle_color, c.cycle_color);
  }
}

TEST_F(DialogTest, ClicksBesideTheFrameStepThroughTheSevenColours) {
  WriteData("[config]\nf=1\nface=23\n");
  std::vector<std::uint32_t> colours;
  int face_before = -1, face_after = -1;
  At(100, [&] { OpenDialog(); });
  At(200, [&] {
    colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
    ClickDialog(kInsideFrameX, kInsideFrameY);  // the frame itself takes the click
  });
  // Each step samples the colour before it clicks, so an entry shows the effect of the click
  // before it. The first of these is still red because the click inside the frame changed nothing;
  // the seventh click, at 900, turns white back to red.
  for (int i = 0; i < 7; ++i)
    At(300 + 100 * i, [&] {
      colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
      ClickDialog(kBesideFrameX, kBesideFrameY);
    });
  At(1000, [&] {
    colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
    face_before = PickedFace();
    ClickDialog(kFacePickerX, kFacePickerY);
  });
  At(1100, [&] {
    face_after = PickedFace();
    CloseDialog();
  });
  Run();
  EXPECT_EQ(colours, (std::vector<std::uint32_t>{kRed, kRed, kLime, kYellow, kBlue, kFuchsia,
                                                  kAqua, kWhite, kRed}));
  EXPECT_EQ(face_before, 23);
  // Face 23 is the last one, so a click on it goes round to face 1.
  EXPECT_EQ(face_after, 1);
}

TEST_F(DialogTest, TheTimeFieldCorrectsOutOfRangeNumbersAtOnce) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* stored;
  };
  // The check runs after every character. "1" is below 3 and turns into 7 at once; "70" passes as
  // 7, then 70 is over 60 and falls back to 7. An empty field or a lone "-" is left standing while
  // typing, but the close stores the minimum, 3. A letter is refused with a beep and leaves the
  // field empty.
  const Case cases[] = {
      {"1", "7", "7"},  {"70", "7", "7"}, {"", "", "3"},   {"45", "45", "45"},
      {"x", "", "3"},   {"-", "-", "3"},  {"-5", "7", "7"}, {"0", "7", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    WriteData("[config]\nt=20\n");
    std::string shown;
    At(screen.Now().count() + 100, [&] { OpenDialog(); });
    At(screen.Now().count() + 200, [&] {
      screen.PressKey(vk::kDelete);  // the field's text is selected on opening
      for (const char* p = c.typed; *p; ++p) Type(*p);
    });
    At(screen.Now().count() + 300, [&] {
      shown = config->TimerSpin->Text();
      CloseDialog();
    });
    // Beeps add up over the cases, so only the difference across this run counts.
    const int beeps = screen.BeepCount();
    Run();
    EXPECT_EQ(shown, c.shown);
    // The line breaks on both sides pin the whole entry: without the last one, a stored 70 would
    // pass for 7.
    EXPECT_NE(ReadData().find(std::string("\nt=") + c.stored + "\n"), std::string::npos)
        << ReadData();
    EXPECT_EQ(screen.BeepCount() - beeps, std::string(c.typed) == "x" ? 1 : 0);
  }
}

TEST_F(DialogTest, TheSpinButtonsAndArrowKeysStopAtTheRange) {
  WriteData("[config]\nt=59\n");
  std::vector<std::string> shown;
  At(100, [&] { OpenDialog(); });
  At(200, [&] {
    // From 59 the first press reaches 60 and the other two have no effect.
    for (int i = 0; i < 3; ++i) screen.PressKey(vk::kUp);
  });
  At(300, [&] {
    shown.push_back(config->TimerSpin->Text());
    config->TimerSpin->SetValue(4);
    ClickDialog(76 + 42 - 5, 130 + 26 - 6);  // the lower button
  });
  // The first click took 4 to 3, the lower limit; this one must leave it there.
  At(400, [&] { ClickDialog(76 + 42 - 5, 130 + 26 - 6); });
  At(500, [&] {
    shown.push_back(config->TimerSpin->Text());
    CloseDialog();
  });
  Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"60", "3"}));
}

TEST_F(DialogTest, EveryCloseWritesAllFiveInOrderAndAppliesFaceAndColour) {
  WriteData("[config]\nr=1\n[data]\n1=quote\n");
  std::uint32_t quote_frame = 0;
  int quote_face = 0;
  At(100, [&] { OpenDialog(); });
  At(200, [&] {
    ClickDialog(kBesideFrameX, kBesideFrameY);
    ClickDialog(kFacePickerX, kFacePickerY);
  });
  At(300, [&] { CloseDialog(); });
  // Read after the close but before the run ends, while the quote window is still up to show the
  // new frame and face.
  At(400, [&] {
    quote_frame = PixelAt(kQuoteFrameX, kQuoteFrameY);
    quote_face = QuoteFace();
  });
  Run();
  EXPECT_EQ(quote_frame, kLime);
  EXPECT_EQ(quote_face, 2);
  // r keeps its place, and the five missing settings are added behind it, still inside [config]
  // and ahead of [data].
  EXPECT_EQ(ReadData(), "[config]\nr=2\nt=5\nf=2\nface=2\nccb=0\nccb2=0\n[data]\n1=quote\n");
}

TEST_F(DialogTest, ASecondOpeningShowsWhatTheFirstLeft) {
  WriteData("[config]\nt=20\nf=1\nface=4\n");
  std::uint32_t colour = 0;
  int face = 0;
  std::string time;
  // Starts as the opposite of what is expected, so the test fails if the action that reads it
  // never runs.
  bool cycle = true;
  At(100, [&] { OpenDialog(); });
  At(200, [&] {
    ClickDialog(kBesideFrameX, kBesideFrameY);  // lime
    ClickDialog(kFacePickerX, kFacePickerY);    // face 5
    screen.PressKey(vk::kDown);                 // 19
  });
  At(300, [&] {
    CloseDialog();
    // Every value differs from what the dialog was left with, so a second opening that read the
    // file again would show up in each check below.
    WriteData("[config]\nt=44\nf=6\nface=11\nccb=1\n");  // edited meanwhile
  });
  At(400, [&] { OpenDialog(); });
  At(500, [&] {
    colour = DialogPixelAt(kFrameEdgeX, kFrameEdgeY);
    face = PickedFace();
    time = config->TimerSpin->Text();
    cycle = config->CycleCB->Checked();
    CloseDialog();
  });
  Run();
  EXPECT_EQ(colour, kLime);
  EXPECT_EQ(face, 5);
  EXPECT_EQ(time, "19");
  EXPECT_FALSE(cycle);
}

// The interval is the display time read at the start (4 s, not the default
// 5 s); the one typed in counts from the next start.
TEST_F(DialogTest, TheCountdownRestartsForAFullIntervalAfterTheClose) {
  WriteData("[config]\nt=4\n");
  At(1000, [&] { OpenDialog(); });
  At(2000, [&] { screen.PressKey(vk::kDelete); Type('3'); Type('0'); });
  At(9000, [&] { CloseDialog(); });  // long past the first interval's end
  Run();
  // Closed at 9000 plus the full 4000 gives 13000. A countdown that ran on under the dialog would
  // have ended at 4000, and one using the new time at 39000.
  EXPECT_EQ(ended_at, milliseconds{13000});
  EXPECT_NE(ReadData().find("\nt=30\n"), std::string::npos);
}

// Another writer's hold on the data file's lock, as a copy of the program
// that never lets go would keep it.
class ForeignLockHold {
 public:
  // O_EXCL makes the open fail if a lock file is already there, so held() is true only for a file
  // created here. path_ must stay declared before fd_, whose initializer reads it.
  explicit ForeignLockHold(const std::string& data_file)
      : path_(std::filesystem::path(data_file).parent_path() /
              ("." + std::filesystem::path(data_file).filename().string() + ".lock")),
        fd_(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600)) {
    // Zeroed start and length cover the whole file, and an open file description lock requires
    // l_pid to be 0.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    // The lock belongs to this open file description, not to the process. An ordinary F_SETLK lock
    // would not stand in the way of the dialog's code, which runs in the same process.
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &whole) == 0;
  }
  ~ForeignLockHold() {
    ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  std::string path_;
  int fd_;
  bool held_ = false;
};

// A lock that is never let go costs the dialog's close one bounded wait for
// its five settings together, not one for each; none is written, and the
// user is told so once.
TEST_F(DialogTest, ALockHeldForeverCostsTheCloseOneBoundedWaitAndIsToldOnce) {
  WriteData("[config]\nr=1\n");
  // Optional, so that the hold can begin and end at chosen moments within the script.
  std::optional<ForeignLockHold> hold;
  bool held = false;
  double close_took = 0;
  At(100, [&] { OpenDialog(); });
  At(200, [&] {
    hold.emplace(DataFile());
    held = hold->held();
  });
  // Taken from the real clock, because the wait for the lock passes in real time and not on the
  // script's clock.
  std::chrono::steady_clock::time_point close_asked;
  At(300, [&] {
    close_asked = std::chrono::steady_clock::now();
    CloseDialog();
  });
  At(301, [&] {  // the close has been handled
    close_took = std::chrono::duration<double>(std::chrono::steady_clock::now() - close_asked).count();
    hold.reset();
  });
  testing::internal::CaptureStderr();
  Run();
  const std::string told = testing::internal::GetCapturedStderr();
  // Without the lock in place, the timings below would mean nothing.
  ASSERT_TRUE(held);
  const double bound = std::chrono::duration<double>(win::profile::kLockWait).count();
  EXPECT_GE(close_took, bound - 0.05);
  // Separate waits for the five settings would take about five times the bound.
  EXPECT_LT(close_took, 2 * bound);
  EXPECT_EQ(ReadData(), "[config]\nr=2\n");
  // One line break on stderr means one message.
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("tolven: tolvenar.dat is not written: .tolvenar.dat.lock was held"),
            std::string::npos)
      << told;
}

// --config: the dialog is open over the quote window from the start, and
// the countdown waits for it as after Ctrl+NumPad*.
TEST_F(DialogTest, StartedToConfigureItOpensAtOnceOverTheQuoteWindow) {
  WriteData("[config]\nt=4\n");
  // Has to be set before Run, which starts the program.
  open_configuration = true;
  bool shown_at_once = false, quote_window_up = false, shown_later = false;
  At(20, [&] {
    shown_at_once = DialogShown();
    quote_window_up = screen.IsVisible(QuoteWindowId());
  });
  // Past the 4 seconds of t=4: a countdown that did not wait would have ended the program by now.
  At(6000, [&] { shown_later = DialogShown(); });
  At(7000, [&] { CloseDialog(); });
  Run();
  EXPECT_TRUE(shown_at_once);
  EXPECT_TRUE(quote_window_up);
  EXPECT_TRUE(shown_later);
  // The close at 7000 plus the full 4000.
  EXPECT_EQ(ended_at, milliseconds{11000});
  EXPECT_NE(ReadData().find("\nt=4\n"), std::string::npos);
}

TEST_F(DialogTest, TabAndSpaceWorkTheBoxesInTheirTabOrder) {
  WriteData("[config]\nt=20\n");
  bool cycle = false, cycle_color = true;
  At(100, [&] { OpenDialog(); });  // the time field has the focus
  At(200, [&] {
    screen.PressKey(vk::kTab);
    screen.PressKey(vk::kSpace, 0, " ");  // "Cycle"
    screen.PressKey(vk::kTab);
    screen.PressKey(vk::kSpace, 0, " ");  // "Cycle Color"
    screen.PressKey(vk::kSpace, 0, " ");  // and off again
    screen.PressKey(vk::kTab, backend::kShift);
    screen.PressKey(vk::kTab, backend::kShift);  // back in the time field
    screen.PressKey(vk::kUp);
  });
  At(300, [&] {
    cycle = config->CycleCB->Checked();
    cycle_color = config->CycleCB2->Checked();
    CloseDialog();
  });
  Run();
  EXPECT_TRUE(cycle);
  EXPECT_FALSE(cycle_color);
  EXPECT_NE(ReadData().find("t=21\n"), std::string::npos) << ReadData();
}

// Keyboard users without a mouse: after the boxes, Tab reaches the frame
// preview and then the face picture, each marked while it has the focus;
// Space or Enter clicks it. A mouse click on a picture leaves the focus where
// it was.
TEST_F(DialogTest, TabReachesThePicturesAfterTheBoxesAndSpaceOrEnterClicksThem) {
  WriteData("[config]\nt=20\nf=1\nface=4\n");
  // The mark's first dot, in the picture's top-left corner.
  const auto marked = [&](int x, int y) { return DialogPixelAt(x, y) == 0; };
  constexpr int kPreviewX = 3, kPreviewY = 3;
  bool preview_marked_before = true, preview_marked = false, face_marked = true;
  bool preview_marked_after = true, face_marked_focused = false;
  std::vector<std::uint32_t> colours;
  int face = 0;
  At(100, [&] { OpenDialog(); });
  At(150, [&] {
    ClickDialog(kFacePickerX, kFacePickerY);  // face 5, the time field keeps the focus
    screen.PressKey(vk::kUp);                 // t=21
  });
  At(200, [&] {
    preview_marked_before = marked(kPreviewX, kPreviewY);
    // The focus leaves the time field here, although the face picture was clicked before: that
    // click did not move it.
    for (int i = 0; i < 3; ++i) screen.PressKey(vk::kTab);  // "Cycle", "Cycle Color", the preview
  });
  At(300, [&] {
    preview_marked = marked(kPreviewX, kPreviewY);
    colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
    screen.PressKey(vk::kSpace, 0, " ");
  });
  At(400, [&] {
    colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
    screen.PressKey(vk::kReturn);
  });
  At(500, [&] {
    colours.push_back(DialogPixelAt(kFrameEdgeX, kFrameEdgeY));
    face_marked = marked(kPickedFaceX, kPickedFaceY);
    screen.PressKey(vk::kTab);  // the face picture
  });
  At(600, [&] {
    face_marked_focused = marked(kPickedFaceX, kPickedFaceY);
    preview_marked_after = marked(kPreviewX, kPreviewY);
    screen.PressKey(vk::kSpace, 0, " ");  // face 6
    screen.PressKey(vk::kTab);            // round to the time field
    screen.PressKey(vk::kUp);             // t=22
  });
  At(700, [&] {
    face = PickedFace();
    CloseDialog();
  });
  Run();
  EXPECT_FALSE(preview_marked_before);
  EXPECT_TRUE(preview_marked);
  // Space took red to lime and Enter lime to yellow, which is the f=3 stored below.
  EXPECT_EQ(colours, (std::vector<std::uint32_t>{kRed, kLime, kYellow}));
  EXPECT_FALSE(face_marked);
  EXPECT_TRUE(face_marked_focused);
  EXPECT_FALSE(preview_marked_after);
  EXPECT_EQ(face, 6);
  // Entries that were in the file are rewritten where they stand; the missing ones follow in the
  // order r, ccb, ccb2.
  EXPECT_EQ(ReadData(), "[config]\nt=22\nf=3\nface=6\nr=2\nccb=0\nccb2=0\n");
}

TEST_F(DialogTest, CyclingAndTheDialogTogether) {
  struct Case {
    const char* name;
    const char* entries;
    std::function<void()> in_dialog;
    std::string expected_after_run;
  };
  // With cycling on, the start moves on by one before the dialog opens: f=1 shows as 2, face=4 as
  // 5. A pick in the dialog then adds one more. Whether that pick survives the end of the run
  // depends on which box is ticked and whether it was touched.
  const Case cases[] = {
      {"colour cycling on, a colour picked: the pick stays stored",
       "f=1\nccb2=1\n",  // shows lime (2)
       [this] { ClickDialog(kBesideFrameX, kBesideFrameY); },  // yellow (3)
       "[config]\nf=3\nccb2=1\nr=2\nt=5\nface=1\nccb=0\n"},
      {"face cycling on, a face picked: the start's face is stored at the end",
       "face=4\nccb=1\n",  // shows face 5
       [this] { ClickDialog(kFacePickerX, kFacePickerY); },  // face 6
       "[config]\nface=5\nccb=1\nr=2\nt=5\nf=1\nccb2=0\n"},
      {"face cycling on, a face picked and Cycle cleared: the pick stays",
       "face=4\nccb=1\n",
       [this] {
         ClickDialog(kFacePickerX, kFacePickerY);
         ClickDialog(300, 75);  // the "Cycle" box
       },
       "[config]\nface=6\nccb=0\nr=2\nt=5\nf=1\nccb2=0\n"},
      {"Cycle cleared and ticked again: 1 stored, the quote window writes no face",
       "face=4\nccb=1\n",
       [this] {
         ClickDialog(kFacePickerX, kFacePickerY);
         ClickDialog(300, 75);
         ClickDialog(300, 75);
       },
       "[config]\nface=6\nccb=1\nr=2\nt=5\nf=1\nccb2=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteData(std::string("[config]\n") + c.entries);
    // Read once, so that the three steps keep their distances from the same moment.
    const long long start = screen.Now().count();
    At(start + 100, [&] { OpenDialog(); });
    At(start + 200, [&] { c.in_dialog(); });
    At(start + 300, [&] { CloseDialog(); });
    Run();
    EXPECT_EQ(ReadData(), c.expected_after_run);
  }
}

}  // namespace
}  // namespace app_test
