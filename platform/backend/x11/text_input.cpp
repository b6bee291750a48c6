/*
 * Turns key events into UTF-8 text with one input context per window. Events pass through Filter
 * first, and a key press it doesn't claim can go to Typed. ContextFor serves both, opening the
 * input method on its first call and creating contexts as windows get keys. Without a context
 * Typed falls back to XLookupString, whose result is Latin-1.
 */
#include "platform/backend/x11/text_input.h"

#include <X11/Xutil.h>

#include <algorithm>

#include "platform/rtl/code_points.h"

namespace backend::x11 {
namespace {

std::string Latin1ToUtf8(const char* bytes, int count) {
  std::u32string codes;
  // Latin-1 bytes equal their code points; the cast keeps 0xE9 from turning negative where char is
  // signed.
  for (int i = 0; i < count; ++i) codes += static_cast<unsigned char>(bytes[i]);
  return rtl::ToUtf8(codes);
}

}  // namespace

TextInput::~TextInput() {
  // Contexts go before their input method, which method_ closes after this body has run.
  for (const auto& [window, context] : contexts_) XDestroyIC(context);
}

bool TextInput::Filter(XEvent& event) {
  // The context must exist before XFilterEvent, or the first key of a sequence would miss it.
  if (event.type == KeyPress || event.type == KeyRelease)
    ContextFor(event.xkey.window);
  return XFilterEvent(&event, None);
}

std::string TextInput::Typed(XKeyEvent& press) {
  std::string text(32, '\0');
  if (XIC context = ContextFor(press.window)) {
    Status status = 0;
    int length = Xutf8LookupString(context, &press, text.data(),
                                   static_cast<int>(text.size()), nullptr,
                                   &status);
    // Nothing was stored, but length now holds the bytes needed, so the second call fits.
    if (status == XBufferOverflow) {
      text.resize(static_cast<std::size_t>(length));
      length = Xutf8LookupString(context, &press, text.data(), length, nullptr,
                                 &status);
    }
    const bool typed = status == XLookupChars || status == XLookupBoth;
    text.resize(typed ? static_cast<std::size_t>(length) : 0);
  } else {
    const int length = XLookupString(&press, text.data(),
                                     static_cast<int>(text.size()), nullptr,
                                     nullptr);
    text = Latin1ToUtf8(text.data(), length);
  }
  // Bytes of multi-byte UTF-8 characters are 0x80 or higher, so this can't split one.
  std::erase_if(text, [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  return text;
}

void TextInput::Forget(Window window) {
  const auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  XDestroyIC(it->second);
  contexts_.erase(it);
}

XIC TextInput::ContextFor(Window window) {
  if (!tried_) {
    // Set whatever the outcome, so a failed open isn't repeated at each key.
    tried_ = true;
    XSetLocaleModifiers("");
    method_.reset(XOpenIM(display_, nullptr, nullptr, nullptr));
  }
  if (!method_) return nullptr;
  if (const auto it = contexts_.find(window); it != contexts_.end())
    return it->second;
  XIC context = XCreateIC(method_.get(), XNInputStyle,
                          XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                          window, XNFocusWindow, window, nullptr);
  // A failed creation isn't stored, so the window's next key tries again.
  if (context) {
    XSetICFocus(context);
    contexts_.emplace(window, context);
  }
  return context;
}

}  // namespace backend::x11
