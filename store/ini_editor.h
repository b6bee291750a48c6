#pragma once
// TIniEditor: typed values kept in an INI file through the private-profile
// calls. It decides where the file lies, turns values into text and back,
// and answers every read that cannot produce a value with the caller's
// default. It reports nothing: a write that cannot be carried out is lost.
// Nothing of the file is held between calls.
#include <cstdint>
#include <string>

#include "platform/vcl/component.h"
#include "platform/win/profile_lock.h"

enum class TFileLocation { ApplicationPath, WindowsPath, PathInFileName };

class TIniEditor : public vcl::TComponent {
 public:
  explicit TIniEditor(vcl::TComponent* owner);

  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string value);
  TFileLocation FileLocation() const { return file_location_; }
  // Also recomputes the folder prefix when the value does not change.
  void SetFileLocation(TFileLocation value);

  // The folder (ending in "/") put in front of FileName, or empty.
  const std::string& PathPrefix() const { return path_prefix_; }
  // The file every call works on, built anew each time.
  std::string FullFileName() const;

  void WriteBool(std::string Section, std::string Key, bool Value);
  void WriteChar(std::string Section, std::string Key, char Value);
  void WriteInt(std::string Section, std::string Key, std::int32_t Value);
  void WriteReal(std::string Section, std::string Key, long double Value);
  void WriteStr(std::string Section, std::string Key, std::string Value);
  bool ReadBool(std::string Section, std::string Key, bool Default);
  char ReadChar(std::string Section, std::string Key, char Default);
  std::int32_t ReadInt(std::string Section, std::string Key, std::int32_t Default);
  long double ReadReal(std::string Section, std::string Key, long double Default);
  std::string ReadStr(std::string Section, std::string Key, std::string Default);
  void EraseSection(std::string Section);
  void EraseEntry(std::string Section, std::string Key);

  // Holds the file's lock while the result lives, so that the calls made
  // meanwhile (a start's reads and its write) are one step for every other
  // copy of the program. When the lock cannot be had, their writes are lost.
  win::profile::WriteLock Lock() const;

 private:
  std::string file_name_;
  std::string path_prefix_;
  TFileLocation file_location_ = TFileLocation::ApplicationPath;
};
