/*
 * Collects the descriptions of the library's own classes by calling each one's describing
 * function; the class registry builds its table from the result.
 */
#include "platform/vcl/streaming/standard_classes.h"

#include "platform/vcl/controls/bevel.h"
#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/controls/shape.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/samples/multi_line_hint.h"
#include "platform/vcl/samples/spin_edit.h"
#include "platform/vcl/timer.h"

namespace vcl {

std::vector<ClassInfo> StandardClasses() {
  std::vector<ClassInfo> classes;
  // A class missing from this list is unknown to form descriptions until RegisterClass adds it.
  for (auto describe : {ControlClass, FormClass, PanelClass, ImageClass, LabelClass, ShapeClass,
                        TimerClass, BevelClass, CheckBoxClass, SpinEditClass, MBHintClass})
    classes.push_back(describe());
  return classes;
}

}  // namespace vcl
