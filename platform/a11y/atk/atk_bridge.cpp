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

guint AddGlobalEventListener(GSignalEmissionHook hook, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    const guint signal = type ? g_signal_lookup(parts[2], type) : 0;
    if (signal) {
      const gulong hook_id =
          g_signal_add_emission_hook(signal, 0, hook, g_strdup(event_type), g_free);
      id = ++last_listener;
      listeners[id] = {signal, hook_id};
    }
  }
  g_strfreev(parts);
  if (id && listeners.size() == 1) g_idle_add(AnnounceUnheard, nullptr);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  const auto found = listeners.find(id);
  if (found == listeners.end()) return;
  g_signal_remove_emission_hook(found->second.signal, found->second.hook);
  listeners.erase(found);
}

guint AddKeyEventListener(AtkKeySnoopFunc, gpointer) { return 0; }  // keys are not offered
void RemoveKeyEventListener(guint) {}
AtkObject* GetRoot();
const gchar* ToolkitName() { return "Tolvenar"; }
const gchar* ToolkitVersion() { return "1.0"; }

class AtkBridge final : public Bridge {
 public:
  explicit AtkBridge(Node& root) : root_node_(root) {
    context_ = g_main_context_default();
    g_main_context_acquire(context_);
  }

  AtkObject* Root() { return Object(&root_node_); }

  AtkObject* Object(Node* node) {
    const auto found = objects_.find(node);
    if (found != objects_.end()) return found->second;
    AtkObject* object = NewAccessible(*node);
    objects_.emplace(node, object);
    return object;
  }

  void Changed(Node& node, Change change) override {
    if (change == Change::Gone) return Forget(node);
    const auto found = objects_.find(&node);
    if (found == objects_.end()) {
      // Nobody has asked about it yet; a window appearing is news anyway.
      if (change != Change::Shown && change != Change::Focused) return;
    }
    AtkObject* object = Object(&node);
    switch (change) {
      case Change::Name:
        AnnounceNames(object);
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
        AnnounceStates(object);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_focus_tracker_notify(object);  // the bridge's "focus:" event
        G_GNUC_END_IGNORE_DEPRECATIONS
        break;
      case Change::Gone:
        break;
    }
  }

  int Prepare(int& timeout_ms, pollfd* fds, int capacity) override {
    g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    const gint count = g_main_context_query(context_, priority_, &timeout,
                                            reinterpret_cast<GPollFD*>(fds), capacity);
    if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) timeout_ms = timeout;
    return std::min(count, capacity);
  }

  void Dispatch(const pollfd* fds, int count) override {
    auto* polled = reinterpret_cast<GPollFD*>(const_cast<pollfd*>(fds));
    if (g_main_context_check(context_, priority_, polled, count)) g_main_context_dispatch(context_);
  }

  void Stop() override {
    unheard_.clear();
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
    const Description now = Refresh(object);
    if (now.name != cache.told.name) g_object_notify(G_OBJECT(object), "accessible-name");
    if (now.description != cache.told.description)
      g_object_notify(G_OBJECT(object), "accessible-description");
    cache.told.name = now.name;
    cache.told.description = now.description;
    cache.told.text = now.text;
  }

  void AnnounceStates(AtkObject* object) {
    Cache& cache = CacheOf(object);
    const unsigned now = Refresh(object).states;
    const unsigned before = cache.told.states;
    cache.told.states = now;
    for (unsigned bit = 1; bit <= kModal; bit <<= 1)
      if ((now ^ before) & bit) atk_object_notify_state_change(object, StateOf(State(bit)), (now & bit) != 0);
  }

  void AnnounceChildren(AtkObject* object) {
    Cache& cache = CacheOf(object);
    std::vector<Node*> now;
    for (int i = 0, n = cache.node->AccessibleChildCount(); i < n; ++i)
      now.push_back(cache.node->AccessibleChild(i));
    const std::vector<Node*> before = cache.children;
    cache.children = now;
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

  void AnnounceAppearance(AtkObject* window) {
    g_signal_emit_by_name(window, "create");
    if (CacheOf(window).told.states & kActive) g_signal_emit_by_name(window, "activate");
  }

  void AnnounceWindow(AtkObject* window, bool shown) {
    AnnounceChildren(Root());
    const bool was_active = CacheOf(window).told.states & kActive;
    AnnounceStates(window);
    if (!ATK_IS_WINDOW(window)) return;
    if (shown) {
      if (listeners.empty()) unheard_.push_back(CacheOf(window).node);
      AnnounceAppearance(window);
    } else {
      if (was_active) g_signal_emit_by_name(window, "deactivate");
      g_signal_emit_by_name(window, "destroy");
    }
  }

  void Forget(Node& node) {
    const auto found = objects_.find(&node);
    if (found == objects_.end()) return;
    AtkObject* object = found->second;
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
