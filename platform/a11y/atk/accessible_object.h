#pragma once
// The ATK object that stands for one node of the program's tree. Its type
// implements the ATK interfaces that the node's role calls for (text for what
// shows words, value for a spin button, image, window), and it reads the node
// afresh at every question, keeping the last answer to tell changes by.
#include <atk/atk.h>

#include <vector>

#include "platform/a11y/accessible.h"

namespace a11y::atk {

struct Cache {
  Node* node = nullptr;               // none once the node is gone
  Description last;                  // what the node said last
  Description told;                  // what the bridge last announced
  std::vector<Node*> children = {};  // the children last told
  std::string name = {}, description = {};  // kept for ATK's borrowed strings
};

// Makes every type and its interfaces' signals, so that listeners can be
// added to them before the first object of a kind exists.
void PrepareTypes();
// A new object for `node` (one reference, the caller's).
AtkObject* NewAccessible(Node& node);
Cache& CacheOf(AtkObject* object);
// Asks the node again; the cache holds the answer (the last one, once the
// node is gone: the bridge may still hold the object).
const Description& Refresh(AtkObject* object);

// The object for a node, made on first use; provided by the bridge.
AtkObject* ObjectFor(Node* node);

AtkStateType StateOf(State state);

}  // namespace a11y::atk
