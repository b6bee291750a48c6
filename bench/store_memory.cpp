// Peak memory of one ReadStr and one WriteInt on data files of 25, 10,000
// and 100,000 quotations, beside each file's size (target: under twice it),
// and on two files whose size must not matter: [config] at the end of a
// 200 MB file, and a quotation line of 100 MB of which only the first 255
// characters are shown. The kernel's peak-RSS mark is reset before each
// operation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "bench/data_files.h"
#include "store/ini_editor.h"

namespace {

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Peak resident memory that `operation` adds, in KiB.
long PeakKb(const std::function<void()>& operation) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS:");
  operation();
  return StatusKb("VmHWM:") - before;
}

// A file of `size` bytes: `before`, then filler (in lines of 100 bytes, or
// in one line), then `after`.
std::string MadeFile(const std::string& folder, const char* name, const std::string& before,
                     std::size_t size, bool one_line, const std::string& after) {
  const std::string path = folder + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << before;
  const std::string line = std::string(99, 'x') + (one_line ? 'x' : '\n');
  for (std::size_t written = 0; written < size; written += line.size()) out << line;
  out << after;
  return path;
}

void Row(const char* label, const std::string& path, const std::string& read_section,
         const std::string& read_key) {
  TIniEditor ini(nullptr);
  ini.SetFileName(path);
  ini.SetFileLocation(TFileLocation::PathInFileName);
  struct stat st;
  ::stat(ini.FullFileName().c_str(), &st);
  const long read = PeakKb([&] { ini.ReadStr(read_section, read_key, ""); });
  const long write = PeakKb([&] { ini.WriteInt("config", "r", 2); });
  std::printf("%-22s %12ld %16ld %16ld\n", label, static_cast<long>(st.st_size / 1024), read, write);
}

}  // namespace

int main() {
  bench::DataFiles files;
  std::printf("%-22s %12s %16s %16s\n", "file", "file KiB", "ReadStr peak KiB", "WriteInt peak KiB");
  for (int quotes : {25, 10000, 100000})
    Row((std::to_string(quotes) + " quotations").c_str(), files.Path(quotes), "data",
        std::to_string(quotes));
  constexpr std::size_t kMiB = 1024 * 1024;
  Row("[config] after 200 MB",
      MadeFile(files.folder(), "config-last.dat", "[data]\n", 200 * kMiB, false, "[config]\nr=1\n"),
      "config", "r");
  Row("100 MB quotation line",
      MadeFile(files.folder(), "long-quote.dat", "[data]\n1=", 100 * kMiB, true, "\n[config]\nr=1\n"),
      "data", "1");
  return 0;
}
