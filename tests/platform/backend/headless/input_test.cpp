/*
 * Checks how HeadlessBackend turns key presses, pointer clicks and scripted actions into events,
 * and which window gets them. Keys follow the focus, the pointer follows what is shown on the
 * screen, and scripted actions follow the backend's own clock. The tests drain the Paint and focus
 * events that showing a window causes, so that only input is left to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/virtual_keys.h"
#include "tests/platform/backend/headless/drain.h"

namespace backend {
namespace {

using std::chrono::milliseconds;

TEST(HeadlessInput, KeysGoToTheFocusedWindowOrAreLost) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {0, 0, 10, 10}});
  b.PressKey('A', 0, "a");  // nothing has the focus yet
  EXPECT_TRUE(Drain(b).empty());

  b.ShowWindow(w, true);
  Drain(b);
  b.PressKey(vk::kMultiply, kCtrl);
  b.PressKey('8', kShift, "*");
  const std::vector<Event> events = Drain(b);
  // Each PressKey gives a press and a release. The count is asserted because the loop below
  // indexes four events.
  ASSERT_EQ(events.size(), 4u);
  const struct {
    EventType type;
    int vk;
    unsigned modifiers;
    const char* text;
  } expected[] = {{EventType::KeyDown, vk::kMultiply, kCtrl, ""},
                  {EventType::KeyUp, vk::kMultiply, kCtrl, ""},
                  {EventType::KeyDown, '8', kShift, "*"},
                  {EventType::KeyUp, '8', kShift, ""}};  // only a press types
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, expected[i].type);
    EXPECT_EQ(events[i].window, w);
    EXPECT_EQ(events[i].vk, expected[i].vk);
    EXPECT_EQ(events[i].modifiers, expected[i].modifiers);
    EXPECT_EQ(events[i].text, expected[i].text);
  }
}

TEST(HeadlessInput, ThePointerReachesTheTopmostShownWindowUnderIt) {
  HeadlessBackend b;
  const WindowId low = b.CreateWindow({.bounds = {10, 10, 50, 50}});
  const WindowId high = b.CreateWindow({.bounds = {30, 30, 60, 60}, .stay_on_top = true});
  // A popup, like a hint, lets the pointer through to what lies beneath.
  const WindowId popup = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {0, 0, 100, 100}});
  // low is shown after high, yet stays beneath it, since high is a stay-on-top window.
  b.ShowWindow(high, true);
  b.ShowWindow(low, true);
  b.ShowWindow(popup, true);
  Drain(b);

  // The rows are one pointer journey, so their order matters: left names the window hit by the row
  // before, or 0 if none is left. pos is the screen point less the window's top left corner: {49,
  // 29} in low, which starts at {10, 10}, gives {39, 19}.
  const struct {
    Point at;
    WindowId window;
    Point pos;
    WindowId left;  // the window the pointer was in before, told it has left
  } cases[] = {{{12, 15}, low, {2, 5}, 0},
               {{40, 40}, high, {10, 10}, low},  // both: the one above
               {{49, 29}, low, {39, 19}, high},
               {{20, 20}, low, {10, 10}, 0},      // still inside: no leaving
               {{50, 50}, high, {20, 20}, low},   // low's right edge is outside it
               {{5, 5}, 0, {}, high}};            // the desktop: nobody hears
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    b.Click(c.at, 3);
    EXPECT_EQ(b.Pointer(), c.at);
    std::vector<Event> events = Drain(b);
    // The leaving comes before anything the new window hears. It is taken off here so that the
    // rest can be compared alike for all rows.
    if (c.left != 0) {
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events.front().type, EventType::MouseLeave);
      EXPECT_EQ(events.front().window, c.left);
      events.erase(events.begin());
    }
    // On the desktop the click adds nothing, so the leaving, if any, was the only event.
    if (c.window == 0) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 3u);
    const EventType order[] = {EventType::MouseMove, EventType::ButtonDown, EventType::ButtonUp};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(events[i].type, order[i]);
      EXPECT_EQ(events[i].window, c.window);
      EXPECT_EQ(events[i].pos, c.pos);
    }
    EXPECT_EQ(events[1].button, 3);
  }
}

TEST(HeadlessInput, ScriptedInputArrivesAtItsTime) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {0, 0, 10, 10}});
  b.ShowWindow(w, true);
  Drain(b);
  // The actions capture b and w by reference, and the loop below runs them while both are still in
  // scope.
  b.At(milliseconds{700}, [&] { b.MoveMouse({3, 4}); });
  b.At(milliseconds{900}, [&] { b.RequestClose(w); });

  std::vector<std::pair<EventType, milliseconds>> seen;
  while (b.Now() < milliseconds{2000}) {
    while (auto e = b.PollEvent()) seen.emplace_back(e->type, b.Now());
    // The wait is limited to the time that remains, and the queue is polled after it, so Now()
    // still reads the moment of arrival when the event is recorded.
    b.WaitForEvent(milliseconds{2000} - b.Now());
  }
  EXPECT_EQ(seen, (std::vector<std::pair<EventType, milliseconds>>{
                      {EventType::MouseMove, milliseconds{700}},
                      {EventType::CloseRequest, milliseconds{900}}}));
}

}  // namespace
}  // namespace backend
