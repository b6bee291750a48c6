/*
 * Runs the backend against an X server without a window manager and checks the outcome from
 * outside: the probe reads properties, focus and geometry as another client, and ReadScreen reads
 * the pixels shown. Requests and events travel asynchronously, so a test calls Sync, or awaits an
 * event or a state, before it looks at what the server holds. Tests that count on an event being
 * new first consume the earlier ones. The expected coordinates assume a screen of 1024 by 768.
 */
#include <gtest/gtest.h>
// After gtest: X.h defines names such as None as macros.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/virtual_keys.h"
#include "tests/platform/backend/x11/x_fixture.h"

namespace x11_test {
namespace {

using namespace backend;
using X11Backend = OnXServer<false>;

// Atom is an unsigned long in Xlib but 32 bits wide in the protocol, so comparing it with 32-bit
// property items loses nothing.
bool Has(const std::vector<std::uint32_t>& items, Atom item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Sets an environment variable for one scope, as it was afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because setenv may invalidate the pointer getenv returned. An unset
    // variable leaves old_ empty, which keeps it apart from one set to the empty string, and the
    // destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(X11Backend, WithoutAServerThereIsNoBackendButAReason) {
  for (const char* display : {static_cast<const char*>(nullptr), "", ":4711"}) {
    SCOPED_TRACE(display ? display : "(unset)");
    // Lives for one round of the loop, so the real $DISPLAY is back before the next value is
    // tried, and also when an assertion leaves the test early.
    const ScopedEnv env("DISPLAY", display);
    const rtl::Result<std::unique_ptr<Backend>> opened = OpenBackend();
    ASSERT_FALSE(opened);
    const std::string& error = opened.error().text;
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Only a display that was named can be looked for in the message; the unset and empty cases
    // need just some one-line reason.
    if (display && *display) {
      EXPECT_NE(error.find(display), std::string::npos) << error;
    }
  }
}

// The handler is the process's, so the probe's own requests show it: a
// window gone is no fault; any other refusal is told once for its kind.
TEST_F(X11Backend, XErrorsAreToldOnceUnlessHarmless) {
  Display* d = probe_->display();
  const Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, gone);
  // The XSync belongs inside the capture: Xlib buffers requests, and the server's errors reach the
  // handler only once the round trip is made.
  const auto told = [&](const std::function<void()>& requests) {
    testing::internal::CaptureStderr();
    requests();
    XSync(d, False);
    return testing::internal::GetCapturedStderr();
  };
  // The id was valid until the window was destroyed, so all three requests fail with BadWindow,
  // and none may print anything.
  EXPECT_EQ(told([&] {
              XMapWindow(d, gone);
              XRaiseWindow(d, gone);
              XSetInputFocus(d, gone, RevertToParent, CurrentTime);
            }),
            "");
  // Depth 7 is one the server is expected not to support, so the pixmap is refused for a reason
  // other than a vanished window.
  const auto bad_depth = [&] { XCreatePixmap(d, DefaultRootWindow(d), 1, 1, 7); };
  const std::string first = told(bad_depth);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
  EXPECT_EQ(first.rfind("tolven: ", 0), 0u) << first;
  EXPECT_NE(first.find("CreatePixmap"), std::string::npos) << first;
  // The same refusal a second time must stay silent.
  EXPECT_EQ(told(bad_depth), "");
}

TEST_F(X11Backend, PresentedPixelsAreWhatTheScreenShows) {
  // 23 by 17 pixels: with unequal sides, a mix-up of width and height would show.
  const Rect bounds{100, 80, 123, 97};
  const Size size{bounds.Width(), bounds.Height()};
  const WindowId w = Shown({.bounds = bounds, .stay_on_top = true, .title = "quote"});
  EXPECT_EQ(probe_->ScreenRect(w), bounds);

  const std::vector<std::uint32_t> first = Pattern(size, 1);
  backend_->Present(w, {first.data(), size.width, size.height, size.width});
  std::vector<std::uint32_t> seen(first.size());
  ASSERT_TRUE(ReadScreen(bounds, seen.data()));
  EXPECT_EQ(seen, first);

  // A second picture, read from rows wider than the client.
  const Size wide{size.width + 3, size.height};
  // Rows are 26 pixels apart but only 23 are shown, so the picture and the screen need different
  // strides: the pixel at 0,1 is second[26] and seen[23].
  const std::vector<std::uint32_t> second = Pattern(wide, 2);
  backend_->Present(w, {second.data(), size.width, size.height, wide.width});
  ASSERT_TRUE(ReadScreen(bounds, seen.data()));
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      ASSERT_EQ(seen[PixelIndex(size.width, x, y)], second[PixelIndex(wide.width, x, y)])
          << "at " << x << "," << y;

  // Partly off the screen: the part on it, the rest left as it was.
  constexpr std::uint32_t kUntouched = 0xABCDEF;
  // Of the columns 1020 to 1029 only the first four are on the screen. The last six entries of
  // edge must keep kUntouched, which shows that the read wrote nothing for them.
  std::vector<std::uint32_t> on_screen(4), edge(10, kUntouched);
  ASSERT_TRUE(ReadScreen({1020, 0, 1024, 1}, on_screen.data()));
  ASSERT_TRUE(ReadScreen({1020, 0, 1030, 1}, edge.data()));
  std::vector<std::uint32_t> expected = on_screen;
  expected.resize(10, kUntouched);
  EXPECT_EQ(edge, expected);
  // A rectangle wholly off the screen is a failure, unlike one that is partly on it.
  EXPECT_FALSE(ReadScreen({1024, 0, 1030, 5}, edge.data()));
  EXPECT_EQ(backend_->ScreenSize(), (Size{1024, 768}));
}

TEST_F(X11Backend, ShownWindowsTakeTheFocusAndHandItBackToTheirOwner) {
  const WindowId quote = Shown({.bounds = {0, 0, 50, 40}});
  EXPECT_EQ(probe_->Focus(), quote);

  const WindowId hint = Shown({.kind = WindowKind::Popup, .bounds = {10, 10, 30, 20}});
  XWindowAttributes attributes{};
  XGetWindowAttributes(probe_->display(), hint, &attributes);
  // Override-redirect keeps window managers from placing, framing or focusing the popup; the focus
  // must therefore still be with the quote window.
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(probe_->Focus(), quote);

  const WindowId dialog =
      Shown({.kind = WindowKind::Dialog, .bounds = {60, 0, 90, 30}, .owner = quote});
  EXPECT_EQ(probe_->Focus(), dialog);
  // No window manager runs here to pass the focus on, and X itself would revert it at most to the
  // parent or the root, so the return to the owner has to come from the backend.
  backend_->ShowWindow(dialog, false);
  EXPECT_TRUE(AwaitEvent(EventType::FocusGained, quote));
  EXPECT_EQ(probe_->Focus(), quote);
}

TEST_F(X11Backend, ABorderlessWindowAsksForNoDecorationAndToStayAbove) {
  // Two rows of two pixels with a stride of three: entries 0, 1, 3 and 4 are the picture, while 2
  // and 5 are padding that must not reach the property.
  const std::uint32_t icon[] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
  const WindowId w = backend_->CreateWindow(
      {.bounds = {10, 20, 420, 184}, .stay_on_top = true, .icon = PixelView{icon, 2, 2, 3}});
  Sync();

  // The first word says which fields count: 2 stands for the decorations, the third word, and 0
  // there asks for none.
  EXPECT_EQ(probe_->Words(w, "_MOTIF_WM_HINTS"), (std::vector<std::uint32_t>{2, 0, 0, 0, 0}));
  EXPECT_TRUE(Has(probe_->Words(w, "_NET_WM_STATE"), probe_->Intern("_NET_WM_STATE_ABOVE")));
  // The length is spelled out because the value holds NULs: 7 bytes for the instance name and 9
  // for the class name, each with its terminator.
  EXPECT_EQ(probe_->Bytes(w, "WM_CLASS").bytes, std::string("tolven\0Tolvenar\0", 16));
  // Width, height, then opaque 0xAARRGGBB pixels; the stride's extra column is not part of it.
  // Then the same twice as large, each pixel a 2 x 2 block, for dense screens.
  constexpr std::uint32_t a = 0xFF112233, b = 0xFF445566, c = 0xFFAABBCC, d = 0xFFDDEEFF;
  EXPECT_EQ(probe_->Words(w, "_NET_WM_ICON"),
            (std::vector<std::uint32_t>{2, 2, a, b, c, d,  //
                                        4, 4, a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}));
  EXPECT_TRUE(Has(probe_->Words(w, "WM_PROTOCOLS"), probe_->Intern("WM_DELETE_WINDOW")));
  // A normal window, which managers give the keyboard (F1, Ctrl+NumPad*).
  EXPECT_TRUE(probe_->Words(w, "_NET_WM_WINDOW_TYPE").empty());
  XWMHints* wm_hints = XGetWMHints(probe_->display(), w);
  ASSERT_TRUE(wm_hints);
  // Without the input hint a manager may take the window for one that never wants the keyboard.
  EXPECT_TRUE((wm_hints->flags & InputHint) && wm_hints->input);
  XFree(wm_hints);

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(probe_->display(), w, &hints, &supplied));
  EXPECT_TRUE(hints.flags & USPosition);
  EXPECT_EQ(hints.win_gravity, StaticGravity);  // the position is the client's
}

TEST_F(X11Backend, ADialogHasAFixedSizeACloseButtonAndAnOwner) {
  const WindowId owner = backend_->CreateWindow({.bounds = {0, 0, 50, 40}});
  const WindowId dialog = backend_->CreateWindow(
      {.kind = WindowKind::Dialog, .bounds = {100, 100, 380, 300}, .owner = owner});
  Sync();

  // Functions: move and close; decorations: border and title, no menu or buttons besides.
  EXPECT_EQ(probe_->Words(dialog, "_MOTIF_WM_HINTS"), (std::vector<std::uint32_t>{3, 4 | 32, 2 | 8, 0, 0}));
  EXPECT_EQ(probe_->Words(dialog, "_NET_WM_WINDOW_TYPE"),
            (std::vector<std::uint32_t>{std::uint32_t(probe_->Intern("_NET_WM_WINDOW_TYPE_DIALOG"))}));
  EXPECT_TRUE(probe_->Words(dialog, "_NET_WM_STATE").empty());  // not asked to stay on top
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(probe_->display(), dialog, &hints, &supplied));
  ASSERT_TRUE((hints.flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize));
  // 380 - 100 gives 280 wide and 300 - 100 gives 200 high. Equal minimum and maximum sizes are how
  // a client tells the manager that it cannot be resized.
  EXPECT_EQ(hints.min_width, 280);
  EXPECT_EQ(hints.max_width, 280);
  EXPECT_EQ(hints.min_height, 200);
  EXPECT_EQ(hints.max_height, 200);
  Window transient_for = None;
  ASSERT_TRUE(XGetTransientForHint(probe_->display(), dialog, &transient_for));
  EXPECT_EQ(transient_for, owner);

  backend_->ShowWindow(dialog, true);
  // Sends what a manager sends when the close button is pressed. It reaches the program as an
  // event, which leaves the program to decide what becomes of the window.
  probe_->SendDeleteRequest(dialog);
  EXPECT_TRUE(AwaitEvent(EventType::CloseRequest, dialog));
}

// A hint is a tooltip, without a shadow of a compositor's: it draws its own.
TEST_F(X11Backend, APopupIsATooltipWithoutACompositorsShadow) {
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = {5, 5, 60, 40}});
  Sync();
  EXPECT_EQ(probe_->Words(popup, "_NET_WM_WINDOW_TYPE"),
            (std::vector<std::uint32_t>{std::uint32_t(probe_->Intern("_NET_WM_WINDOW_TYPE_TOOLTIP"))}));
  // One word of 0 tells compositors that know this property to draw no shadow; an absent property
  // would read as an empty list and fail here.
  EXPECT_EQ(probe_->Words(popup, "_COMPTON_SHADOW"), (std::vector<std::uint32_t>{0}));
}

TEST_F(X11Backend, TitlesAreUtf8AndLatin1WhereTheyFit) {
  // WM_NAME is Latin-1 where the title fits: the UTF-8 pair C3 B6 becomes the single byte F6, and
  // C3 9F becomes DF. The en dash, U+2013, lies beyond Latin-1, so that title goes out as
  // UTF8_STRING with its bytes unchanged. _NET_WM_NAME is UTF-8 in every row.
  const struct {
    const char* title;
    const char* wm_name_type;
    std::string wm_name;
  } cases[] = {
      {"Tolvenar", "STRING", "Tolvenar"},
      {"Gr\xC3\xB6\xC3\x9F" "e", "STRING", "Gr\xF6\xDF" "e"},
      {"Zitat \xE2\x80\x93 1", "UTF8_STRING", "Zitat \xE2\x80\x93 1"},  // an en dash
  };
  // The window starts with another title, so each row shows that SetTitle replaces the properties.
  const WindowId w = backend_->CreateWindow({.bounds = {0, 0, 10, 10}, .title = "first"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    backend_->SetTitle(w, c.title);
    Sync();
    const XProbe::Text net = probe_->Bytes(w, "_NET_WM_NAME");
    EXPECT_EQ(net.type, "UTF8_STRING");
    EXPECT_EQ(net.bytes, c.title);
    const XProbe::Text old = probe_->Bytes(w, "WM_NAME");
    EXPECT_EQ(old.type, c.wm_name_type);
    EXPECT_EQ(old.bytes, c.wm_name);
  }
}

TEST_F(X11Backend, AnUncoveredWindowAsksToBePaintedAgain) {
  const WindowId w = backend_->CreateWindow({.bounds = {200, 200, 260, 240}});
  backend_->ShowWindow(w, true);
  // Takes the Paint that mapping caused, so that the one awaited at the end can only come from the
  // uncovering.
  ASSERT_TRUE(AwaitEvent(EventType::Paint, w));

  const WindowId hint = Shown({.kind = WindowKind::Popup, .bounds = {220, 210, 240, 230}});
  backend_->ShowWindow(hint, false);
  EXPECT_TRUE(AwaitEvent(EventType::Paint, w));
}

// Presented before it is shown, a window shows its picture as it is mapped,
// and again when uncovered, with no painting asked of the program until a
// newer picture has been presented.
TEST_F(X11Backend, AWindowPresentedWhileHiddenShowsThatPictureFromItsMapping) {
  const Rect bounds{300, 200, 340, 230};
  const Size size{bounds.Width(), bounds.Height()};
  const WindowId w = backend_->CreateWindow({.bounds = bounds});
  const auto screen = [&] {
    std::vector<std::uint32_t> seen(PixelCount(size));
    EXPECT_TRUE(ReadScreen(bounds, seen.data()));
    return seen;
  };
  // Drains the queue until a Paint for w turns up or the time is over, dropping other events. A
  // true answer comes at once, while a false one costs the whole time, hence the short limit where
  // no Paint is expected and the long one where it is.
  const auto paint_asked = [&](std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
      while (auto e = backend_->PollEvent())
        if (e->type == EventType::Paint && e->window == w) return true;
      backend_->WaitForEvent(std::chrono::milliseconds(10));
    }
    return false;
  };
  // The popup covers 20 by 20 pixels inside the window, so hiding it exposes part of w. The Sync
  // makes sure the server has dealt with this before anyone looks.
  const auto uncover = [&] {
    const WindowId hint = Shown({.kind = WindowKind::Popup, .bounds = {310, 205, 330, 225}});
    backend_->ShowWindow(hint, false);
    backend_->DestroyWindow(hint);
    Sync();
  };

  const std::vector<std::uint32_t> first = Pattern(size, 3);
  backend_->Present(w, {first.data(), size.width, size.height, size.width});
  backend_->ShowWindow(w, true);
  // Waits for the focus rather than for a Paint, since none is due when the window already has its
  // picture.
  ASSERT_TRUE(AwaitEvent(EventType::FocusGained, w));
  EXPECT_EQ(screen(), first);
  uncover();
  EXPECT_FALSE(paint_asked(std::chrono::milliseconds(300)));
  EXPECT_EQ(screen(), first);

  // Presented while the window shows, this picture goes to the screen, but the next uncovering has
  // to ask the program for it again.
  const std::vector<std::uint32_t> second = Pattern(size, 4);
  backend_->Present(w, {second.data(), size.width, size.height, size.width});
  EXPECT_EQ(screen(), second);
  uncover();
  EXPECT_TRUE(paint_asked(std::chrono::seconds(5)));
}

// Read once, the primary monitor is read again when RandR tells of a change:
// here the screen's one output switched to a smaller mode and back.
TEST_F(X11Backend, ThePrimaryMonitorFollowsTheScreensChanges) {
  EXPECT_EQ(backend_->PrimaryMonitor(), (Rect{0, 0, 1024, 768}));
  // True when the command exits with 0; its output is thrown away.
  const auto xrandr = [](const std::string& arguments) {
    return std::system(("xrandr " + arguments + " >/dev/null 2>&1").c_str()) == 0;
  };
  // The mode must be defined, then attached to the output, then selected; && stops at the first
  // step that fails. The numbers are a 40 MHz clock and the horizontal and vertical timings:
  // 40,000,000 / (1056 x 628) is about 60 Hz.
  ASSERT_TRUE(xrandr("--newmode 800x600_test 40 800 840 968 1056 600 601 605 628") &&
              xrandr("--addmode screen 800x600_test") &&
              xrandr("--output screen --mode 800x600_test"));
  // The change is announced by an event some time after xrandr returns, so the new size is awaited
  // rather than read once.
  EXPECT_TRUE(AwaitState([&] { return backend_->PrimaryMonitor() == Rect{0, 0, 800, 600}; }));
  ASSERT_TRUE(xrandr("--output screen --mode 1024x768"));
  EXPECT_TRUE(AwaitState([&] { return backend_->PrimaryMonitor() == Rect{0, 0, 1024, 768}; }));
  // A mode can be removed only when no output has it, so it is detached first and then destroyed.
  // This leaves the server's list of modes as it was.
  xrandr("--delmode screen 800x600_test");
  xrandr("--rmmode 800x600_test");
}

TEST_F(X11Backend, KeysArriveAsVirtualKeysWithModifiersAndText) {
  const WindowId w = Shown({.bounds = {0, 0, 50, 40}});
  // A null text means that the row does not check what is typed; an empty one means that the press
  // must type nothing.
  const struct {
    KeySym key;
    unsigned state;
    int vk;
    unsigned modifiers;
    const char* text;
  } cases[] = {
      {XK_KP_Multiply, ControlMask, vk::kMultiply, kCtrl, nullptr},
      {XK_8, ShiftMask, '8', kShift, "*"},  // the main keyboard's asterisk
      {XK_F1, 0, vk::kF1, 0, ""},
      {XK_a, Mod1Mask, 'A', kAlt, nullptr},
      {XK_a, 0, 'A', 0, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.key));
    // The release must name the same virtual key and modifiers as the press.
    for (const bool press : {true, false}) {
      probe_->SendKey(w, c.key, c.state, press);
      const auto e = AwaitEvent(press ? EventType::KeyDown : EventType::KeyUp, w);
      ASSERT_TRUE(e);
      EXPECT_EQ(e->vk, c.vk);
      EXPECT_EQ(e->modifiers, c.modifiers);
      if (!press) {
        EXPECT_EQ(e->text, "");  // only a press types
      } else if (c.text) {
        EXPECT_EQ(e->text, c.text);
      }
    }
  }
}

TEST_F(X11Backend, ThePointerArrivesInClientCoordinates) {
  const WindowId w = Shown({.bounds = {300, 200, 400, 260}});
  probe_->WarpPointer({345, 217});
  const auto move = AwaitEvent(EventType::MouseMove, w);
  ASSERT_TRUE(move);
  // The pointer was put at 345,217 on the screen and the client area starts at 300,200, which
  // leaves 45,17.
  EXPECT_EQ(move->pos, (Point{45, 17}));

  // The wheel (buttons 4 and 5) is not a button of the program's.
  probe_->SendButton(w, 4, true);
  probe_->SendButton(w, 3, true);
  probe_->SendButton(w, 3, false);
  // Takes the first ButtonDown of any number: had the wheel's button 4 been reported, it would
  // arrive here ahead of button 3 and fail the check below.
  const auto down = AwaitEvent([](const Event& e) { return e.type == EventType::ButtonDown; });
  ASSERT_TRUE(down);
  EXPECT_EQ(down->button, 3);
  // Accepts whatever comes next, so an event of any other kind between the press and the release
  // fails the test.
  const auto up = AwaitEvent([](const Event&) { return true; });
  ASSERT_TRUE(up);
  EXPECT_EQ(up->type, EventType::ButtonUp);
  EXPECT_EQ(up->button, 3);
}

TEST_F(X11Backend, AWaitEndsAtItsTimeoutOrWhenSomethingArrives) {
  using std::chrono::milliseconds;
  const WindowId w = Shown({.bounds = {0, 0, 50, 40}});
  // Events left over from showing the window would end the wait at once, so they are taken out
  // first.
  while (backend_->PollEvent()) {
  }

  const milliseconds start = backend_->Now();
  backend_->WaitForEvent(milliseconds(150));
  const milliseconds waited = backend_->Now() - start;
  // Late by no more than a busy machine's scheduling.
  EXPECT_GE(waited, milliseconds(145));
  EXPECT_LT(waited, milliseconds(300));

  // Another client's message, sent while the backend is waiting.
  std::thread sender([w] {
    // The delay lets the main thread get into its wait before the message is sent.
    std::this_thread::sleep_for(milliseconds(100));
    XProbe().SendDeleteRequest(w);  // its own connection: Xlib's are not shared across threads
  });
  const milliseconds before = backend_->Now();
  // The message comes after about 100 ms, so returning within a second shows that it ended the
  // wait, not the timeout of ten seconds. The lower bound is only 50 ms because the clock is read
  // after the thread has started.
  backend_->WaitForEvent(milliseconds(10000));
  const milliseconds woke = backend_->Now() - before;
  // A std::thread that is destroyed while still joinable ends the process.
  sender.join();
  EXPECT_GE(woke, milliseconds(50));
  EXPECT_LT(woke, milliseconds(1000));
  // The wait only wakes the caller; the event itself must still be there to be taken.
  EXPECT_TRUE(AwaitEvent(EventType::CloseRequest, w));
}

}  // namespace
}  // namespace x11_test
