#pragma once
// TComponent: the base of everything a form holds. A component has a name and
// an owner; the owner frees the components it owns, newest first, when it is
// freed itself. A component with an owner is therefore made with `new` and
// never freed by hand; one without an owner belongs to whoever made it.
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  const std::vector<TComponent*>& Components() const { return components_; }
  // The owned component of that name (letter case ignored), or nullptr.
  TComponent* FindComponent(std::string_view name) const;

 protected:
  // Frees the owned components now, for owners whose own members they use.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
