// A file replacement puts its new file in the target's place only when committed: until then the
// target is byte for byte as it was, no other file is touched, and nothing is left behind.
#include "zilkbase/zilk_file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch folder that one test owns: the constructor makes it and the destructor removes it with
// all its contents. The process id keeps test processes running side by side apart, and the
// counter separates folders made within one process.
class FrFolder {
 public:
  FrFolder() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("zilk_replacement_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(path_);
  }
  // The overload taking an error code is used because a destructor must not throw; a failed
  // removal is ignored.
  ~FrFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Lists the top level only, since the iterator does not descend into subfolders. A set makes
  // comparisons independent of the order in which the file system returns entries.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so comparing with "" alone does not prove
// that the file exists.
std::string FrRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The stream is a temporary, so it is flushed and closed before the function returns and the bytes
// can be read back at once.
void FrWrite(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps the nine permission bits and drops the file type. If stat fails, the expectation is
// reported and the zeroed struct yields 0.
unsigned FrMode(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

TEST(ZILKFileReplacement, CommitPutsTheNewFileInPlaceKeepingTheTargetsPermissions) {
  FrFolder folder;
  const std::string target = folder.File("model.step");
  FrWrite(target, "old");
  // 0640 differs from the 0644 a new file gets under a umask of 022, so the later mode check can
  // tell kept permissions from default ones.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  // Files of the user's named like temporary files are neighbours, not temporary files.
  for (const char* neighbour : {"model.step.part", "model.step.partial", ".model.step.tmp"}) {
    FrWrite(folder.File(neighbour), "mine");
  }
  // This snapshot serves twice: the temporary name must not be in it, and after the commit the
  // folder must match it exactly.
  const std::set<std::string> before = folder.Names();
  {
    ZILKFileReplacement replacement(target);
    ASSERT_TRUE(replacement.IsOpen());
    EXPECT_EQ(replacement.GetTargetPath(), target);
    // A rename works only within one file system, which is why the temporary file has to sit
    // beside its target.
    EXPECT_EQ(fs::path(replacement.GetTemporaryPath()).parent_path(),
              fs::path(target).parent_path());
    EXPECT_EQ(before.count(fs::path(replacement.GetTemporaryPath()).filename().string()), 0u);
    EXPECT_EQ(FrRead(target), "old") << "the target is untouched while the new file is written";
    FrWrite(replacement.GetTemporaryPath(), "new");
    EXPECT_TRUE(replacement.Commit().IsSuccess());
    EXPECT_TRUE(replacement.GetTemporaryPath().empty());
    EXPECT_EQ(replacement.Commit().Code(), zilk_result::kNullArgument) << "committed once";
  }
  EXPECT_EQ(FrRead(target), "new");
  EXPECT_EQ(FrMode(target), 0640u);
  EXPECT_EQ(folder.Names(), before);
  for (const char* neighbour : {"model.step.part", "model.step.partial", ".model.step.tmp"}) {
    EXPECT_EQ(FrRead(folder.File(neighbour)), "mine") << neighbour;
  }
}

TEST(ZILKFileReplacement, NewTargetGetsTheModeOfANewFile) {
  FrFolder folder;
  const std::string target = folder.File("made.brep");
  // A new file's usual 0666 without the 022 bits gives the 0644 expected below. The mask belongs
  // to the whole process, so the former one is put back after the block.
  const mode_t mask = ::umask(022);
  {
    ZILKFileReplacement replacement(target);
    ASSERT_TRUE(replacement.IsOpen());
    EXPECT_TRUE(replacement.Commit().IsSuccess());
  }
  ::umask(mask);
  EXPECT_EQ(FrRead(target), "");
  EXPECT_EQ(FrMode(target), 0644u);
  // This also proves that the file exists, which the empty read above cannot.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"made.brep"}));
}

// Every way without a commit leaves the target byte for byte and removes the temporary file.
TEST(ZILKFileReplacement, WithoutACommitTheTargetStaysAndNothingIsLeft) {
  FrFolder folder;
  const std::string target = folder.File("model.x_t");
  FrWrite(target, "the user's model");
  const std::set<std::string> before = folder.Names();
  {
    // Leaving the block without a commit makes the destructor do the clean-up.
    ZILKFileReplacement dropped(target);
    ASSERT_TRUE(dropped.IsOpen());
    FrWrite(dropped.GetTemporaryPath(), "half a file");
  }
  EXPECT_EQ(folder.Names(), before);
  {
    ZILKFileReplacement discarded(target);
    FrWrite(discarded.GetTemporaryPath(), "half a file");
    discarded.Discard();
    EXPECT_FALSE(discarded.IsOpen());
    // After a discard there is no temporary file to move, so a commit is refused with the same
    // code as a second commit.
    EXPECT_EQ(discarded.Commit().Code(), zilk_result::kNullArgument);
  }
  EXPECT_EQ(FrRead(target), "the user's model");
  EXPECT_EQ(folder.Names(), before);

  // A rename that fails (the target is a folder) leaves the folder and nothing beside it.
  const std::string inside = folder.File("folder");
  fs::create_directory(inside);
  // Names() does not look inside subfolders, so this file is read back separately to show that the
  // folder's contents survived.
  FrWrite(folder.File("folder/kept"), "kept");
  const std::set<std::string> withFolder = folder.Names();
  {
    // Opening succeeds because only the parent folder is needed; the conflict shows up at the
    // rename inside Commit().
    ZILKFileReplacement replacement(inside);
    ASSERT_TRUE(replacement.IsOpen());
    FrWrite(replacement.GetTemporaryPath(), "new");
    EXPECT_EQ(replacement.Commit().Code(), zilk_result::kFileError);
    EXPECT_FALSE(replacement.IsOpen());
  }
  EXPECT_EQ(FrRead(folder.File("folder/kept")), "kept");
  EXPECT_EQ(folder.Names(), withFolder);
}

TEST(ZILKFileReplacement, NoFolderNoTemporaryFile) {
  FrFolder folder;
  // One target lies in a folder that does not exist, the other is an empty path. Neither can open,
  // and the final check shows that the missing folder was not created either.
  for (const std::string& target : {folder.File("missing/model.step"), std::string()}) {
    SCOPED_TRACE(target);
    ZILKFileReplacement replacement(target);
    EXPECT_FALSE(replacement.IsOpen());
    EXPECT_TRUE(replacement.GetTemporaryPath().empty());
    EXPECT_EQ(replacement.Commit().Code(), zilk_result::kNullArgument);
  }
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
