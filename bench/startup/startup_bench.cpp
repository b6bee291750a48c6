// Start-up time and memory of the program on an X server, against the least
// a window with smooth text takes (xft_baseline) and xmessage: each is started
// many times, interleaved, and timed from its exec until its window is mapped
// and painted. Prints a table; a measurement, so it ends with 0 either way.
//
//   startup_bench [--display :N] [--runs N] [--warmups N] [--static PROGRAM]
//                 [--earlier PROGRAM]
//
// Rows on a private session bus with the AT-SPI launcher start it as on a
// desktop: nobody listening, the same for the earlier build when one is
// given, and a screen reader listening (the bridge loads after the first
// paint, which is what is timed).
//
// Without --display it starts its own Xvfb, of 2048 x 1536 so that device
// scales 2 and 1.5 fit (on a smaller display those rows run at scale 1). The program
// linked from the libraries' archives (-DTOLVEN_STATIC_LIBS=ON) runs beside
// the shared one when it is built: by default the one in the build folder's
// sibling "-static" (scripts/check makes build-static/ beside build/). The
// screen must have no window manager: the windows are seen as children of
// the root. --earlier names another build of the program (a copy of `tolven`
// from before a change), started beside it on the same quotation.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/data_files.h"
#include "bench/startup/desktop_bus.h"
#include "bench/startup/measure.h"
#include "bench/startup/report.h"
#include "bench/startup/window_watch.h"
#include "tests/platform/backend/x11/x_server.h"

extern char** environ;

namespace {

using startup::Subject;
using startup::Summary;

struct Options {
  std::string display;  // empty: our own Xvfb
  std::string static_program = TOLVEN_STATIC_PROGRAM;
  int runs = 30;
  int warmups = 3;
  std::string earlier;  // another build of the program, or empty
};

std::optional<int> Count(const std::string& text, int least) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value < least)
    return std::nullopt;
  return value;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  if (argc % 2 == 0) return std::nullopt;  // names and values come in pairs
  Options options;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    std::optional<int> count;
    if (name == "--display" || name == "--static") {
      (name == "--display" ? options.display : options.static_program) = value;
      continue;
    }
    if (name == "--earlier") {
      options.earlier = value;
      continue;
    }
    if (name == "--runs" && (count = Count(value, 1)))
      options.runs = *count;
    else if (name == "--warmups" && (count = Count(value, 0)))
      options.warmups = *count;
    else
      return std::nullopt;
  }
  return options;
}

// Ours, with the display and a UTF-8 locale set for every program alike.
std::vector<std::string> ChildEnvironment(const std::string& display) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "LANG=", 5) != 0 &&
        std::strncmp(*entry, "LC_ALL=", 7) != 0 && std::strncmp(*entry, "GDK_SCALE=", 10) != 0)
      env.emplace_back(*entry);
  env.push_back("DISPLAY=" + display);
  env.push_back("LANG=C.UTF-8");
  return env;
}

std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return program;
}

// The quotation the program shows from this file, so that the baselines
// write the same text.
std::string FirstQuotation(const std::string& data_file) {
  std::ifstream in(data_file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("1=", 0) == 0) return line.substr(2);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--display :N] [--runs N] [--warmups N] [--static PROGRAM]"
                 " [--earlier PROGRAM]\n",
                 argv[0]);
    return 2;
  }
  std::string error;
  std::unique_ptr<x11_test::XServer> server;
  std::string display = options->display;
  if (display.empty()) {
    server = x11_test::XServer::Start({.screen = "2048x1536"}, error);
    if (!server) {
      std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
      return 1;
    }
    display = server->display();
  }
  const std::unique_ptr<startup::WindowWatch> watch = startup::WindowWatch::Open(display, error);
  if (!watch) {
    std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
    return 1;
  }

  // The large file's "c" = 100000 is beyond the program's 16-bit count, so
  // "r" wraps to 1 as it was and nothing is stored: that run reads the 10 MB
  // file but never writes it. With "c" = 32767, the largest count, "r"
  // advances at every start. The last file holds the most quotations the
  // count allows, and each start shows quotation 30000 and stores 30001.
  bench::DataFiles data;
  const std::string small = data.Path(25), large = data.Path(100000),
                    rewritten = data.Path(100000, 32767), most = data.Path(32767, 32767, 30000);
  const std::string text = FirstQuotation(small);
  std::vector<Subject> subjects = {
      {"tolven (25 quotations)", {TOLVEN_PROGRAM}, small},
      {"tolven (100000 quotations)", {TOLVEN_PROGRAM}, large},
      {"tolven (100000, rewritten)", {TOLVEN_PROGRAM}, rewritten},
      {"xft baseline", {XFT_BASELINE, text}, ""},
      {"xmessage", {FindInPath("xmessage"), "-center", text}, ""},
      {"tolven (32767, r 30000)", {TOLVEN_PROGRAM}, most},
      // A dense screen: every window at twice its size each way.
      {"tolven (25, device scale 2)", {TOLVEN_PROGRAM}, small, {"GDK_SCALE=2"}},
      // Half as large again: glyphs rasterised at 1.5 times their size.
      {"tolven (25, device scale 1.5)", {TOLVEN_PROGRAM}, small, {}, "Xft.dpi:\t144\n"},
  };
  const bool with_static = ::access(options->static_program.c_str(), X_OK) == 0;
  if (with_static)
    subjects.push_back({"tolven static (25)", {options->static_program}, small});
  else
    std::fprintf(stderr, "startup_bench: no static build at %s; its row is left out\n",
                 options->static_program.c_str());
  // Quotations that need fallback fonts: Chinese (a CJK face), Arabic
  // (shaping and right-to-left), Thai (shaping, and two lines, so the word
  // dictionary), emoji (a colour face).
  struct Quotation {
    const char* script;
    std::string file;
  };
  const Quotation quotations[] = {
      {"Chinese", data.WithQuotation("chinese",
                                     "\u5B66\u800C\u65F6\u4E60\u4E4B\uFF0C\u4E0D\u4EA6"
                                     "\u8BF4\u4E4E\uFF1F \u2014 \u5B54\u5B50")},
      {"Arabic", data.WithQuotation("arabic",
                                    "\u0627\u0637\u0644\u0628\u0648\u0627 "
                                    "\u0627\u0644\u0639\u0644\u0645 \u0645\u0646 "
                                    "\u0627\u0644\u0645\u0647\u062F \u0625\u0644\u0649 "
                                    "\u0627\u0644\u0644\u062D\u062F")},
      {"Thai", data.WithQuotation("thai",
                                  "\u0E04\u0E27\u0E32\u0E21\u0E23\u0E39\u0E49"
                                  "\u0E04\u0E37\u0E2D\u0E1E\u0E25\u0E31\u0E07"
                                  "\u0E41\u0E25\u0E30\u0E01\u0E32\u0E23\u0E28"
                                  "\u0E36\u0E01\u0E29\u0E32\u0E04\u0E37\u0E2D"
                                  "\u0E01\u0E38\u0E0D\u0E41\u0E08\u0E2A\u0E39"
                                  "\u0E48\u0E04\u0E27\u0E32\u0E21\u0E2A\u0E33"
                                  "\u0E40\u0E23\u0E47\u0E08\u0E43\u0E19\u0E0A"
                                  "\u0E35\u0E27\u0E34\u0E15")},
      {"emoji", data.WithQuotation("emoji",
                                   "\U0001F30D The earth has music for those who listen. "
                                   "\U0001F3B6\U0001F33F")},
  };
  const std::size_t first_script = subjects.size();
  for (const Quotation& quotation : quotations)
    subjects.push_back(
        {std::string("tolven, ") + quotation.script, {TOLVEN_PROGRAM}, quotation.file});
  // The same quotations in the earlier build, beside them.
  const std::size_t first_earlier_script = subjects.size();
  if (!options->earlier.empty())
    for (const Quotation& quotation : quotations)
      subjects.push_back(
          {std::string("earlier, ") + quotation.script, {options->earlier}, quotation.file});
  const std::size_t earlier_row = subjects.size();
  if (!options->earlier.empty())
    subjects.push_back({"earlier build (25 quotations)", {options->earlier}, small});
  const std::unique_ptr<startup::DesktopBus> nobody = startup::DesktopBus::Start(false, error);
  const std::unique_ptr<startup::DesktopBus> reader =
      nobody ? startup::DesktopBus::Start(true, error) : nullptr;
  const std::size_t first_desktop_row = subjects.size();
  if (reader) {
    subjects.push_back({"tolven, nobody listening", {TOLVEN_PROGRAM}, small, nobody->Environment()});
    if (!options->earlier.empty())
      subjects.push_back({"earlier, nobody listening", {options->earlier}, small, nobody->Environment()});
    subjects.push_back({"tolven, a reader listening", {TOLVEN_PROGRAM}, small, reader->Environment()});
  } else {
    std::fprintf(stderr, "startup_bench: %s; no rows on a desktop bus\n", error.c_str());
  }
  const std::vector<std::string> env = ChildEnvironment(display);
  std::vector<Summary> summaries;
  for (const Subject& subject : subjects) summaries.push_back({subject.name, {}, 0});

  std::fprintf(stderr, "display %s: %d warm-ups and %d runs of each, interleaved\n",
               display.c_str(), options->warmups, options->runs);
  // Interleaved, so that a slow spell of the machine falls on all alike.
  for (int round = 0; round < options->warmups + options->runs; ++round) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      const std::optional<startup::Sample> sample =
          startup::MeasureOnce(subjects[i], env, *watch, error);
      if (round < options->warmups) continue;
      if (sample) {
        summaries[i].samples.push_back(*sample);
      } else {
        ++summaries[i].failed;
        std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
      }
    }
  }
  startup::PrintTable(summaries);
  std::printf("\n");
  startup::PrintTargets(summaries[0], summaries[1], summaries[2], summaries[3], summaries[4],
                        with_static ? &summaries[8] : nullptr);
  startup::PrintAdvanceTarget(summaries[0], summaries[5]);
  startup::PrintScaleTarget("2", summaries[0], summaries[6]);
  startup::PrintScaleTarget("1.5", summaries[0], summaries[7]);
  std::vector<const Summary*> scripts, earlier_scripts;
  for (std::size_t i = first_script; i < first_earlier_script; ++i)
    scripts.push_back(&summaries[i]);
  for (std::size_t i = first_earlier_script; i < earlier_row; ++i)
    earlier_scripts.push_back(&summaries[i]);
  startup::PrintScriptTargets(summaries[0],
                              !options->earlier.empty() ? &summaries[earlier_row] : nullptr,
                              scripts, earlier_scripts, summaries[3]);
  if (reader) {
    const Summary& nobody_row = summaries[first_desktop_row];
    const Summary* earlier_row_on_bus =
        options->earlier.empty() ? nullptr : &summaries[first_desktop_row + 1];
    startup::PrintAccessibilityTargets(nobody_row, earlier_row_on_bus, summaries.back());
  }
  return 0;
}
