// Tolvenar: one quotation at each start, in a window that closes itself.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/backend/backend.h"

int main(int argc, char** argv) {
  const StartAction action = ParseCommandLine(argc, argv);
  switch (action) {
    case StartAction::kHelp:
      PrintUsage(stdout, true);
      return 0;
    case StartAction::kVersion:
      PrintVersion(stdout);
      return 0;
    case StartAction::kUsageError:
      PrintUsage(stderr, false);
      return 2;
    case StartAction::kShow:
    case StartAction::kConfigure:
      break;
  }
  std::string reason;
  const std::unique_ptr<backend::Backend> display = backend::CreateX11Backend(reason);
  if (!display) {
    std::fprintf(stderr, "tolven: %s\n", reason.c_str());
    return 1;
  }
  try {
    return RunTolvenar(*display, {.open_configuration = action == StartAction::kConfigure,
                                  .accessible = true});
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tolven: %s\n", failure.what());
    return 1;
  }
}
