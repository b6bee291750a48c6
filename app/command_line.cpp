#include "app/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/directories.h"
#include "store/data_file.h"

StartAction ParseCommandLine(int argc, char** argv) {
  static const option kOptions[] = {
      {"config", no_argument, nullptr, 'c'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  bool configure = false, help = false, version = false;
  optind = 1;
  for (int option; (option = ::getopt_long(argc, argv, "hV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'c': configure = true; break;
      case 'h': help = true; break;
      case 'V': version = true; break;
      default: return StartAction::kUsageError;  // getopt has said which
    }
  }
  if (optind < argc) {
    std::fprintf(stderr, "tolven: unexpected argument '%s'\n", argv[optind]);
    return StartAction::kUsageError;
  }
  // The ones that only print win over the one that starts.
  if (help) return StartAction::kHelp;
  if (version) return StartAction::kVersion;
  return configure ? StartAction::kConfigure : StartAction::kShow;
}

void PrintUsage(std::FILE* to, bool with_data_file) {
  std::fputs(
      "Usage: tolven [--config]\n"
      "Shows the next quotation of the data file in a window that closes itself.\n"
      "\n"
      "      --config   open the configuration dialog at once\n"
      "  -h, --help     show this help and the data file, and exit\n"
      "  -V, --version  show the version and exit\n",
      to);
  if (!with_data_file) return;
  const std::string name = store::data_file::kFileName;
  std::fprintf(to, "\nData file: %s%s\n", win::ApplicationFileFolder(name).c_str(), name.c_str());
}

void PrintVersion(std::FILE* to) { std::fputs("tolven (Tolvenar) " TOLVEN_VERSION "\n", to); }

int FinishOutput(std::FILE* to) {
  if (std::fflush(to) == 0 && !std::ferror(to)) return 0;
  const int error = errno;
  std::fprintf(stderr, "tolven: cannot write the output: %s\n", std::strerror(error));
  return 1;
}
