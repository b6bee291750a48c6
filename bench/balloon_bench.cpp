// One painting of the quote window's balloon against the least it could
// cost: copying a bitmap of the same size once. Prints the ratio after the
// run (target: within 10x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "balloon/Balloon.h"
#include "balloon/balloon_window.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics/canvas.h"

namespace {

// The quote window's hint, as the multi-line hint component hands it over.
constexpr const char* kHint = "\"F1\" to see help file.\n\rQuillstone Software\n\r     Elin Marsh";

struct Scene {
  backend::HeadlessBackend screen{{1024, 768}};
  vcl::TApplication application{screen};
  BalloonModule module;

  Scene() {
    application.HintColor = vcl::clAqua;
    screen.MoveMouse({500, 350});
    Window().ActivateHint({}, kHint);
  }
  TBalloonHintWindow& Window() {
    return dynamic_cast<TBalloonHintWindow&>(*application.HintWindow());
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

double paint_time = 0, copy_time = 0;

void PaintBalloon(benchmark::State& state) {
  TBalloonHintWindow& window = TheScene().Window();
  for (auto _ : state) {
    window.Paint();
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(window.Width()) + "x" + std::to_string(window.Height()));
}

void CopyBitmapOnce(benchmark::State& state) {
  TBalloonHintWindow& window = TheScene().Window();
  vcl::TBitmap source, target;
  source.SetSize(window.Width(), window.Height());
  target.SetSize(window.Width(), window.Height());
  for (auto _ : state) {
    target.Canvas().Draw(0, 0, source);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(PaintBalloon)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBitmapOnce)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.benchmark_name() == "PaintBalloon") paint_time = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "CopyBitmapOnce") copy_time = run.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (paint_time > 0 && copy_time > 0)
    std::printf("\nPaint / one copy of the same size: %.2f (target <= 10)\n", paint_time / copy_time);
  return 0;
}
