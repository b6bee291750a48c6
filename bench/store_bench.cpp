// The settings store against what the machine needs at least for the same
// work: ReadStr against reading the file and scanning it with memchr, and
// WriteInt against copying the file, flushing the copy and renaming it over
// the original. Prints each ratio after the run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/data_files.h"
#include "store/ini_editor.h"

namespace {

bench::DataFiles files;
constexpr int kSizes[] = {25, 10000, 100000};

TIniEditor& EditorFor(int quotes) {
  static std::map<int, TIniEditor*> editors;
  TIniEditor*& ini = editors[quotes];
  if (!ini) {
    ini = new TIniEditor(nullptr);
    ini->SetFileName(files.Path(quotes));
    ini->SetFileLocation(TFileLocation::PathInFileName);
  }
  return *ini;
}

void ReadStrOfLastQuote(benchmark::State& state) {
  const int quotes = static_cast<int>(state.range(0));
  TIniEditor& ini = EditorFor(quotes);
  const std::string key = std::to_string(quotes);
  for (auto _ : state) benchmark::DoNotOptimize(ini.ReadStr("data", key, "missing"));
}

// The program's reads are mostly of [config], at the top of the file.
void ReadStrOfFirstConfigKey(benchmark::State& state) {
  TIniEditor& ini = EditorFor(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ini.ReadStr("config", "r", "missing"));
}

void ScanBaseline(benchmark::State& state) {
  const std::string path = files.Path(static_cast<int>(state.range(0)));
  std::vector<char> buffer;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    buffer.resize(static_cast<std::size_t>(st.st_size));
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
    std::size_t lines = 0;
    for (const char* p = buffer.data(); (p = static_cast<const char*>(
                                             std::memchr(p, '\n', std::size_t(buffer.data() + buffer.size() - p))));
         ++p)
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
}

void WriteIntOfR(benchmark::State& state) {
  TIniEditor& ini = EditorFor(static_cast<int>(state.range(0)));
  int r = 0;
  for (auto _ : state) ini.WriteInt("config", "r", ++r % 2 + 1);
}

void CopyBaseline(benchmark::State& state) {
  const std::string path = files.Path(static_cast<int>(state.range(0)));
  const std::string temp = path + ".copy";
  std::vector<char> buffer;
  for (auto _ : state) {
    const int in = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(in, &st);
    buffer.resize(static_cast<std::size_t>(st.st_size));
    benchmark::DoNotOptimize(::read(in, buffer.data(), buffer.size()));
    ::close(in);
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(out, buffer.data(), buffer.size()));
    ::fsync(out);
    ::close(out);
    ::rename(temp.c_str(), path.c_str());
  }
}

// What one start of the program does with the data file.
void WholeStart(benchmark::State& state) {
  const int quotes = static_cast<int>(state.range(0));
  TIniEditor& ini = EditorFor(quotes);
  for (auto _ : state) {
    int r = ini.ReadInt("config", "r", 1);
    for (const char* key : {"ccb", "ccb2", "t", "c", "f", "face"})
      benchmark::DoNotOptimize(ini.ReadInt("config", key, 0));
    benchmark::DoNotOptimize(ini.ReadStr("data", std::to_string(r), "missing"));
    ini.WriteInt("config", "r", r % quotes + 1);
  }
}

// A start whose "r" advances, as the program makes it: under the file's lock,
// its reads (with the quotation's, a scan to it), then the write of "r",
// which alternates between `first` and the next number, so that every write
// changes it. Without the reads: the write's own cost.
void AdvanceR(benchmark::State& state, bool with_reads) {
  const int quotes = static_cast<int>(state.range(0));
  const int first = static_cast<int>(state.range(1));
  TIniEditor ini(nullptr);
  ini.SetFileName(files.Path(quotes, quotes, first));
  ini.SetFileLocation(TFileLocation::PathInFileName);
  int r = first;
  for (auto _ : state) {
    const win::profile::WriteLock lock = ini.Lock();
    if (with_reads) {
      r = ini.ReadInt("config", "r", 1);
      for (const char* key : {"ccb", "ccb2", "t", "c", "f", "face"})
        benchmark::DoNotOptimize(ini.ReadInt("config", key, 0));
      benchmark::DoNotOptimize(ini.ReadStr("data", std::to_string(r), "missing"));
    }
    r = r == first ? first + 1 : first;
    ini.WriteInt("config", "r", r);
  }
}

void StartAdvancingR(benchmark::State& state) { AdvanceR(state, true); }
void WriteIntAdvancingR(benchmark::State& state) { AdvanceR(state, false); }

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(ReadStrOfLastQuote)->Apply(Sizes);
BENCHMARK(ReadStrOfFirstConfigKey)->Apply(Sizes);
BENCHMARK(ScanBaseline)->Apply(Sizes);
BENCHMARK(WriteIntOfR)->Apply(Sizes);
BENCHMARK(CopyBaseline)->Apply(Sizes);
BENCHMARK(WholeStart)->Apply(Sizes);
// 32,767 quotations, the most the count allows, against 25.
BENCHMARK(StartAdvancingR)->Args({25, 1})->Args({32767, 30000})->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteIntAdvancingR)->Args({25, 1})->Args({32767, 30000})->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void PrintRatios() const {
    std::printf("\n%-8s %28s %30s\n", "quotes", "ReadStr / scan (target <3)",
                "WriteInt / copy (target <2)");
    for (int n : kSizes) {
      const std::string arg = "/" + std::to_string(n);
      if (!times_.contains("ReadStrOfLastQuote" + arg) || !times_.contains("ScanBaseline" + arg) ||
          !times_.contains("WriteIntOfR" + arg) || !times_.contains("CopyBaseline" + arg))
        continue;  // left out by --benchmark_filter
      std::printf("%-8d %28.2f %30.2f\n", n,
                  times_.at("ReadStrOfLastQuote" + arg) / times_.at("ScanBaseline" + arg),
                  times_.at("WriteIntOfR" + arg) / times_.at("CopyBaseline" + arg));
    }
    for (const char* name : {"WriteIntAdvancingR", "StartAdvancingR"}) {
      const std::string small = std::string(name) + "/25/1", large = std::string(name) + "/32767/30000";
      if (times_.contains(small) && times_.contains(large))
        std::printf("%s, r 30000 -> 30001 of 32767 quotations / r 1 -> 2 of 25 (target <1.1): %.2f\n",
                    name, times_.at(large) / times_.at(small));
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  return 0;
}
