// The bridge module: the program's tree as ATK objects, handed to AT-SPI
// through atk-bridge, on GLib's default main context, which the program's
// own event loop drives through Prepare and Dispatch.
#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/a11y/accessible.h"
#include "platform/a11y/atk/accessible_object.h"

namespace a11y::atk {

namespace {

// Turns changes in the program's node tree into ATK signals and lets GLib's main context run
// inside a poll loop it does not own. The exported start function installs the ATK utility
// callbacks, makes the types, stores the one bridge in `running` and then starts the AT-SPI
// adaptor, which reaches the tree through GetRoot. Objects are made on first request and kept by
// node; names, states and children are compared with what was last announced, and the differences
// are signalled. In each turn of the loop Prepare comes before Dispatch, which uses the priority
// Prepare stored.
static_assert(sizeof(GPollFD) == sizeof(pollfd), "GLib polls with the system's pollfd");

class AtkBridge;
AtkBridge* running = nullptr;

// ATK's global event listeners, as emission hooks on the signals they name
// ("Gtk:AtkObject:state-change", "Atk:AtkWindow:activate").
struct Listener {
  guint signal = 0;
  gulong hook = 0;
};
std::map<guint, Listener> listeners;
guint last_listener = 0;

gboolean AnnounceUnheard(gpointer);

// Splits a name such as "Gtk:AtkObject:state-change" and uses the second part as the type and the
// third as the signal; the first is ignored. The result is 0, meaning no listener, when the type
// is not registered yet or has no such signal.
guint AddGlobalEventListener(GSignalEmissionHook hook, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
    if (signal) {
      // Detail 0 hooks the signal for all its details. The hook gets its own copy of the event
      // name, which GLib frees when the hook is removed.
      const gulong hook_id =
          g_signal_add_emission_hook(signal, 0, hook, g_strdup(event_type), g_free);
      id = ++last_listener;
      listeners[id] = {signal, hook_id};
    }
  }
  g_strfreev(parts);
  // The first listener triggers the retelling of windows shown earlier. It runs from an idle
  // source, so the caller can finish adding its other listeners before the signals go out.
  if (id && listeners.size() == 1) g_idle_add(AnnounceUnheard, nullptr);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  const auto found = listeners.find(id);
  if (found == listeners.end()) return;
  g_signal_remove_emission_hook(found->second.signal, found->second.hook);
  listeners.erase(found);
}

// The key snoopers (the bridge's own, which asks the registry whether a
// reader takes the key), offered every key before the program sees it.
struct KeyListener {
  AtkKeySnoopFunc listener;
  gpointer data;
};
std::map<guint, KeyListener> key_listeners;

guint AddKeyEventListener(AtkKeySnoopFunc listener, gpointer data) {
  if (!listener) return 0;
  key_listeners[++last_listener] = {listener, data};
  return last_listener;
}

void RemoveKeyEventListener(guint id) { key_listeners.erase(id); }

constexpr std::uint32_t kControlMask = 1u << 2;  // the display's Control bit

// What a toolkit says the key is: the text it types when that is a visible
// character (or typed with Control), else the keysym's name ("space").
std::string KeyString(const Key& key) {
  if (key.text.empty()) return key.name;
  const gunichar first = g_utf8_get_char_validated(key.text.c_str(), gssize(key.text.size()));
  const bool visible = first != gunichar(-1) && first != gunichar(-2) && g_unichar_isgraph(first);
  return visible || (key.state & kControlMask) ? key.text : key.name;
}
AtkObject* GetRoot();
const gchar* ToolkitName() { return "Tolvenar"; }
const gchar* ToolkitVersion() { return "1.0"; }

class AtkBridge final : public Bridge {
 public:
  explicit AtkBridge(Node& root) : root_node_(root) {
    context_ = g_main_context_default();
    // Prepare, query, check and dispatch may be called only by the thread that owns the context,
    // so ownership is held from here until Stop.
    g_main_context_acquire(context_);
  }

  AtkObject* Root() { return Object(&root_node_); }

  AtkObject* Object(Node* node) {
    const auto found = objects_.find(node);
    if (found != objects_.end()) return found->second;
    // The reference from NewAccessible passes to the map, and callers get a borrowed pointer. The
    // node must not be null.
    AtkObject* object = NewAccessible(*node);
    objects_.emplace(node, object);
    return object;
  }

  void Changed(Node& node, Change change) override {
    if (change == Change::Gone) return Forget(node);
    const bool known = objects_.contains(&node);
    // Nobody has asked about it yet; a window appearing is news anyway.
    if (!known && change != Change::Shown && change != Change::Focused) return;
    AtkObject* object = Object(&node);
    // A window that appears was not showing before, even when it was asked
    // about first or made just now: its first showing is told as every
    // later one is.
    if (change == Change::Shown) CacheOf(object).told.states &= ~(kShowing | kActive);
    switch (change) {
      case Change::Name:
        AnnounceNames(object);
        break;
      case Change::Text:
        AnnounceText(object);
        break;
      case Change::States:
        AnnounceStates(object);
        break;
      case Change::Value:
        g_object_notify(G_OBJECT(object), "accessible-value");
        break;
      case Change::Children:
        AnnounceChildren(object);
        break;
      case Change::Shown:
      case Change::Hidden:
        AnnounceWindow(object, change == Change::Shown);
        break;
      case Change::Focused:
        // In a window not yet shown, the window's activation tells it.
        if (Refresh(object).states & kShowing) AnnounceFocus(object);
        break;
      case Change::Gone:
        break;
    }
  }

  bool OfferKey(const Key& key) override {
    std::string string = KeyString(key);
    AtkKeyEventStruct event{};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.state;
    event.keyval = key.keysym;
    event.length = gint(key.text.size());
    event.string = string.data();
    event.keycode = key.code;
    event.timestamp = key.time;
    bool taken = false;
    // A listener may come or go meanwhile: each of those there now is asked.
    const std::map<guint, KeyListener> asked = key_listeners;
    for (const auto& [id, each] : asked)
      if (key_listeners.contains(id) && each.listener(&event, each.data)) taken = true;
    return taken;
  }

  int Prepare(int& timeout_ms, pollfd* fds, int capacity) override {
    g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    // The query returns how many records GLib needs, which can exceed the capacity, hence the min
    // below. A timeout of -1 means no limit: with 500 from the caller and 20 from GLib the result
    // is 20, with -1 from GLib it stays 500.
    const gint count = g_main_context_query(context_, priority_, &timeout,
                                            reinterpret_cast<GPollFD*>(fds), capacity);
    if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) timeout_ms = timeout;
    return std::min(count, capacity);
  }

  // Expects the records that Prepare filled in, in the same order, with the results of the poll
  // written into them.
  void Dispatch(const pollfd* fds, int count) override {
    auto* polled = reinterpret_cast<GPollFD*>(const_cast<pollfd*>(fds));
    if (g_main_context_check(context_, priority_, polled, count)) g_main_context_dispatch(context_);
  }

  void Stop() override {
    unheard_.clear();
    // The adaptor is shut down while the objects and the context still exist. Clearing `running`
    // afterwards lets a late idle callback or ObjectFor find null instead of a deleted bridge.
    atk_bridge_adaptor_cleanup();
    for (auto& [node, object] : objects_) g_object_unref(object);
    objects_.clear();
    g_main_context_release(context_);
    running = nullptr;
    delete this;
  }

  // The bridge listens only once a reader has asked for events, which may
  // be after the windows appeared: they are told again then.
  void AnnounceUnheard() {
    for (Node* window : unheard_)
      if (objects_.contains(window)) AnnounceAppearance(objects_[window]);
    unheard_.clear();
  }

 private:
  void AnnounceNames(AtkObject* object) {
    Cache& cache = CacheOf(object);
    // A copy, because listeners may query the object during the signals and so renew the cached
    // answer that Refresh refers to.
    const Description now = Refresh(object);
    if (now.name != cache.told.name) g_object_notify(G_OBJECT(object), "accessible-name");
    if (now.description != cache.told.description)
      g_object_notify(G_OBJECT(object), "accessible-description");
    cache.told.name = now.name;
    cache.told.description = now.description;
    cache.told.text = now.text;
  }

  // What the typing changed, as the characters removed and inserted, and
  // where the caret went: what a reader echoes.
  void AnnounceText(AtkObject* object) {
    if (!ATK_IS_TEXT(object)) return;
    Cache& cache = CacheOf(object);
    const Description now = Refresh(object);
    const std::string before = cache.told.text, after = now.text;
    cache.told.text = after;
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    while (head > 0 && IsContinuation(before[head])) --head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
      ++tail;
    while (tail > 0 && IsContinuation(before[before.size() - tail])) --tail;
    const auto characters = [](const std::string& s) {
      return gint(g_utf8_strlen(s.data(), gssize(s.size())));
    };
    const gint at = characters(before.substr(0, head));
    const std::string removed = before.substr(head, before.size() - head - tail);
    const std::string inserted = after.substr(head, after.size() - head - tail);
    if (!removed.empty())
      g_signal_emit_by_name(object, "text-remove", at, characters(removed), removed.c_str());
    if (!inserted.empty())
      g_signal_emit_by_name(object, "text-insert", at, characters(inserted), inserted.c_str());
    if (now.caret != cache.told.caret) {
      cache.told.caret = now.caret;
      if (now.caret >= 0) g_signal_emit_by_name(object, "text-caret-moved", gint(now.caret));
    }
  }

  static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

  void AnnounceStates(AtkObject* object) {
    Cache& cache = CacheOf(object);
    const unsigned now = Refresh(object).states;
    const unsigned before = cache.told.states;
    cache.told.states = now;
    const bool window = ATK_IS_WINDOW(object);
    for (unsigned bit = 1; bit <= kLastState; bit <<= 1)
      if (((now ^ before) & bit) && !(window && bit == kActive))
        atk_object_notify_state_change(object, StateOf(State(bit)), (now & bit) != 0);
    // A window that gains or loses the keyboard (shown, hidden, or a modal
    // dialog over it opened or closed) is told as a window manager's focus
    // change is.
    if (window && ((now ^ before) & kActive)) {
      if (now & kActive) {
        Activate(object, true);
      } else {
        g_signal_emit_by_name(object, "deactivate");
        atk_object_notify_state_change(object, ATK_STATE_ACTIVE, FALSE);
      }
    }
  }

  // The activation comes before the state: a reader that hears the state
  // first takes the window for active already and says nothing of it. The
  // control with the focus in it is told after both.
  void Activate(AtkObject* window, bool state_changed) {
    g_signal_emit_by_name(window, "activate");
    if (state_changed) atk_object_notify_state_change(window, ATK_STATE_ACTIVE, TRUE);
    Node* node = CacheOf(window).node;
    if (Node* focused = node ? FocusedWithin(*node) : nullptr) AnnounceFocus(Object(focused));
  }

  void AnnounceFocus(AtkObject* object) {
    CacheOf(object).told.states &= ~kFocused;  // told again, as news
    AnnounceStates(object);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(object);  // the bridge's "focus:" event
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  static Node* FocusedWithin(Node& node) {
    for (int i = 0, n = node.AccessibleChildCount(); i < n; ++i) {
      Node* child = node.AccessibleChild(i);
      if (!child) continue;
      if (child->Describe().states & kFocused) return child;
      if (Node* deeper = FocusedWithin(*child)) return deeper;
    }
    return nullptr;
  }

  void AnnounceChildren(AtkObject* object) {
    Cache& cache = CacheOf(object);
    std::vector<Node*> now;
    for (int i = 0, n = cache.node->AccessibleChildCount(); i < n; ++i)
      now.push_back(cache.node->AccessibleChild(i));
    // May hold nodes that no longer exist, so these pointers are compared and looked up but not
    // dereferenced.
    const std::vector<Node*> before = cache.children;
    cache.children = now;
    // Backwards, so that each index still fits the list as listeners know it. From A, B, C to A, D
    // this sends remove 2, remove 1, then add 1. A mere change of order sends nothing.
    for (std::size_t i = before.size(); i-- > 0;) {
      if (std::ranges::find(now, before[i]) != now.end()) continue;
      const auto found = objects_.find(before[i]);
      if (found != objects_.end())
        g_signal_emit_by_name(object, "children-changed::remove", guint(i), found->second);
    }
    for (std::size_t i = 0; i < now.size(); ++i)
      if (std::ranges::find(before, now[i]) == before.end())
        g_signal_emit_by_name(object, "children-changed::add", guint(i), Object(now[i]));
  }

  // Told again to a reader that came after the window (its state stands).
  void AnnounceAppearance(AtkObject* window) {
    g_signal_emit_by_name(window, "create");
    if (CacheOf(window).told.states & kActive) Activate(window, false);
  }

  // Created, then shown and activated; or deactivated, hidden, destroyed.
  void AnnounceWindow(AtkObject* window, bool shown) {
    AnnounceChildren(Root());
    if (!ATK_IS_WINDOW(window)) return AnnounceStates(window);
    if (shown) {
      if (listeners.empty()) unheard_.push_back(CacheOf(window).node);
      g_signal_emit_by_name(window, "create");
    }
    AnnounceStates(window);
    if (!shown) g_signal_emit_by_name(window, "destroy");
  }

  void Forget(Node& node) {
    const auto found = objects_.find(&node);
    if (found == objects_.end()) return;
    AtkObject* object = found->second;
    // The object leaves the map and loses its node before the signal, so a listener that queries
    // it gets the last cached answer. The bridge's reference goes last, and others may keep the
    // object alive.
    objects_.erase(found);
    CacheOf(object).node = nullptr;
    std::erase(unheard_, &node);
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
  }

  Node& root_node_;
  std::vector<Node*> unheard_;  // windows shown before anyone listened
  GMainContext* context_;
  gint priority_ = 0;
  std::unordered_map<Node*, AtkObject*> objects_;
};

AtkObject* GetRoot() { return running ? running->Root() : nullptr; }

gboolean AnnounceUnheard(gpointer) {
  if (running) running->AnnounceUnheard();
  return G_SOURCE_REMOVE;
}

}  // namespace

AtkObject* ObjectFor(Node* node) { return running ? running->Object(node) : nullptr; }

}  // namespace a11y::atk

extern "C" __attribute__((visibility("default"))) a11y::Bridge* tolven_start_atk_bridge(
    a11y::Node* root) {
  using namespace a11y::atk;
  if (running || !root) return nullptr;

  auto* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;

  PrepareTypes();
  running = new AtkBridge(*root);
  // The bridge reads its own options from the command line; it has none here.
  static char program[] = "tolven";
  static char* arguments[] = {program, nullptr};
  int count = 1;
  char** argv = arguments;
  if (atk_bridge_adaptor_init(&count, &argv) != 0) {
    running->Stop();
    return nullptr;
  }
  return running;
}
