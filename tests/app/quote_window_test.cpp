#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>
#include <string>

#include "app/quote_window.h"
#include "platform/backend/virtual_keys.h"
#include "platform/rtl/utf8.h"
#include "store/data_file.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

using std::chrono::milliseconds;

// Colours are 0xRRGGBB, as the screen's pixels hold them.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;
// Where the frame and the face stand in the window: the panel's client area
// begins inside its 1-pixel border.
constexpr int kFrameX = 7, kFrameY = 7;
constexpr int kFaceX = 10, kFaceY = 69;

std::string Config(const std::string& entries) { return "[config]\n" + entries + "[data]\n"; }

int ShownFace(const std::function<std::uint32_t(int, int)>& pixel) {
  return FaceAt(pixel, kFaceX, kFaceY);
}

// With no file the program still starts, falls back to face 1, a red frame and 5000 ms, and shows
// an error text in place of a quotation.
TEST_F(QuoteWindowTest, FirstStartWithoutDataFile) {
  std::string caption, data_during;
  int face = -1;
  std::uint32_t frame = 0;
  Run([&] {
    const backend::WindowId id = QuoteWindowId();
    EXPECT_TRUE(screen.IsVisible(id));
    // The window is 410 x 164. The margins 307 and 302 centre it on a 1024 x 768 screen: 2 * 307 +
    // 410 = 1024 and 2 * 302 + 164 = 768.
    EXPECT_EQ(screen.Bounds(id), (backend::Rect{307, 302, 717, 466}));
    EXPECT_EQ(screen.Title(id), "Tolvenar v1.0");
    EXPECT_EQ(screen.FocusedWindow(), id);
    caption = Form1->Quote->Caption();
    face = ShownFace([&](int x, int y) { return PixelAt(x, y); });
    frame = PixelAt(kFrameX, kFrameY);
    data_during = ReadData();
  });
  EXPECT_EQ(caption, "\r\r\rFile Error - Contact Tech Support");
  EXPECT_EQ(face, 1);
  EXPECT_EQ(frame, kRed);
  // "r" is stored before the window is first shown.
  EXPECT_EQ(data_during, "[config]\nr=2\n");
  EXPECT_EQ(ended_at, milliseconds{5000});
  EXPECT_EQ(ReadData(), "[config]\nr=2\n");
}

// The entry shown is r as read, even outside 1..c; the entry stored is r + 1, or 1 once r has
// reached c. So r=7 with c=5 shows entry 7 and stores 1, and r=-3 stores -2. Numbers keep their
// low 16 bits: 65537 becomes 1. An unreadable r counts as 1.
TEST_F(QuoteWindowTest, ShowsTheStoredQuotationAndStoresTheNext) {
  struct Case {
    const char* r;
    const char* c;
    const char* shown_key;
    const char* stored_r;
  };
  const Case cases[] = {
      {"1", "25", "1", "2"},   {"3", "3", "3", "1"},     {"7", "5", "7", "1"},
      {"0", "25", "0", "1"},   {"26", "25", "26", "1"},  {"65537", "25", "1", "2"},
      {"-3", "25", "-3", "-2"}, {"x", "y", "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("r=") + c.r + " c=" + c.c);
    // The file holds a single quotation, under the expected key, so the caption proves which key
    // was looked up.
    WriteData(std::string("[config]\nr=") + c.r + "\nc=" + c.c + "\n[data]\n" + c.shown_key +
              "=shown\n");
    std::string caption;
    Run([&] { caption = Form1->Quote->Caption(); });
    EXPECT_EQ(caption, "\r\r\rshown");
    // The newlines on both sides keep "r=1" from matching inside a longer entry such as "r=12".
    EXPECT_NE(ReadData().find(std::string("\nr=") + c.stored_r + "\n"), std::string::npos)
        << ReadData();
  }
}

TEST_F(QuoteWindowTest, ShorterQuotationsStartLower) {
  struct Case {
    std::string text;
    int returns;
  };
  const auto repeat = [](std::size_t times, const std::string& part) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
  };
  // Words of four letters: n characters wrap to lines that fit below the returns.
  const auto words = [](std::size_t characters) {
    std::string text;
    while (text.size() < characters) text += text.size() % 5 == 4 ? ' ' : 'a';
    text.back() = 'a';  // the file's reader drops a blank at the end
    return text;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 3},
      {words(90), 3},
      {words(91), 2},
      {words(180), 2},
      {words(181), 1},
      {words(225), 1},
      {words(226), 0},
      {repeat(90, "\xC3\xA9"), 3},  // two bytes, one character each
      {std::string(300, 'a'), 0},    // read as its first 255 characters
      // Where the text laid out would pass the label's bottom (131 pixels)
      // below the returns (17 each), fewer of them: a word of 180 letters
      // is cut into six lines (102 pixels), 120 Japanese characters take
      // six lines of the Japanese face's 20 pixels, 90 of them five.
      {std::string(180, 'a'), 1},
      {std::string(100, 'a'), 2},
      {repeat(120, "\xE3\x81\x82"), 0},
      {repeat(90, "\xE3\x81\x82"), 1},
      {repeat(60, "\xE3\x81\x82"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    WriteData(Config("r=1\n") + "1=" + c.text + "\n");
    std::string caption;
    Run([&] { caption = Form1->Quote->Caption(); });
    // Only the long case, all ASCII, passes 255 characters.
    const std::string expected_text =
        rtl::CharacterCount(c.text) > 255 ? c.text.substr(0, 255) : c.text;
    EXPECT_EQ(caption, std::string(std::size_t(c.returns), '\r') + expected_text);
  }
}

TEST_F(QuoteWindowTest, AnAmpersandUnderlinesTheNextCharacterAndTwoShowOne) {
  auto shown = [&](const std::string& quote) {
    WriteData(Config("r=1\n") + "1=" + quote + "\n");
    std::vector<std::uint32_t> pixels;
    Run([&] { pixels = screen.Pixels(QuoteWindowId()); });
    return pixels;
  };
  // The window's width, needed to turn a pixel index back into a row: 2877 / 410 is row 7.
  const int width = 410;
  // The rows on which two windows differ.
  auto differing_rows = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::set<int> rows;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) rows.insert(int(i) / width);
    return rows;
  };
  const auto plain = shown("xy"), underlined = shown("x&y"), doubled = shown("x&&y");
  const std::set<int> underline_rows = differing_rows(plain, underlined);
  ASSERT_FALSE(underline_rows.empty());
  // The set is sorted, so last minus first is the height of the changed band. At most two adjacent
  // rows may differ; a drawn "&" or a shifted letter would change more.
  EXPECT_LE(*underline_rows.rbegin() - *underline_rows.begin(), 1) << "only an underline is added";
  // One "&" is drawn, a whole glyph high, and no underline.
  EXPECT_GT(differing_rows(plain, doubled).size(), 5u);
  EXPECT_NE(doubled, underlined);
}

// Compares pixels, so decoding and drawing are tested together: the byte E9 must end up as the
// same glyph as the UTF-8 pair C3 A9.
TEST_F(QuoteWindowTest, QuotationsFromWindowsAndFromLinuxEditorsLookAlike) {
  auto shown = [&](const std::string& quote) {
    WriteData(Config("r=1\n") + "1=" + quote + "\n");
    std::vector<std::uint32_t> pixels;
    Run([&] { pixels = screen.Pixels(QuoteWindowId()); });
    return pixels;
  };
  const auto utf8 = shown("Caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve");
  EXPECT_EQ(shown("Caf\xE9 \x97 na\xEFve"), utf8);  // the same text in Windows-1252
  // Plain letters must look different; otherwise the match above could come from accents being
  // dropped in both encodings.
  EXPECT_NE(shown("Cafe - naive"), utf8);
}

// The frame's colour (f, stepped when ccb2 is set) and the face (face,
// stepped when ccb is set): what shows, and what the close stores.
TEST_F(QuoteWindowTest, FrameColourAndFaceAndTheirCycling) {
  enum Shown { kFrameColour, kFaceNumber };
  struct Case {
    const char* entries;
    Shown what;
    std::uint32_t shown;                // the colour, or the face's number
    std::optional<std::string> stored;  // the entry written at close, else none
  };
  // Numbers keep their low 8 bits: f=264 becomes 8, past the last colour, and shows as red, while
  // face=279 becomes 23. A step happens when the switch's low byte is exactly 1, so 257 steps and
  // 2 does not. The stepped value is both shown and stored: f=3 shows colour 4, blue, and stores
  // f=4. Colour 7 and face 23 step round to 1.
  const Case cases[] = {
      {"f=7\nccb2=1\n", kFrameColour, kRed, "f=1"},
      {"f=3\nccb2=1\n", kFrameColour, kBlue, "f=4"},
      {"f=3\nccb2=0\n", kFrameColour, kYellow, {}},
      {"f=0\n", kFrameColour, kRed, {}},
      {"f=264\nccb2=0\n", kFrameColour, kRed, {}},
      {"f=2\nccb2=257\n", kFrameColour, kYellow, "f=3"},
      {"f=2\nccb2=2\n", kFrameColour, 0x00FF00, {}},
      {"face=23\nccb=1\n", kFaceNumber, 1, "face=1"},
      {"face=0\nccb=0\n", kFaceNumber, 1, {}},
      {"face=7\n", kFaceNumber, 7, {}},
      {"face=5\nccb=2\n", kFaceNumber, 5, {}},
      {"face=5\nccb=257\n", kFaceNumber, 6, "face=6"},
      {"face=279\n", kFaceNumber, 23, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    WriteData(Config(std::string("r=1\n") + c.entries));
    std::uint32_t shown = 0;
    std::string before_close;
    Run([&] {
      shown = c.what == kFrameColour
                  ? PixelAt(kFrameX, kFrameY)
                  : std::uint32_t(ShownFace([&](int x, int y) { return PixelAt(x, y); }));
      // The start has already rewritten r, so "nothing stored at close" is judged against the file
      // as it stands while the window is up, not against the text written above.
      before_close = ReadData();
    });
    EXPECT_EQ(shown, c.shown);
    if (c.stored) {
      EXPECT_NE(ReadData().find("\n" + *c.stored + "\n"), std::string::npos) << ReadData();
    } else {
      EXPECT_EQ(ReadData(), before_close);
    }
  }
}

// Seconds become milliseconds and are then cut to 16 bits: 60 gives 60000, which fits, but 100
// gives 100000 - 65536 = 34464 ms. Unreadable text gives the default 5000.
TEST_F(QuoteWindowTest, DisplayTimeIsTheLow16BitsOfItsMilliseconds) {
  struct Case {
    const char* t;
    milliseconds closes_at;
  };
  const Case cases[] = {{"3", milliseconds{3000}},
                        {"60", milliseconds{60000}},
                        {"100", milliseconds{100000 % 65536}},
                        {"junk", milliseconds{5000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    WriteData(Config(std::string("t=") + c.t + "\n"));
    Run();
    EXPECT_EQ(ended_at, c.closes_at);
  }
}

// Zero means no countdown, so the callback has to close the window itself for the run to end. The
// ten minutes are virtual time.
TEST_F(QuoteWindowTest, DisplayTimeZeroKeepsTheWindowUp) {
  WriteData(Config("t=0\n"));
  bool visible_after_ten_minutes = false;
  Run(
      [&] {
        visible_after_ten_minutes = screen.IsVisible(QuoteWindowId());
        Form1->Close();
      },
      milliseconds{600'000});
  EXPECT_TRUE(visible_after_ten_minutes);
  EXPECT_EQ(ended_at, milliseconds{600'000});
}

TEST_F(QuoteWindowTest, EscapeClosesAtOnceAndStoresWhatTheCountdownsCloseStores) {
  const std::string start = Config("r=1\nc=2\nf=3\nface=5\nccb=1\nccb2=1\nt=9\n") + "1=One\n";
  WriteData(start);
  Run();
  const std::string after_countdown = ReadData();
  EXPECT_EQ(ended_at, milliseconds{9000});

  // The first run moved the face and colour on, so the second needs the original content for the
  // two results to be comparable.
  WriteData(start);
  Run([&] { screen.PressKey(backend::vk::kEscape); }, milliseconds{1200});
  EXPECT_EQ(ended_at, milliseconds{1200});
  EXPECT_EQ(ReadData(), after_countdown);
  EXPECT_NE(after_countdown.find("\nface=6\n"), std::string::npos) << after_countdown;
  EXPECT_NE(after_countdown.find("\nf=4\n"), std::string::npos) << after_countdown;

  // With a modifier held it is some other key's business.
  for (unsigned modifier : {backend::kShift, backend::kCtrl, backend::kAlt}) {
    WriteData(start);
    Run([&] { screen.PressKey(backend::vk::kEscape, modifier); }, milliseconds{1200});
    EXPECT_EQ(ended_at, milliseconds{9000}) << modifier;
  }
}

// Failing to store must neither stop the quotation from showing nor change the exit code, which
// Run checks.
TEST_F(QuoteWindowTest, ReadOnlyDataFileIsShownAndLeftAlone) {
  const std::string content = Config("r=4\n") + "4=kept\n";
  WriteData(content);
  std::filesystem::permissions(DataFile(), std::filesystem::perms::owner_read);
  std::string caption;
  Run([&] { caption = Form1->Quote->Caption(); });
  EXPECT_EQ(caption, "\r\r\rkept");
  EXPECT_EQ(ReadData(), content);
}

}  // namespace
}  // namespace app_test
