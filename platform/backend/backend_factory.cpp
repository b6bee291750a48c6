// Where the program's backend comes from. The headless backend is made
// directly by the tests that script it (headless/headless_backend.h).
#include "platform/backend/backend.h"
#include "platform/backend/fonts/font.h"
#include "platform/backend/x11/x11_backend.h"

namespace backend {

rtl::Result<std::unique_ptr<Backend>> OpenBackend() {
  fonts::PrepareFonts();  // in the background, while the program connects and reads its data
  return x11::OpenX11Backend();
}

}  // namespace backend
