#pragma once
// TMBHint: multi-line hints. Once made, it rewrites every hint text before
// it shows: LineCmd ("@") starts a new line, ColorCmd ("#") colours the hint
// from the control's Tag, FixedCmd ("&") limits its width to FixedWidth.
// The command characters themselves are not shown.
#include <string>

#include "platform/vcl/application.h"
#include "platform/vcl/component.h"

namespace vcl {

struct ClassInfo;

class TMBHint : public TComponent {
 public:
  explicit TMBHint(TComponent* owner);
  ~TMBHint() override;

  bool Active = true;
  char LineCmd = '@';
  char ColorCmd = '#';
  char FixedCmd = '&';
  int FixedWidth = 150;

  void Rewrite(std::string& HintStr, bool& CanShow, THintInfo& HintInfo) const;
};

// How form descriptions make a TMBHint and set its stored properties.
ClassInfo MBHintClass();

}  // namespace vcl
