#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/win/profile.h"
#include "platform/win/profile_file.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// A null value removes the key. The result is also true when the file already held what was asked
// for and nothing was written.
bool Set(const std::string& file, const char* key, const char* value) {
  return win::WritePrivateProfileString("config", key, value, file.c_str());
}

// No test stores the value "none", so getting it back means that the key was not found.
std::string Get(const std::string& file, const char* key, const char* fallback = "none") {
  return win::GetPrivateProfileString("config", key, fallback, file.c_str());
}

// Runs `body` in a child process and returns its exit status.
int InChild(const std::function<int()>& body) {
  // The child leaves through _exit, so the exit handlers and buffered output it inherited from the
  // test program are not run a second time. A failed EXPECT in the child would not reach the
  // parent's results, which is why the bodies report by number.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus the signal's number, so SIGALRM, 14, gives 142 and
  // cannot be taken for one of the small codes the bodies return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ProfileFile, MissingFileIsCreatedWithLfAndReadsDefaultsBefore) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  EXPECT_EQ(Get(file, "r", "1  "), "1");  // the default loses its trailing blanks
  ASSERT_TRUE(Set(file, "r", "2"));
  EXPECT_EQ(ReadBytes(file), "[config]\nr=2\n");
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

TEST(ProfileFile, EqualValueLeavesTheFileUntouched) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr = 2\n");
  struct stat before {}, after {};
  ::stat(file.c_str(), &before);
  // The stored value is compared without the blanks around it, so "r = 2" already holds "2" and
  // the line keeps its spacing.
  ASSERT_TRUE(Set(file, "r", "2"));
  ::stat(file.c_str(), &after);
  // A file put in the place of the old one would have another inode number.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(ReadBytes(file), "[config]\nr = 2\n");
}

TEST(ProfileFile, EveryCallReadsTheFileAfresh) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  EXPECT_EQ(Get(file, "r"), "1");
  // Had the first Get left a copy in memory, the next one would still answer 1, and the Set after
  // it would lose the line c=3.
  WriteBytes(file, "[config]\nr=7\nc=3\n");  // the user edits it meanwhile
  EXPECT_EQ(Get(file, "r"), "7");
  ASSERT_TRUE(Set(file, "r", "8"));
  EXPECT_EQ(ReadBytes(file), "[config]\nr=8\nc=3\n");
}

TEST(ProfileFile, KeepsPermissions) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(Set(file, "r", "2"));
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ProfileFile, ReadOnlyFileIsLeftAloneThoughItsFolderIsWritable) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  ::chmod(file.c_str(), 0444);
  // Needing only the folder's permission, a rename could replace this file in spite of its mode,
  // so the store has to look at the file's own mode.
  EXPECT_FALSE(Set(file, "r", "2"));
  // Refused for what the file allows, before anything is made beside it.
  const auto refused =
      win::profile::UpdateFile(file, win::profile::EditSearch::SetValue("config", "r", "2"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text, file + " is read-only for this user");
  EXPECT_EQ(ReadBytes(file), "[config]\nr=1\n");
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

TEST(ProfileFile, WritesThroughASymbolicLinkToItsTarget) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path() / "real");
  const std::string target = dir.File("real/tolvenar.dat");
  const std::string link = dir.File("tolvenar.dat");
  WriteBytes(target, "[config]\nr=1\n");
  // The link's target is relative, so it must be resolved from the folder of the link and not from
  // the working directory.
  std::filesystem::create_symlink("real/tolvenar.dat", link);
  ASSERT_TRUE(Set(link, "r", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "[config]\nr=2\n");
  EXPECT_EQ(dir.Listing(), "real tolvenar.dat");

  // This link leads into a folder that does not exist, so there is no place to create the target
  // and the write has to report failure.
  std::filesystem::create_symlink("nowhere/x.dat", dir.File("dangling.dat"));
  EXPECT_FALSE(Set(dir.File("dangling.dat"), "r", "2"));
}

TEST(ProfileFile, ReadOnlyFolderChangesNothing) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  // The file is made writable for everyone and its folder for no one, so the refusal comes from
  // the folder. It holds even for a change of the same length, which needs no new data file.
  WriteBytes(file, "[config]\nr=1\n");
  ::chmod(file.c_str(), 0666);
  ::chmod(dir.path().c_str(), 0555);
  // The superuser may write anywhere; the check runs as an ordinary user.
  const int status = InChild([&] {
    // Exit code 2 means that the change of user failed, 1 that the write went through, and 0 that
    // it was refused as expected.
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 2;
    return Set(file, "r", "2") ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), "[config]\nr=1\n");
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

// A file shared through its group stays the group's when a member writes it.
TEST(ProfileFile, AGroupMemberWritingKeepsTheFilesGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "setting up another user and group needs root";
  constexpr gid_t kGroup = 50;
  constexpr uid_t kUser = 65534;
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  // The owner is root and others may only read, so the child can write the file solely as a member
  // of kGroup.
  ASSERT_EQ(::chown(file.c_str(), 0, kGroup), 0);
  ::chmod(file.c_str(), 0664);
  ::chmod(dir.path().c_str(), 0777);
  const int status = InChild([&] {
    const gid_t groups[] = {kGroup};
    // The user changes last, because setting the groups needs the privilege that setuid gives up.
    // kGroup is only a supplementary group here: a file this user creates would normally get group
    // 65534 instead.
    if (::setgroups(1, groups) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 2;
    return Set(file, "r", "2") ? 0 : 1;
  });
  ASSERT_EQ(status, 0);
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_gid, kGroup);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(ReadBytes(file), "[config]\nr=2\n");
}

TEST(ProfileFile, NamedPipeInTheFilesPlaceIsRefusedWithoutWaiting) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  // Opening a pipe for reading normally blocks until someone opens it for writing. If the store
  // did that, the alarm would end the child and the status would be 142; code 1 means that a call
  // returned the wrong answer.
  ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
  const int status = InChild([&] {
    ::alarm(5);  // a wait for a writer to the pipe ends the child
    if (Get(file, "r", "default") != "default") return 1;
    return Set(file, "r", "2") ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::is_fifo(file));
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

TEST(ProfileFile, RefusedInputChangesNothing) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  // Written as it stands, this value would end its line early and add a section and an entry of
  // its own.
  EXPECT_FALSE(Set(file, "r", "2\n[data]\n1=injected"));
  EXPECT_FALSE(Set(file, "", "2"));
  // A "]" inside the name would close the section's header too soon.
  EXPECT_FALSE(win::WritePrivateProfileString("con]fig", "r", "2", file.c_str()));
  EXPECT_EQ(ReadBytes(file), "[config]\nr=1\n");
}

TEST(ProfileFile, RemovesEntriesAndSections) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\r\nr=1\r\nc=3\r\n[data]\r\n1=a\r\n");
  // The entry goes together with its CR LF, so no blank line stays behind.
  ASSERT_TRUE(Set(file, "c", nullptr));
  EXPECT_EQ(ReadBytes(file), "[config]\r\nr=1\r\n[data]\r\n1=a\r\n");
  ASSERT_TRUE(win::WritePrivateProfileString("config", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadBytes(file), "[data]\r\n1=a\r\n");
  // The section is already gone; removing it again succeeds and changes nothing.
  ASSERT_TRUE(win::WritePrivateProfileString("config", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadBytes(file), "[data]\r\n1=a\r\n");
}

TEST(ProfileFile, ReadingInChunksFindsWhatTheWholeFileHolds) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  const std::string longest(200 * 1024, 'q');  // longer than the first buffer
  // The text gathers what a chunk border may cut: a byte-order mark, CR LF, lone CR and lone LF, a
  // very long value, a second [config] section, and a last line with blanks around its value and
  // no line end.
  std::string text = "\xEF\xBB\xBF; mine\r\n[config]\r\nr=3\r\n[data]\r\n";
  for (int i = 1; i <= 300; ++i) text += std::to_string(i) + "=Quotation \"" + std::to_string(i) + "\"\r";
  text += "long=" + longest + "\n[config]\nlate=1\n[tail]\nend = x ";
  WriteBytes(file, text);
  const struct {
    const char* section;
    const char* key;
  } reads[] = {{"config", "r"}, {"data", "1"}, {"data", "300"}, {"data", "long"},
               {"config", "late"}, {"data", "301"}, {"tail", "end"}, {"none", "r"}};
  // A buffer of one byte puts a border between every two bytes of the file; the other small sizes
  // move the borders about.
  for (std::size_t buffer : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                             std::size_t{100}, win::profile::kReadBufferSize})
    for (const auto& read : reads) {
      // The search over the whole text supplies the expected answer, so absent keys such as
      // data/301 are compared in the same way as those that are found.
      const auto whole = win::profile::FindValue(text, read.section, read.key);
      EXPECT_EQ(win::profile::ReadValue(file, read.section, read.key, buffer),
                whole ? std::optional<std::string>(*whole) : std::nullopt)
          << read.section << "/" << read.key << " with a buffer of " << buffer;
    }
  // A missing file gives the same answer as a missing key.
  EXPECT_EQ(win::profile::ReadValue(dir.File("missing.dat"), "config", "r"), std::nullopt);
}

TEST(ProfileFile, LongValuesReadBackCutAt255Characters) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[data]\n1=" + std::string(300, 'q') + "\n");
  EXPECT_EQ(win::GetPrivateProfileString("data", "1", "", file.c_str()), std::string(255, 'q'));
}

// One edit, as the whole-text function and as the search that UpdateFile runs.
struct EditCase {
  // Removing an entry uses no value, and removing a section uses neither key nor value; the table
  // of edits leaves those pointers null.
  enum Kind { kSet, kRemoveEntry, kRemoveSection } kind;
  const char* section;
  const char* key;
  const char* value;

  // Without a result the text needs no change, and the test then expects UpdateFile to answer
  // kUnchanged.
  std::optional<win::profile::Edit> OnWholeText(std::string_view text) const {
    switch (kind) {
      case kSet: return win::profile::SetValue(text, section, key, value);
      case kRemoveEntry: return win::profile::RemoveEntry(text, section, key);
      case kRemoveSection: return win::profile::RemoveSection(text, section);
    }
    return std::nullopt;
  }
  win::profile::EditSearch Search() const {
    switch (kind) {
      case kSet: return win::profile::EditSearch::SetValue(section, key, value);
      case kRemoveEntry: return win::profile::EditSearch::RemoveEntry(section, key);
      case kRemoveSection: break;
    }
    return win::profile::EditSearch::RemoveSection(section);
  }
};

// An edit replaces the bytes from begin up to, but not including, end. With begin 11, end 12 and
// insert "2", "[config]\nr=1\n" becomes "[config]\nr=2\n". Equal ends make a pure insertion, and
// an empty insert a removal.
std::string Applied(const std::string& text, const win::profile::Edit& edit) {
  return text.substr(0, edit.begin) + edit.insert + text.substr(edit.end);
}

// Tiny buffers cut the file everywhere: inside CR LF, the byte-order mark and
// headers, and before the end of a file without a final line end.
TEST(ProfileFile, UpdatingInChunksWritesWhatTheWholeTextEditGives) {
  std::string long_text = "[config]\nr=1\n[data]\n";
  for (int i = 1; i <= 200; ++i) long_text += std::to_string(i) + "=Quotation " + std::to_string(i) + "\r\n";
  long_text += "[tail]\nend=x";
  const std::string long_line(win::profile::LineReader::kLongLine + 100, 'q');
  // Longer than any buffer: read past its head, it is no longer in view.
  const std::string longer_than_the_buffer(2 * win::profile::kReadBufferSize + 3, 'q');
  // An empty file and no file are separate cases: both are edited as the empty text, but after an
  // edit that changes nothing the first must still exist and the second must not have been
  // created.
  const std::optional<std::string> texts[] = {
      "[config]\nr=" + long_line + "\nc=1\n[data]\n1=" + long_line + "\r\n2=b",
      "[data]\n1=" + longer_than_the_buffer + "\r\n2=b\r\n[config]\r\nr=1\r",
      "\xEF\xBB\xBF[config]\r\nr=1\r\nc=2\r\n; note\r\n[data]\r\n1=a\r\n",
      "[config]\nr=1\n[data]\n1=a",
      "[config]\rr=1\r\r[data]\r1=a\r",
      "",
      "\xEF\xBB\xBF",
      long_text,
      std::nullopt,  // no file
  };
  // Whether an edit does anything depends on the text: setting config/r to 1 leaves
  // "[config]\nr=1\n[data]\n1=a" alone but adds a section to the empty file.
  const EditCase edits[] = {
      {EditCase::kSet, "config", "r", "2"},        {EditCase::kSet, "config", "r", "1"},
      {EditCase::kSet, "config", "x", "9"},        {EditCase::kSet, "data", "2", "b"},
      {EditCase::kSet, "new", "k", "v"},           {EditCase::kSet, "tail", "end", "y"},
      {EditCase::kRemoveEntry, "config", "c", {}}, {EditCase::kRemoveEntry, "data", "1", {}},
      {EditCase::kRemoveSection, "config", {}, {}}, {EditCase::kRemoveSection, "data", {}, {}},
      {EditCase::kRemoveSection, "none", {}, {}},
  };
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  for (const std::optional<std::string>& text : texts)
    for (const EditCase& edit : edits)
      for (std::size_t buffer : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                 std::size_t{7}, win::profile::kReadBufferSize}) {
        // Each of the 594 runs, 9 texts by 11 edits by 6 buffers, starts from a fresh file, so no
        // result depends on the one before.
        std::filesystem::remove(file);
        if (text) WriteBytes(file, *text);
        const std::string before = text.value_or("");
        const auto whole = edit.OnWholeText(before);
        const auto result = win::profile::UpdateFile(file, edit.Search(), buffer);
        // The loops run by reference over arrays, so subtracting the array's start from an
        // element's address gives its index.
        const std::string where = "text " + std::to_string(&text - texts) + ", edit " +
                                  std::to_string(&edit - edits) + ", buffer " + std::to_string(buffer);
        if (!result) {
          ADD_FAILURE() << where << ": " << result.error().text;
          // There is no value to look at after an error, but the other combinations are still
          // tried.
          continue;
        }
        if (!whole) {
          EXPECT_EQ(*result, win::profile::Update::kUnchanged) << where;
          EXPECT_EQ(dir.Listing(), text ? "tolvenar.dat" : "") << where;
          EXPECT_EQ(text ? ReadBytes(file) : "", before) << where;
        } else {
          EXPECT_EQ(*result, win::profile::Update::kWritten) << where;
          EXPECT_EQ(ReadBytes(file), Applied(before, *whole)) << where;
          EXPECT_EQ(dir.Listing(), "tolvenar.dat") << where;
        }
      }
}

// Bytes this process has passed through read() so far.
long BytesReadSoFar() {
  // The file holds lines such as "rchar: 1234", read here as pairs of a name and a number. Reading
  // it adds a little to the count itself, which the wide limits of the caller absorb.
  std::ifstream io("/proc/self/io");
  std::string field;
  long count = -1;
  while (io >> field >> count)
    if (field == "rchar:") return count;
  return -1;
}

TEST(ProfileFile, ReadsAndWritesNearTheTopReadOnlyThatFar) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  std::string big = "[config]\nr=1\n[data]\n";
  while (big.size() < 4 * 1024 * 1024) big += std::to_string(big.size()) + "=Quotation of some length\n";
  WriteBytes(file, big);
  // Without this check a system that lacks the counter would give -1 both times, a difference of
  // 0, and every limit below would seem to be kept.
  ASSERT_GE(BytesReadSoFar(), 0);
  const auto read_by = [](const std::function<void()>& call) {
    const long before = BytesReadSoFar();
    call();
    return BytesReadSoFar() - before;
  };
  // Found; absent once [data] ends the section; the value already stored.
  EXPECT_LT(read_by([&] { EXPECT_EQ(Get(file, "r"), "1"); }), 256 * 1024);
  EXPECT_LT(read_by([&] { EXPECT_EQ(Get(file, "c"), "none"); }), 256 * 1024);
  EXPECT_LT(read_by([&] { EXPECT_TRUE(Set(file, "r", "1")); }), 256 * 1024);
  // A changed value copies the rest after a small read.
  ASSERT_TRUE(Set(file, "r", "2"));
  // "[config]\nr=1\n" is 13 bytes long, so the rest of the old text starts at byte 13.
  EXPECT_EQ(ReadBytes(file), "[config]\nr=2\n" + big.substr(13));
}

// A file size limit makes the write fail partway, as a full disk would: with
// the default buffer, in the bytes written from memory; with a small one, in
// the kernel's copy of the rest.
TEST(ProfileFile, DiskFullMidwayKeepsTheOldFile) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  std::string big = "[config]\nr=1\n[data]\n";
  for (int i = 1; i <= 2000; ++i) big += std::to_string(i) + "=Quotation number " + std::to_string(i) + "\n";
  WriteBytes(file, big);
  for (std::size_t buffer : {win::profile::kReadBufferSize, std::size_t{64}}) {
    const int status = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      // With SIGXFSZ ignored, a write past 8192 bytes fails with an error instead of ending the
      // child. The text is about 52 kB, so a full new copy cannot be finished. The limit applies
      // to the child alone, and the parent can read the whole file afterwards.
      const rlimit limit{8192, 8192};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // A longer value: a change of the same length may be made in place.
      const auto result = win::profile::UpdateFile(
          file, win::profile::EditSearch::SetValue("config", "r", "22"), buffer);
      return result ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "buffer " << buffer;
    EXPECT_EQ(ReadBytes(file), big) << "buffer " << buffer;
    EXPECT_EQ(dir.Listing(), "tolvenar.dat") << "buffer " << buffer;
  }
}

// The store's own files beside the data file have names of bounded length,
// so a data file whose name is as long as the system allows is written too.
TEST(ProfileFile, FileNamesUpToTheSystemsLimitAreWritten) {
  TempFolder dir;
  // A name of 255 bytes leaves no room for even one more character, so a name made by adding a
  // suffix to it could not be created.
  for (const std::size_t length : {250u, 251u, 255u}) {
    const std::string file = dir.File(std::string(length, 'n'));
    EXPECT_TRUE(Set(file, "r", "2")) << length;
    // The first Set creates the file and this one changes an existing file, so both ways are tried
    // at each length.
    EXPECT_TRUE(Set(file, "r", "3")) << length;
    EXPECT_EQ(ReadBytes(file), "[config]\nr=3\n") << length;
    // With the data file gone, anything still listed would be the store's own.
    std::filesystem::remove(file);
    EXPECT_EQ(dir.Listing(), "") << length;
  }
}

// A writer terminated (SIGTERM) at any moment leaves the old file or the new
// one and nothing else: not the temporary file, not the lock file. Without
// /proc (a container, a chroot) the unnamed temporary file cannot be linked,
// and a named one, created exclusively, has a name for the whole write.
TEST(ProfileFile, TerminatedWritersLeaveNothingBehindWithAndWithoutProc) {
  if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc in a mount namespace needs root";
  for (const bool hide_proc : {false, true}) {
    SCOPED_TRACE(hide_proc ? "without /proc" : "with /proc");
    TempFolder dir;
    const std::string file = dir.File("tolvenar.dat");
    std::string big = "[config]\nr=1\n[data]\n";
    for (int i = 1; i <= 20000; ++i) big += std::to_string(i) + "=Quotation number " + std::to_string(i) + "\n";
    // The first 12 bytes are "[config]\nr=1", so this is the big text with only the digit changed.
    const std::string two = "[config]\nr=2" + big.substr(12);
    const int status = InChild([&] {
      // The child gets mounts of its own, makes them private so that nothing spreads back to the
      // system, and lays an empty file system over /proc. Code 10 says that one of these steps was
      // not possible here.
      if (hide_proc && (::unshare(CLONE_NEWNS) != 0 ||
                        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0))
        return 10;
      // Returns 11 in both wrong cases: /proc still visible when it should be hidden, or missing
      // when it should be there.
      if (std::filesystem::exists("/proc/self/fd") == hide_proc) return 11;
      if (!Set(file, "r", "2") || ReadBytes(file) != "[config]\nr=2\n") return 1;
      WriteBytes(file, big);
      std::mt19937 random(7);
      for (int round = 0; round < 30; ++round) {
        // The writer is a child of the child, so it sees the same /proc or the lack of it. It
        // alternates between the two values, so that each write after its first has something to
        // change, and runs until the signal comes.
        const pid_t writer = ::fork();
        if (writer == 0)
          for (int i = 0;; ++i) Set(file, "r", i % 2 ? "1" : "2");
        // The wait is between 2 and 22 ms. The generator has a fixed seed, so each run of the test
        // uses the same series of waits.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(writer, SIGTERM);
        ::waitpid(writer, nullptr, 0);
        const std::string now = ReadBytes(file);
        if (now != big && now != two) return 2;
        // Checked after every round, because a later write could clear away what an earlier writer
        // had left.
        if (dir.Listing() != "tolvenar.dat") return 3;
      }
      return 0;
    });
    // The skip leaves the whole test, but the pass with /proc comes first and has been checked by
    // then.
    if (hide_proc && status == 10)
      GTEST_SKIP() << "no mount namespace to be had here (a chroot or a container): "
                      "the writes without /proc are not tried";
    EXPECT_EQ(status, 0) << "11: /proc as it was, 1: a write failed, "
                            "2: a torn file, 3: a terminated writer left a file";
  }
}

// A change of the same length within one 512-byte sector is written over
// the old bytes, so its cost does not grow with the file; every other change
// replaces the file. Either way a temporary file a killed writer left is
// taken away.
TEST(ProfileFile, OnlyAChangeWithinOneSectorIsWrittenInPlace) {
  const std::string pad(495, 'p');  // puts r's digits at bytes 509 to 513
  const struct {
    const char* name;
    std::string before;
    const char* value;
    bool in_place;
  } cases[] = {
      {"same length", "[config]\nr=29999\n[data]\n", "30000", true},
      {"longer", "[config]\nr=9\n[data]\n", "10", false},
      {"across a sector boundary", "; " + pad + "\n[config]\nr=29999\n", "30000", false},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string file = dir.File("tolvenar.dat");
    WriteBytes(file, c.before);
    WriteBytes(dir.File(".tolvenar.dat.new"), "[config]\nr=");
    struct stat before {}, after {};
    ::stat(file.c_str(), &before);
    ASSERT_TRUE(Set(file, "r", c.value)) << c.name;
    ::stat(file.c_str(), &after);
    EXPECT_EQ(before.st_ino == after.st_ino, c.in_place) << c.name;
    EXPECT_EQ(ReadBytes(file), Applied(c.before, *win::profile::SetValue(c.before, "config", "r", c.value)))
        << c.name;
    EXPECT_EQ(dir.Listing(), "tolvenar.dat") << c.name;
  }
}

}  // namespace
