/*
 * Checks how a TComponent owns others: probes made with a form as owner write their names into a
 * shared list as they die, so the list shows who was freed and in which order.
 */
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
  // Name() still works here because the base part is destroyed after this body. The list must
  // outlive the probes.
  ~Probe() override { freed_.push_back(Name()); }

 private:
  std::vector<std::string>& freed_;
};

TEST(Component, OwnerFindsAndFreesWhatItOwnsNewestFirst) {
  std::vector<std::string> freed;
  auto form = std::make_unique<vcl::TComponent>(nullptr);
  auto* first = new Probe(form.get(), "IniEditor1", freed);
  new Probe(form.get(), "Timer1", freed);
  new Probe(form.get(), "Shape1", freed);
  EXPECT_EQ(form->FindComponent("inieditor1"), first);
  EXPECT_EQ(form->FindComponent("nothing"), nullptr);
  form.reset();
  EXPECT_EQ(freed, (std::vector<std::string>{"Shape1", "Timer1", "IniEditor1"}));
}

TEST(Component, AComponentFreedEarlyIsForgottenByItsOwner) {
  std::vector<std::string> freed;
  auto form = std::make_unique<vcl::TComponent>(nullptr);
  auto* first = new Probe(form.get(), "IniEditor1", freed);
  new Probe(form.get(), "Timer1", freed);
  // This must also take the probe out of the owner's list, or the reset below would free it a
  // second time.
  delete first;
  EXPECT_EQ(form->Components().size(), 1u);
  EXPECT_EQ(form->FindComponent("IniEditor1"), nullptr);
  form.reset();
  EXPECT_EQ(freed, (std::vector<std::string>{"IniEditor1", "Timer1"}));
}

}  // namespace
