/*
 * Writes quotation files into a temporary folder that lives as long as the object. Path puts its
 * arguments into the file name and reuses a file already there, while WithQuotation writes its
 * file anew at each call.
 */
#include "bench/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {

DataFiles::DataFiles() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolven-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
}

DataFiles::~DataFiles() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, as a destructor must not throw.
  std::filesystem::remove_all(folder_, ignored);
}

std::string DataFiles::Path(int quotes, int count, int r) {
  if (count == 0) count = quotes;
  // Path(25) gives quotes25-c25.dat, and Path(25, 0, 3) gives quotes25-c25-r3.dat.
  const std::string path = folder_ + "/quotes" + std::to_string(quotes) + "-c" +
                           std::to_string(count) + (r == 1 ? "" : "-r" + std::to_string(r)) + ".dat";
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  out << "; benchmark data\n[config]\nr=" << r << "\nc=" << count << "\nt=5\nf=2\nface=7\n[data]\n";
  for (int i = 1; i <= quotes; ++i)
    out << i << "=Quotation number " << i
        << ": the mass of men lead lives of quiet desperation. \xE2\x80\x94 Henry David Thoreau\n";
  return path;
}

std::string DataFiles::WithQuotation(const std::string& name, const std::string& quotation) {
  const std::string path = folder_ + "/" + name + ".dat";
  std::ofstream out(path, std::ios::binary);
  out << "; benchmark data\n[config]\nr=1\nc=1\nt=5\nf=2\nface=7\n[data]\n1=" << quotation
      << "\n";
  return path;
}

}  // namespace bench
