// Peak memory of one ReadStr and one WriteInt on data files of 25, 10,000
// and 100,000 quotations, beside each file's size (target: under twice it).
// The kernel's peak-RSS mark is reset before each operation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "bench/data_files.h"
#include "store/EasyINI.h"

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

}  // namespace

int main() {
  bench::DataFiles files;
  std::printf("%-8s %12s %16s %16s\n", "quotes", "file KiB", "ReadStr peak KiB", "WriteInt peak KiB");
  for (int quotes : {25, 10000, 100000}) {
    TIniEditor ini(nullptr);
    ini.SetFileName(files.Path(quotes));
    ini.SetFileLocation(TFileLocation::PathInFileName);
    struct stat st;
    ::stat(ini.FullFileName().c_str(), &st);
    const long read = PeakKb([&] { ini.ReadStr("data", std::to_string(quotes), ""); });
    const long write = PeakKb([&] { ini.WriteInt("config", "r", 2); });
    std::printf("%-8d %12ld %16ld %16ld\n", quotes, static_cast<long>(st.st_size / 1024), read, write);
  }
  return 0;
}
