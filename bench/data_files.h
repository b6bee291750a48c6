#pragma once
// Data files of a given number of quotations, made in a temporary folder
// that is removed again, for the store's benchmarks.
#include <string>

namespace bench {

class DataFiles {
 public:
  DataFiles();
  ~DataFiles();
  DataFiles(const DataFiles&) = delete;
  DataFiles& operator=(const DataFiles&) = delete;

  // The path of a data file with `quotes` quotations, "c" = `count` (by
  // default `quotes`) and "r" = `r`, made on first use.
  std::string Path(int quotes, int count = 0, int r = 1);
  // The path of a data file named `name` whose one quotation is `quotation`.
  std::string WithQuotation(const std::string& name, const std::string& quotation);
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace bench
