#pragma once
// The configuration dialog's form description (Cnfg.form), compiled in.
#include <string_view>

extern const std::string_view kConfigForm;
