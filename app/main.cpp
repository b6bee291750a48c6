// Tolvenar: one quotation at each start, in a window that closes itself.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/backend/backend.h"
#include "platform/rtl/result.h"
#include "platform/rtl/translation.h"
#include "platform/win/directories.h"

// Exit status 2 means a bad command line; 1 means no display, an exception from the run or output
// that could not be written. Otherwise it is what RunTolvenar returns.
int main(int argc, char** argv) {
  // Must precede parsing, which can already print a translated complaint.
  rtl::StartTranslation(win::CatalogueFolder());
  const StartAction action = ParseCommandLine(argc, argv);
  switch (action) {
    case StartAction::kHelp:
      PrintUsage(stdout, true);
      return FinishOutput(stdout);
    case StartAction::kVersion:
      PrintVersion(stdout);
      return FinishOutput(stdout);
    case StartAction::kUsageError:
      PrintUsage(stderr, false);
      return 2;
    case StartAction::kShow:
    case StartAction::kConfigure:
      break;
  }
  // Declared outside the try block, so the display outlives everything RunTolvenar builds on it,
  // even when an exception unwinds that.
  rtl::Result<std::unique_ptr<backend::Backend>> display = backend::OpenBackend();
  if (!display) {
    std::fprintf(stderr, "tolven: %s\n", display.error().text.c_str());
    return 1;
  }
  try {
    // The first * opens the Result, the second the unique_ptr in it; the check above makes the
    // first one valid.
    return RunTolvenar(**display, {.open_configuration = action == StartAction::kConfigure,
                                   .accessible = true});
  } catch (const std::exception& failure) {  // a ProgramError, or memory or a thread refused
    std::fprintf(stderr, "tolven: %s\n", failure.what());
    return 1;
  }
}
