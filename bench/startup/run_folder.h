#pragma once
// A fresh folder for one run of the program: a copy of its executable and a
// data file beside it, where the program looks for one, and the
// accessibility module where the program has one. Removed at the end.
#include <optional>
#include <string>

namespace startup {

class RunFolder {
 public:
  // Nothing, and `error`, when the copies cannot be made.
  static std::optional<RunFolder> Make(const std::string& program, const std::string& data_file,
                                       std::string& error);
  RunFolder(RunFolder&& other) noexcept;
  RunFolder& operator=(RunFolder&&) = delete;
  ~RunFolder();

  // The copy of the executable, to be run.
  const std::string& program() const { return program_; }

 private:
  RunFolder(std::string folder, std::string program)
      : folder_(std::move(folder)), program_(std::move(program)) {}
  std::string folder_;
  std::string program_;
};

}  // namespace startup
