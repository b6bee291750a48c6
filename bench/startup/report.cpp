/*
 * Reduces the samples of each row to medians and percentiles and prints them, first as a table,
 * then as ratios between rows held against goals. A figure is optional throughout: a row without
 * samples gives none, a ratio with a missing side gives none, and it ends up as "-" in the output.
 * Every target goes through Ratio and PrintTarget, while rows that are only figures are printed
 * directly. Nothing is kept between calls.
 */
#include "bench/startup/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace startup {
namespace {

using Figure = std::optional<double>;

// Nearest rank: the smallest value with at least `share` of them at or below it.
Figure Percentile(std::vector<double> values, double share) {
  // With 30 values and a share of 0.9 the rank is 27, so values[26] is taken; a share of 1.0 gives
  // the largest. The rank is raised to at least 1 so that a share of 0 cannot wrap the index below
  // zero. The share must not exceed 1, or the index passes the end.
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// An even count takes the mean of the middle two: 1, 2, 3 and 10 give 2.5. The vector is a copy,
// so sorting it leaves the caller's order alone.
Figure Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Failed runs have no sample, so they shorten this list instead of entering it as zeros.
std::vector<double> Startups(const Summary& s) {
  std::vector<double> ms;
  for (const Sample& sample : s.samples) ms.push_back(sample.startup_ms);
  return ms;
}

std::vector<double> PeakRss(const Summary& s) {
  std::vector<double> mib;
  for (const Sample& sample : s.samples) mib.push_back(sample.peak_rss_mib);
  return mib;
}

std::string Show(Figure value, int decimals) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  return text;
}

// A bottom of zero counts as missing, which keeps "inf" and "nan" out of the rows.
Figure Ratio(Figure top, Figure bottom) {
  if (!top || !bottom || *bottom == 0) return std::nullopt;
  return *top / *bottom;
}

void PrintTarget(const char* what, Figure ratio, bool at_most, double goal) {
  // The unrounded ratio is compared, so 0.853 against a goal of at most 0.85 prints as 0.85 and
  // yet is "NOT met". A missing ratio is "NOT met" as well, whichever way the goal points.
  const bool met = ratio && (at_most ? *ratio <= goal : *ratio >= goal);
  std::printf("%-40s %8s  %s %g  %s\n", what, Show(ratio, 2).c_str(), at_most ? "<=" : ">=",
              goal, met ? "met" : "NOT met");
}

}  // namespace

void PrintTable(const std::vector<Summary>& summaries) {
  std::printf("%-30s %5s %6s %10s %8s %14s %13s\n", "program", "runs", "failed", "median ms",
              "p90 ms", "peak RSS MiB", "(max of runs)");
  for (const Summary& s : summaries) {
    const std::vector<double> rss = PeakRss(s);
    // The p90 is of start-up times, while the last column is the highest peak of any one run,
    // taken as the percentile at 1.0.
    std::printf("%-30s %5zu %6d %10s %8s %14s %13s\n", s.name.c_str(), s.samples.size(), s.failed,
                Show(Median(Startups(s)), 2).c_str(), Show(Percentile(Startups(s), 0.9), 2).c_str(),
                Show(Median(rss), 2).c_str(), Show(Percentile(rss, 1.0), 2).c_str());
  }
}

void PrintTargets(const Summary& tolven, const Summary& tolven_large,
                  const Summary& tolven_rewritten, const Summary& xft, const Summary& xmessage,
                  const Summary* tolven_static) {
  const Figure start = Median(Startups(tolven));
  std::printf("%-40s %8s  %s\n", "target (medians)", "ratio", "goal");
  PrintTarget("start-up tolven / xft", Ratio(start, Median(Startups(xft))), true, 0.85);
  // Here the program is the divisor, so a larger ratio is better and the goal is a lower bound: 90
  // ms against 30 ms gives 3.00, which just meets it.
  PrintTarget("start-up xmessage / tolven", Ratio(Median(Startups(xmessage)), start), false, 3);
  PrintTarget("peak RSS tolven / xft", Ratio(Median(PeakRss(tolven)), Median(PeakRss(xft))), true,
              1.5);
  PrintTarget("start-up tolven(100k) / tolven(25)", Ratio(Median(Startups(tolven_large)), start),
              true, 1.3);
  // What a write of "r" in the large file costs; no target, only the figure.
  std::printf("%-40s %8s\n", "start-up tolven(100k, rewritten) / (25)",
              Show(Ratio(Median(Startups(tolven_rewritten)), start), 2).c_str());
  if (!tolven_static) return;
  // The static link, beside the shared one: figures, no target.
  const Figure start_static = Median(Startups(*tolven_static));
  std::printf("%-40s %8s\n", "start-up tolven static / xft",
              Show(Ratio(start_static, Median(Startups(xft))), 2).c_str());
  std::printf("%-40s %8s\n", "start-up xmessage / tolven static",
              Show(Ratio(Median(Startups(xmessage)), start_static), 2).c_str());
  std::printf("%-40s %8s\n", "start-up tolven static / shared",
              Show(Ratio(start_static, start), 2).c_str());
  std::printf("%-40s %8s\n", "peak RSS tolven static / shared",
              Show(Ratio(Median(PeakRss(*tolven_static)), Median(PeakRss(tolven))), 2).c_str());
}

void PrintAdvanceTarget(const Summary& tolven, const Summary& tolven_most) {
  PrintTarget("start-up tolven(32767, r 30000) / (25)",
              Ratio(Median(Startups(tolven_most)), Median(Startups(tolven))), true, 1.1);
}

void PrintScaleTarget(const char* scale, const Summary& tolven, const Summary& tolven_scaled) {
  // With a scale of "1.5" the label is 39 characters and still fits the 40-wide column; a longer
  // one would push the figures of its row to the right.
  const std::string what = std::string("start-up tolven(scale ") + scale + ") / tolven(25)";
  PrintTarget(what.c_str(), Ratio(Median(Startups(tolven_scaled)), Median(Startups(tolven))),
              true, 1.3);
}

void PrintScriptTargets(const Summary& tolven, const Summary* earlier_build,
                        const std::vector<const Summary*>& scripts,
                        const std::vector<const Summary*>& earlier_scripts, const Summary& xft) {
  if (earlier_build)
    PrintTarget("start-up tolven / earlier build (Latin)",
                Ratio(Median(Startups(tolven)), Median(Startups(*earlier_build))), true, 1.05);
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const std::string what = "start-up " + scripts[i]->name + " / xft";
    PrintTarget(what.c_str(), Ratio(Median(Startups(*scripts[i])), Median(Startups(xft))), true,
                1.0);
    // Rows are paired by index, so both lists must name the scripts in the same order. An empty or
    // shorter second list drops only the figure below; the target above is printed for every
    // script.
    if (i >= earlier_scripts.size()) continue;
    // Beside the earlier build on the same quotation: a figure, no target.
    const std::string beside = "start-up " + scripts[i]->name + " / earlier";
    std::printf("%-40s %8s\n", beside.c_str(),
                Show(Ratio(Median(Startups(*scripts[i])), Median(Startups(*earlier_scripts[i]))), 2)
                    .c_str());
  }
}

void PrintAccessibilityTargets(const Summary& nobody, const Summary* earlier,
                               const Summary& listening) {
  // This median is the top of the first ratio and the bottom of the second, so a slow spell in
  // that row alone worsens the one and flatters the other.
  const Figure start = Median(Startups(nobody));
  if (earlier)
    PrintTarget("start-up nobody listening / earlier", Ratio(start, Median(Startups(*earlier))),
                true, 1.05);
  PrintTarget("first paint reader listening / nobody", Ratio(Median(Startups(listening)), start),
              true, 1.05);
}

}  // namespace startup
