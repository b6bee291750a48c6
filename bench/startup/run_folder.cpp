#include "bench/startup/run_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace startup {

namespace fs = std::filesystem;

std::optional<RunFolder> RunFolder::Make(const std::string& program, const std::string& data_file,
                                         std::string& error) {
  std::error_code failure;
  std::string folder = (fs::temp_directory_path(failure) / "tolven-run-XXXXXX").string();
  if (failure || !::mkdtemp(folder.data())) {
    error = "cannot make a folder for a run";
    return std::nullopt;
  }
  std::string copy = folder + "/" + fs::path(program).filename().string();
  RunFolder made(folder, copy);
  if (!fs::copy_file(program, copy, failure) ||
      !fs::copy_file(data_file, folder + "/tolvenar.dat", failure)) {
    error = "cannot copy into " + folder + ": " + failure.message();
    return std::nullopt;
  }
  // On disk, as a data file is at a start: the last start flushed its write.
  // A copy still in the page cache would make the program's own flush pay
  // for writing the copy.
  const int copied = ::open((folder + "/tolvenar.dat").c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = copied >= 0 && ::fsync(copied) == 0;
  if (copied >= 0) ::close(copied);
  if (!flushed) {
    error = "cannot flush the data file in " + folder;
    return std::nullopt;
  }
  const fs::path module = fs::path(program).parent_path() / "tolven-atk.so";
  if (fs::exists(module, failure) && !fs::copy_file(module, folder + "/tolven-atk.so", failure)) {
    error = "cannot copy the accessibility module into " + folder;
    return std::nullopt;
  }
  return made;
}

RunFolder::RunFolder(RunFolder&& other) noexcept
    : folder_(std::move(other.folder_)), program_(std::move(other.program_)) {
  other.folder_.clear();
}

RunFolder::~RunFolder() {
  if (folder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace startup
