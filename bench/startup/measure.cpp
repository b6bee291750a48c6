/*
 * Takes one subject through a whole run and turns it into a sample. Its data file, if any, goes
 * into a fresh folder, its environment entries are laid over the shared ones, and its X resources
 * are set before the child starts. The child is stopped and the screen awaited empty before the
 * outcome is judged, so that a failed run too is cleared away before the next.
 */
#include "bench/startup/measure.h"

#include <chrono>

#include "bench/startup/child.h"
#include "bench/startup/monotonic.h"
#include "bench/startup/run_folder.h"

namespace startup {
namespace {

// Long against the few milliseconds between a program's draws at start-up.
constexpr std::chrono::milliseconds kSettle{250};
constexpr std::chrono::seconds kPaintTimeout{20};
constexpr std::chrono::seconds kCloseTimeout{10};

}  // namespace

std::optional<Sample> MeasureOnce(const Subject& subject, const std::vector<std::string>& env,
                                  WindowWatch& watch, std::string& error) {
  const bool in_folder = !subject.data_file.empty();
  const std::optional<RunFolder> folder =
      in_folder ? RunFolder::Make(subject.argv[0], subject.data_file, error) : std::nullopt;
  if (in_folder && !folder) return std::nullopt;
  std::vector<std::string> argv = subject.argv;
  if (folder) argv[0] = folder->program();
  std::vector<std::string> own = env;
  for (const std::string& entry : subject.env) {
    // The "=" stays in the name, so "GDK_SCALE=2" replaces an entry starting "GDK_SCALE=" but not
    // a longer name that merely begins alike.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(own, [&](const std::string& e) { return e.starts_with(name); });
    own.push_back(entry);
  }
  watch.SetResources(subject.x_resources);
  std::optional<Child> child = Child::Start(argv, own, error);
  if (!child) return std::nullopt;
  const std::optional<std::chrono::nanoseconds> painted =
      watch.WaitPainted(kSettle, MonotonicNow() + kPaintTimeout);
  // Stopped even when nothing was painted, since WaitEmpty can succeed only once the program's
  // windows are gone.
  const long peak_kib = child->Stop();
  const bool screen_empty = watch.WaitEmpty(MonotonicNow() + kCloseTimeout);
  if (!painted) {
    error = subject.name + ": no painted window within " +
            std::to_string(kPaintTimeout.count()) + " s";
    return std::nullopt;
  }
  if (!screen_empty) {
    error = subject.name + ": its windows stayed after it ended";
    return std::nullopt;
  }
  const std::chrono::duration<double, std::milli> startup = *painted - child->exec_time();
  return Sample{startup.count(), static_cast<double>(peak_kib) / 1024.0};
}

}  // namespace startup
