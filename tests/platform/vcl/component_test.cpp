#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/component.h"

namespace {

class Probe : public vcl::TComponent {
 public:
  Probe(vcl::TComponent* owner, std::string name, std::vector<std::string>& freed)
      : vcl::TComponent(owner), freed_(freed) {
    SetName(name);
  }
  ~Probe() override { freed_.push_back(Name()); }

 private:
  std::vector<std::string>& freed_;
};

TEST(Component, OwnerFindsAndFreesWhatItOwnsNewestFirst) {
  std::vector<std::string> freed;
  auto form = std::make_unique<vcl::TComponent>(nullptr);
  auto* first = new Probe(form.get(), "IniEditor1", freed);
  new Probe(form.get(), "Timer1", freed);
  EXPECT_EQ(form->FindComponent("inieditor1"), first);
  EXPECT_EQ(form->FindComponent("nothing"), nullptr);

  delete first;  // freed early: its owner forgets it
  EXPECT_EQ(form->Components().size(), 1u);
  form.reset();
  EXPECT_EQ(freed, (std::vector<std::string>{"IniEditor1", "Timer1"}));
}

}  // namespace
