/*
 * Turns the program's arguments into one StartAction and prints the texts some actions call for.
 * ParseCommandLine prints complaints only; main acts on its answer with PrintUsage or
 * PrintVersion, and for text on standard output takes the exit status from FinishOutput. Usage
 * words are looked up through rtl::Translated, so main starts translation before parsing.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/directories.h"
#include "platform/rtl/translation.h"
#include "store/data_file.h"

StartAction ParseCommandLine(int argc, char** argv) {
  // 'c' is absent from the short options "hV" below, so --config has no one-letter form. The row
  // of nulls ends the table for getopt_long.
  static const option kOptions[] = {
      {"config", no_argument, nullptr, 'c'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  bool configure = false, help = false, version = false;
  // optind is a global of getopt's: without this, a second call in the same process would resume
  // where the first had stopped.
  optind = 1;
  for (int option; (option = ::getopt_long(argc, argv, "hV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'c': configure = true; break;
      case 'h': help = true; break;
      case 'V': version = true; break;
      default: return StartAction::kUsageError;  // getopt has said which
    }
  }
  // Tested before the flags, so "--help extra" is a usage error and prints no help on standard
  // output.
  if (optind < argc) {
    std::fprintf(stderr, "tolven: %s\n",
                 rtl::Printf(rtl::Translated("unexpected argument '%s'"), argv[optind]).c_str());
    return StartAction::kUsageError;
  }
  // The ones that only print win over the one that starts.
  if (help) return StartAction::kHelp;
  if (version) return StartAction::kVersion;
  return configure ? StartAction::kConfigure : StartAction::kShow;
}

void PrintUsage(std::FILE* to, bool with_data_file) {
  using rtl::Translated;
  std::fputs(Translated("Usage: tolven [--config]\n"
                        "Shows the next quotation of the data file in a window that closes itself.\n"),
             to);
  // The options stay in their column whatever the language of their words.
  std::fprintf(to, "\n      --config   %s\n", Translated("open the configuration dialog at once"));
  // Translations are passed as arguments to %s, so a percent sign in one is printed as it stands.
  std::fprintf(to, "  -h, --help     %s\n", Translated("show this help and the data file, and exit"));
  std::fprintf(to, "  -V, --version  %s\n", Translated("show the version and exit"));
  if (!with_data_file) return;
  const std::string name = store::data_file::kFileName;
  // Joined without a separator: the folder has to end in its own.
  const std::string path = win::ApplicationFileFolder(name) + name;
  std::fprintf(to, "\n%s\n", rtl::Printf(Translated("Data file: %s"), path.c_str()).c_str());
}

void PrintVersion(std::FILE* to) { std::fputs("tolven (Tolvenar) " TOLVEN_VERSION "\n", to); }

int FinishOutput(std::FILE* to) {
  // The flush pushes out what is still buffered; ferror also catches a write that failed earlier,
  // when this last flush has nothing left to fail on.
  if (std::fflush(to) == 0 && !std::ferror(to)) return 0;
  // Saved first, because the calls that report it may change errno.
  const int error = errno;
  std::fprintf(stderr, "tolven: cannot write the output: %s\n", std::strerror(error));
  return 1;
}
