/*
 * Keeps the ownership tree: the constructor adds a component to its owner's list, and the
 * destructor frees what it owns before leaving that list.
 */
#include "platform/vcl/component.h"

#include <algorithm>
#include <strings.h>

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) delete components_.back();  // each unlinks itself
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  const auto it = std::find_if(components_.begin(), components_.end(), [&](const TComponent* c) {
    // The sizes must match too, or "Label1" would also find "Label10".
    return c->name_.size() == name.size() &&
           strncasecmp(c->name_.data(), name.data(), name.size()) == 0;
  });
  return it == components_.end() ? nullptr : *it;
}

}  // namespace vcl
