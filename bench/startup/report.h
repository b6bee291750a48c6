#pragma once
// The figures of the runs, and the table of them against the targets.
#include <string>
#include <vector>

#include "bench/startup/measure.h"

namespace startup {

struct Summary {
  std::string name;
  std::vector<Sample> samples;
  int failed = 0;
};

// Whichever of them has no sample prints as "-".
void PrintTable(const std::vector<Summary>& summaries);
// `tolven_static` (the program linked from archives) may be absent.
void PrintTargets(const Summary& tolven, const Summary& tolven_large,
                  const Summary& tolven_rewritten, const Summary& xft, const Summary& xmessage,
                  const Summary* tolven_static);
// A start that advances "r" on the largest file the count allows, against
// the start on 25 quotations.
void PrintAdvanceTarget(const Summary& tolven, const Summary& tolven_most);
// Start-up at a device scale (`scale` as the row names it) against scale 1.
void PrintScaleTarget(const char* scale, const Summary& tolven, const Summary& tolven_scaled);
// On a desktop bus: nobody listening against the earlier build (when there
// is one), and a reader listening against nobody.
void PrintAccessibilityTargets(const Summary& nobody, const Summary* earlier,
                               const Summary& listening);

// Quotations in other scripts against the Xft baseline, and the Latin one
// against an earlier build of the program (when one was given), with the
// figures of each script against the earlier build's (`earlier_scripts`,
// in the same order, or none).
void PrintScriptTargets(const Summary& tolven, const Summary* earlier_build,
                        const std::vector<const Summary*>& scripts,
                        const std::vector<const Summary*>& earlier_scripts, const Summary& xft);

}  // namespace startup
