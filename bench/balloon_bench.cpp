// One painting of the quote window's balloon, with its picture's opacity as
// it is presented, against the least it could cost: copying a bitmap of the
// same size once, at device scale 1 and 2 (a bitmap of the balloon's device
// size). Prints the ratios after the run
// (target: within 10x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "balloon/balloon_hint.h"
#include "balloon/balloon_window.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/scaled_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/graphics/canvas.h"

namespace {

// The quote window's hint, as the multi-line hint component hands it over.
constexpr const char* kHint = "\"F1\" to see help file.\n\rQuillstone Software\n\r     Elin Marsh";

// A 1024 x 768 screen of `scale` device pixels each way per pixel, under a
// form as large, which the pointer is over.
struct Scene {
  explicit Scene(int scale) : screen({1024 * scale, 768 * scale}), display(screen, scale) {
    application.HintColor = vcl::clAqua;
    vcl::TForm* form = nullptr;
    application.CreateForm(form);
    form->BorderStyle = vcl::TFormBorderStyle::bsNone;
    form->SetBounds(0, 0, 1024, 768);
    form->Show();
    screen.MoveMouse({500 * scale, 350 * scale});
    application.ProcessMessages();
    Window().ActivateHint({}, kHint);
  }
  TBalloonHintWindow& Window() {
    return dynamic_cast<TBalloonHintWindow&>(*application.HintWindow());
  }

  backend::HeadlessBackend screen;
  backend::ScaledBackend display;
  vcl::TApplication application{display};
  BalloonModule module;
};

std::map<int, double> paint_time, copy_time;  // by scale

// The painting and the picture as presented, with its opacity.
void PaintBalloon(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  TBalloonHintWindow& window = scene.Window();
  const vcl::PixelBuffer& pixels = window.Canvas().Target();
  std::vector<std::uint32_t> presented(pixels.Pixels().size());
  for (auto _ : state) {
    window.Paint();
    vcl::ToOpacity(pixels.Pixels(), presented.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(window.Width()) + "x" + std::to_string(window.Height()));
}

void CopyBitmapOnce(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  TBalloonHintWindow& window = scene.Window();
  vcl::TBitmap source, target;  // at the scene's device scale
  source.SetSize(window.Width(), window.Height());
  target.SetSize(window.Width(), window.Height());
  for (auto _ : state) {
    target.Canvas().Draw(0, 0, source);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(PaintBalloon)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBitmapOnce)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const int scale = std::stoi(name.substr(slash + 1));
      if (name.starts_with("PaintBalloon/")) paint_time[scale] = run.GetAdjustedRealTime();
      if (name.starts_with("CopyBitmapOnce/")) copy_time[scale] = run.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [scale, paint] : paint_time)
    if (copy_time[scale] > 0)
      std::printf("\nDevice scale %d: paint / one copy of the same size: %.2f (target <= 10)", scale,
                  paint / copy_time[scale]);
  std::printf("\n");
  return 0;
}
