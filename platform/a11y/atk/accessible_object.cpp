/*
 * Answers ATK's questions about a node of the program's tree by asking the node itself. A node's
 * role picks a set of interface bits, TypeWith registers one GObject type for each set, and
 * NewAccessible makes an object of that type with a Cache attached. The handlers installed in the
 * class and interface tables reach that Cache through Of. Those that need the node's description
 * get it from Refresh, which stores it as the last answer; those about the tree ask the node
 * directly. Once the cache's node pointer is cleared the object still answers, from the last
 * description or with an empty result.
 */
#include "platform/a11y/atk/accessible_object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace a11y::atk {

namespace {

// The parent must come first, since GObject and ATK use the same address as an AtkObject. The
// cache is a pointer because GObject allocates the instance itself and runs no C++ constructors on
// it.
struct TolvenAccessible {
  AtkObject parent;
  Cache* cache;
};
struct TolvenAccessibleClass {
  AtkObjectClass parent;
};

// One bit each, so a set of them is a number from 0 to 31, which TypeWith uses as an index. A
// further bit needs a larger table there.
enum Interface : unsigned { kText = 1, kValue = 2, kImage = 4, kWindow = 8, kAction = 16 };

// The set is fixed when the object is made: a node that later describes itself with another role
// keeps its first interfaces. An alert gives 1 | 8 = 9. AtkComponent has no bit, as BaseType gives
// it to every type.
unsigned InterfacesOf(Role role) {
  switch (role) {
    case Role::Alert:
    case Role::ToolTip:
      return kText | kWindow;
    case Role::Dialog:
      return kWindow;
    case Role::Label:
      return kText;
    case Role::SpinButton:
      return kText | kValue;
    case Role::CheckBox:
      return kAction;
    case Role::Image:
      return kImage | kAction;
    default:
      return 0;
  }
}

AtkRole AtkRoleOf(Role role) {
  switch (role) {
    case Role::Application: return ATK_ROLE_APPLICATION;
    case Role::Alert: return ATK_ROLE_ALERT;
    case Role::Dialog: return ATK_ROLE_DIALOG;
    case Role::ToolTip: return ATK_ROLE_TOOL_TIP;
    case Role::Panel: return ATK_ROLE_PANEL;
    case Role::Label: return ATK_ROLE_LABEL;
    case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
    case Role::SpinButton: return ATK_ROLE_SPIN_BUTTON;
    case Role::Image: return ATK_ROLE_IMAGE;
    case Role::Separator: return ATK_ROLE_SEPARATOR;
    case Role::Filler: return ATK_ROLE_FILLER;
  }
  // Reached only by a value that is none of the enumerators, as each of those returns above.
  return ATK_ROLE_UNKNOWN;
}

// The cast is unchecked, so the object must be one of this file's types. It must also have come
// through NewAccessible, which sets the cache just after g_object_new. Interface pointers such as
// AtkText work too, being the same address.
Cache& Of(gpointer object) { return *reinterpret_cast<TolvenAccessible*>(object)->cache; }

// --- AtkObject

const gchar* GetName(AtkObject* object) {
  Cache& cache = Of(object);
  // The caller gets a pointer it does not own, so the words are copied out of the last
  // description, which any later Refresh overwrites. The pointer holds until the name is asked for
  // again or the object is finalized.
  cache.name = Refresh(object).name;
  return cache.name.c_str();
}

const gchar* GetDescription(AtkObject* object) {
  Cache& cache = Of(object);
  cache.description = Refresh(object).description;
  return cache.description.c_str();
}

AtkObject* GetParent(AtkObject* object) {
  Node* node = Of(object).node;
  Node* parent = node ? node->AccessibleParent() : nullptr;
  // Borrowed: no reference is added for the caller, unlike in RefChild, whose caller must release
  // what it gets.
  return parent ? ObjectFor(parent) : nullptr;
}

gint GetChildCount(AtkObject* object) {
  Node* node = Of(object).node;
  return node ? node->AccessibleChildCount() : 0;
}

AtkObject* RefChild(AtkObject* object, gint index) {
  Node* node = Of(object).node;
  if (!node || index < 0 || index >= node->AccessibleChildCount()) return nullptr;
  Node* child = node->AccessibleChild(index);
  return child ? ATK_OBJECT(g_object_ref(ObjectFor(child))) : nullptr;
}

// Searches the parent's present children, so a node that its parent does not currently list gets
// -1, as do the root and a node that is gone.
gint GetIndexInParent(AtkObject* object) {
  Node* node = Of(object).node;
  Node* parent = node ? node->AccessibleParent() : nullptr;
  if (!parent) return -1;
  for (int i = 0, n = parent->AccessibleChildCount(); i < n; ++i)
    if (parent->AccessibleChild(i) == node) return i;
  return -1;
}

AtkRole GetRole(AtkObject* object) { return AtkRoleOf(Refresh(object).role); }

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  // The cached states would describe a control that no longer exists, so a gone node reports this
  // state alone.
  if (!Of(object).node) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const unsigned states = Refresh(object).states;
  // Walks the bits up to kLastState, which must therefore stay the highest one. States of 5 add
  // showing and focusable here, and visible below.
  for (unsigned bit = 1; bit <= kLastState; bit <<= 1)
    if (states & bit) atk_state_set_add_state(set, StateOf(State(bit)));
  // ATK tells visible from showing and sensitive from enabled; the node has one bit for each pair,
  // so both are set from it.
  if (states & kShowing) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  if (states & kEnabled) atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  return set;
}

// Who names whom: a control and the label beside it.
AtkRelationSet* RefRelationSet(AtkObject* object) {
  AtkRelationSet* set = atk_relation_set_new();
  if (!Of(object).node) return set;
  const Description& d = Refresh(object);
  const std::pair<Node*, AtkRelationType> relations[] = {{d.labelled_by, ATK_RELATION_LABELLED_BY},
                                                         {d.label_for, ATK_RELATION_LABEL_FOR}};
  for (const auto& [node, type] : relations)
    if (AtkObject* target = node ? ObjectFor(node) : nullptr)
      atk_relation_set_add_relation_by_type(set, type, target);
  return set;
}

GObjectClass* atk_object_class = nullptr;  // AtkObject's, above all of ours

// GObject knows nothing of the C++ cache, so it is deleted here, before AtkObject's own finalize
// releases the rest. The nodes the cache points to are not owned and stay.
void Finalize(GObject* object) {
  delete reinterpret_cast<TolvenAccessible*>(object)->cache;
  atk_object_class->finalize(object);
}

// Runs for the base type only; the types made by TypeWith have no class_init and inherit these
// handlers. Run for one of those, it would store our own class as the parent, and Finalize would
// call itself without end.
void BaseClassInit(gpointer klass, gpointer) {
  atk_object_class = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->get_parent = GetParent;
  atk->get_n_children = GetChildCount;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->get_role = GetRole;
  atk->ref_state_set = RefStateSet;
  atk->ref_relation_set = RefRelationSet;
}

// --- AtkComponent: where it stands, and the focus.

// Screen pixels per pixel of the program, as the application says.
double ScaleOf(Node* node) {
  while (node->AccessibleParent()) node = node->AccessibleParent();
  // Only the root's scale counts, and one below 1 is taken as 1.
  return std::max(1.0, node->Describe().scale);
}

// In screen pixels, from the screen's corner, the window's or the parent's.
Extents Relative(AtkObject* object, AtkCoordType coords) {
  Extents e = Refresh(object).extents;
  // Without a node there is no root to ask for the scale, so the last extents go out as they were.
  if (!Of(object).node) return e;
  Node* origin = nullptr;
  if (coords == ATK_XY_PARENT) {
    origin = Of(object).node->AccessibleParent();
  } else if (coords == ATK_XY_WINDOW) {
    // Ends with the topmost ancestor below the root, which is the window. For the window itself
    // that is the window, so its position comes out as 0, 0.
    for (Node* n = Of(object).node; n && n->AccessibleParent(); n = n->AccessibleParent())
      origin = n;
  }
  // An origin without a parent is the application, which has no place of its own to subtract: a
  // window's position in its parent is its position on the screen.
  if (origin && origin->AccessibleParent()) {
    const Extents o = origin->Describe().extents;
    e.x -= o.x;
    e.y -= o.y;
  }
  // Scaled after the subtraction: x 110 in a window at 10 with scale 1.5 gives 150. Each number is
  // rounded by itself, so x 1 and width 1 become 2 and 2, although the right edge alone would
  // round to 3.
  const double scale = ScaleOf(Of(object).node);
  const auto screen = [scale](int pixels) { return int(std::lround(pixels * scale)); };
  return {screen(e.x), screen(e.y), screen(e.width), screen(e.height)};
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coords) {
  const Extents e = Relative(ATK_OBJECT(component), coords);
  if (x) *x = e.x;
  if (y) *y = e.y;
  if (width) *width = e.width;
  if (height) *height = e.height;
}

gboolean GrabFocus(AtkComponent* component) {
  Node* node = Of(component).node;
  return node && node->AccessibleFocus();
}

void ComponentInit(gpointer iface, gpointer) {
  auto* component = static_cast<AtkComponentIface*>(iface);
  component->get_extents = GetExtents;
  component->grab_focus = GrabFocus;
}

// --- AtkText: the words it shows, by character.

glong Characters(const std::string& text) {
  // Counts code points, not bytes; the offsets ATK passes and gets in this section are in the same
  // unit.
  return g_utf8_strlen(text.c_str(), glong(text.size()));
}

gchar* GetText(AtkText* text, gint start, gint end) {
  const std::string& all = Refresh(ATK_OBJECT(text)).text;
  const glong count = Characters(all);
  // A negative end means up to the end of the text. For "héllo", 1 to 3 gives "él", which is three
  // bytes.
  if (end < 0 || end > count) end = gint(count);
  if (start < 0) start = 0;
  // Allocated even when empty, because the caller frees whatever it gets.
  if (start >= end) return g_strdup("");
  const gchar* from = g_utf8_offset_to_pointer(all.c_str(), start);
  const gchar* to = g_utf8_offset_to_pointer(all.c_str(), end);
  return g_strndup(from, gsize(to - from));
}

gint GetCharacterCount(AtkText* text) {
  return gint(Characters(Refresh(ATK_OBJECT(text)).text));
}

gunichar GetCharacterAtOffset(AtkText* text, gint offset) {
  const std::string& all = Refresh(ATK_OBJECT(text)).text;
  // Checked first, as g_utf8_offset_to_pointer does not stop at the end of the string.
  if (offset < 0 || offset >= Characters(all)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
}

gint GetCaretOffset(AtkText* text) { return Refresh(ATK_OBJECT(text)).caret; }

void TextInit(gpointer iface, gpointer) {
  auto* text = static_cast<AtkTextIface*>(iface);
  text->get_text = GetText;
  text->get_character_count = GetCharacterCount;
  text->get_character_at_offset = GetCharacterAtOffset;
  text->get_caret_offset = GetCaretOffset;
}

// --- AtkValue: a number within limits.

void GetValueAndText(AtkValue* value, gdouble* current, gchar** text) {
  const Description& d = Refresh(ATK_OBJECT(value));
  if (current) *current = d.value;
  // The number says it all; the bridge would not free a text given here.
  if (text) *text = nullptr;
}

AtkRange* GetRange(AtkValue* value) {
  const Description& d = Refresh(ATK_OBJECT(value));
  return atk_range_new(d.minimum, d.maximum, nullptr);
}

// A fixed step, since a Description carries limits but no increment.
gdouble GetIncrement(AtkValue*) { return 1; }

void ValueInit(gpointer iface, gpointer) {
  auto* value = static_cast<AtkValueIface*>(iface);
  value->get_value_and_text = GetValueAndText;
  value->get_range = GetRange;
  value->get_increment = GetIncrement;
}

// --- AtkImage: what the picture is for.

const gchar* GetImageDescription(AtkImage* image) { return GetDescription(ATK_OBJECT(image)); }

void GetImageSize(AtkImage* image, gint* width, gint* height) {
  // The choice of origin does not matter here: Relative moves only x and y by it.
  const Extents e = Relative(ATK_OBJECT(image), ATK_XY_SCREEN);
  if (width) *width = e.width;
  if (height) *height = e.height;
}

void GetImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
  const Extents e = Relative(ATK_OBJECT(image), coords);
  if (x) *x = e.x;
  if (y) *y = e.y;
}

void ImageInit(gpointer iface, gpointer) {
  auto* image = static_cast<AtkImageIface*>(iface);
  image->get_image_description = GetImageDescription;
  image->get_image_size = GetImageSize;
  image->get_image_position = GetImagePosition;
}

// --- AtkAction: a click, for what does something when clicked.

gint GetActionCount(AtkAction* action) { return Refresh(ATK_OBJECT(action)).clickable ? 1 : 0; }

const gchar* GetActionName(AtkAction* action, gint i) {
  return i == 0 && GetActionCount(action) ? "click" : nullptr;
}

// Done from the event loop, as ATK asks: the caller gets its answer first.
gboolean ClickNow(gpointer object) {
  // The node may have gone between the request and this call. The reference taken in DoAction
  // keeps the object and its cache alive, so the pointer can still be tested.
  if (Node* node = Of(object).node) node->AccessibleClick();
  return G_SOURCE_REMOVE;
}

gboolean DoAction(AtkAction* action, gint i) {
  if (i != 0 || !GetActionCount(action)) return FALSE;
  // The source owns the added reference and drops it when it is removed, after its one run. TRUE
  // below means the click is queued; what AccessibleClick answers is not passed on.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, ClickNow, g_object_ref(action), g_object_unref);
  return TRUE;
}

void ActionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->get_n_actions = GetActionCount;
  action->get_name = GetActionName;
  action->do_action = DoAction;
}

void NoInit(gpointer, gpointer) {}  // AtkWindow is signals only

GType BaseType() {
  static const GType type = [] {
    GTypeInfo info{};
    info.class_size = sizeof(TolvenAccessibleClass);
    info.class_init = BaseClassInit;
    info.instance_size = sizeof(TolvenAccessible);
    const GType base = g_type_register_static(ATK_TYPE_OBJECT, "TolvenAccessible", &info,
                                              GTypeFlags(0));
    GInterfaceInfo component{};
    component.interface_init = ComponentInit;
    // Added to the base, so the types derived from it in TypeWith have it too.
    g_type_add_interface_static(base, ATK_TYPE_COMPONENT, &component);
    return base;
  }();
  return type;
}

// The type with the interfaces in `mask`, registered on first use.
GType TypeWith(unsigned mask) {
  // Indexed by the mask; 0 marks a type not yet registered, as no valid GType is 0.
  static std::array<GType, 32> types{};
  if (mask == 0) return BaseType();
  if (types[mask]) return types[mask];
  GTypeInfo info{};
  info.class_size = sizeof(TolvenAccessibleClass);
  info.instance_size = sizeof(TolvenAccessible);
  // Type names are unique in the whole process, so the mask goes into the name: an alert's type is
  // TolvenAccessible9.
  const std::string name = "TolvenAccessible" + std::to_string(mask);
  const GType type = g_type_register_static(BaseType(), name.c_str(), &info, GTypeFlags(0));
  const struct {
    unsigned bit;
    GType iface;
    GInterfaceInitFunc init;
  } interfaces[] = {{kText, ATK_TYPE_TEXT, TextInit},
                    {kValue, ATK_TYPE_VALUE, ValueInit},
                    {kImage, ATK_TYPE_IMAGE, ImageInit},
                    {kWindow, ATK_TYPE_WINDOW, NoInit},
                    {kAction, ATK_TYPE_ACTION, ActionInit}};
  for (const auto& i : interfaces) {
    if (!(mask & i.bit)) continue;
    GInterfaceInfo add{};
    add.interface_init = i.init;
    g_type_add_interface_static(type, i.iface, &add);
  }
  types[mask] = type;
  return type;
}

}  // namespace

void PrepareTypes() {
  // These roles cover each mask that InterfacesOf returns: a tooltip shares the alert's, and the
  // application, separator and filler share the panel's 0. A role with a new combination must be
  // added here, or its signals do not exist when listeners look them up.
  for (Role role : {Role::Alert, Role::Dialog, Role::Label, Role::SpinButton, Role::CheckBox,
                    Role::Image, Role::Panel})
    g_type_class_ref(TypeWith(InterfacesOf(role)));  // kept: the types live as long as the run
}

AtkObject* NewAccessible(Node& node) {
  const Description first = node.Describe();
  auto* object = static_cast<TolvenAccessible*>(g_object_new(TypeWith(InterfacesOf(first.role)), nullptr));
  // What was told starts equal to the first answer, and the children below likewise, so only later
  // differences count as changes. The node is not owned: the pointer must be cleared before the
  // node is freed, as the bridge's Forget does.
  object->cache = new Cache{.node = &node, .last = first, .told = first};
  for (int i = 0, n = node.AccessibleChildCount(); i < n; ++i)
    object->cache->children.push_back(node.AccessibleChild(i));
  AtkObject* atk = ATK_OBJECT(object);
  atk->role = AtkRoleOf(object->cache->last.role);
  return atk;
}

Cache& CacheOf(AtkObject* object) { return Of(object); }

// The result refers to the cache itself, and the next Refresh of the same object overwrites it. A
// caller that needs it beyond that must copy it.
const Description& Refresh(AtkObject* object) {
  Cache& cache = Of(object);
  if (cache.node) cache.last = cache.node->Describe();
  return cache.last;
}

// Takes a single bit: a combination such as kShowing | kEnabled, 3, matches no case and gives the
// invalid state.
AtkStateType StateOf(State state) {
  switch (state) {
    case kShowing: return ATK_STATE_SHOWING;
    case kEnabled: return ATK_STATE_ENABLED;
    case kFocusable: return ATK_STATE_FOCUSABLE;
    case kFocused: return ATK_STATE_FOCUSED;
    case kCheckable: return ATK_STATE_CHECKABLE;
    case kChecked: return ATK_STATE_CHECKED;
    case kActive: return ATK_STATE_ACTIVE;
    case kModal: return ATK_STATE_MODAL;
    case kEditable: return ATK_STATE_EDITABLE;
  }
  return ATK_STATE_INVALID;
}

}  // namespace a11y::atk
