#pragma once
// The quote window's form description (quote_window.form), compiled in.
#include <string_view>

extern const std::string_view kQuoteWindowForm;
