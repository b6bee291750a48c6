// Tolvenar: one quotation at each start, in a window that closes itself.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/backend/backend.h"

int main() {
  std::string reason;
  const std::unique_ptr<backend::Backend> display = backend::CreateX11Backend(reason);
  if (!display) {
    std::fprintf(stderr, "tolven: %s\n", reason.c_str());
    return 1;
  }
  try {
    return RunTolvenar(*display, /*accessible=*/true);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tolven: %s\n", failure.what());
    return 1;
  }
}
