#pragma once
// One start of one program: from its exec until its first window is mapped
// and shows its content, and its peak memory until then.
#include <optional>
#include <string>
#include <vector>

#include "bench/startup/window_watch.h"

namespace startup {

struct Subject {
  std::string name;
  std::vector<std::string> argv;  // argv[0] is a path
  // When set, argv[0] is copied with this file beside it as tolvenar.dat into
  // a fresh folder for every run, and the copy is run.
  std::string data_file;
  // Added to the environment of its runs, in place of an entry of the same name.
  std::vector<std::string> env = {};
  // The X resources on the root window for its runs, as xrdb loads them
  // (Xft.dpi, say); the others run with none.
  std::string x_resources = {};
};

struct Sample {
  double startup_ms = 0;
  double peak_rss_mib = 0;
};

// Nothing, and `error`, when the program does not start or does not show a
// painted window in time.
std::optional<Sample> MeasureOnce(const Subject& subject, const std::vector<std::string>& env,
                                  WindowWatch& watch, std::string& error);

}  // namespace startup
