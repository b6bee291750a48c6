#pragma once
// The configuration dialog's form description (configuration_dialog.form), compiled in.
#include <string_view>

extern const std::string_view kConfigForm;
