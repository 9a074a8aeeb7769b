// The one atomic file writer: a file appears only on Commit, whole; any failure, and a writer
// dropped without Commit, leaves the old file as it was and nothing beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "test_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// The portable file system with one step made to fail.
enum class FailingStep { kNone, kCreate, kWrite, kClose, kReplace };

class FailingFile final : public WritableFile {
 public:
  FailingFile(std::unique_ptr<WritableFile> file, FailingStep step)
      : file_(std::move(file)), step_(step) {}
  std::string Write(std::string_view bytes) override {
    if (step_ == FailingStep::kWrite) return "No space left on device";
    return file_->Write(bytes);
  }
  std::string Close() override {
    const std::string closed = file_->Close();
    return step_ == FailingStep::kClose ? "Input/output error" : closed;
  }

 private:
  std::unique_ptr<WritableFile> file_;
  FailingStep step_;
};

class FailingSystem final : public AtomicFileSystem {
 public:
  explicit FailingSystem(FailingStep step) : step_(step) {}
  std::unique_ptr<WritableFile> CreateTemporary(const fs::path& temporary, const fs::path& target,
                                                bool& name_taken,
                                                std::string& error) const override {
    if (step_ == FailingStep::kCreate) {
      error = "Permission denied";
      return nullptr;
    }
    auto file = PortableFileSystem().CreateTemporary(temporary, target, name_taken, error);
    return file ? std::make_unique<FailingFile>(std::move(file), step_) : nullptr;
  }
  std::unique_ptr<WritableFile> OpenInPlace(const fs::path& path,
                                            std::string& error) const override {
    return PortableFileSystem().OpenInPlace(path, error);
  }
  std::string Replace(const fs::path& temporary, const fs::path& target) const override {
    if (step_ == FailingStep::kReplace) return "Device or resource busy";
    return PortableFileSystem().Replace(temporary, target);
  }
  void Remove(const fs::path& temporary) const override { PortableFileSystem().Remove(temporary); }

 private:
  FailingStep step_;
};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestFolder("kestrova_atomic_"); }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename());
    return files;
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(AtomicFileTest, TheFileAppearsWholeOnlyOnCommit) {
  // A name outside ASCII, and more than the writer's buffer in pieces large and small.
  const fs::path path = dir_ / fs::path(u8"ride \u00e9t\u00e9.html");
  std::ofstream(path) << "the older page";
  const std::string large(3 << 20, 'x');
  std::string error;
  std::unique_ptr<AtomicFile> file = AtomicFile::Open(path, error);
  ASSERT_TRUE(file) << error;
  file->Write("<head>");
  file->Write(large);
  EXPECT_EQ(Contents(path), "the older page");  // nothing is replaced before Commit
  file->Write("</html>");
  ASSERT_TRUE(file->Commit(error)) << error;
  EXPECT_EQ(Contents(path), "<head>" + large + "</html>");
  EXPECT_EQ(Files(), std::vector<fs::path>{path.filename()});
}

TEST_F(AtomicFileTest, AWriterDroppedWithoutCommitReplacesNothing) {
  const fs::path kept = dir_ / "kept.csv";
  std::ofstream(kept) << "earlier";
  for (const fs::path& path : {kept, dir_ / "new.csv"}) {
    std::string error;
    std::unique_ptr<AtomicFile> file = AtomicFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    file->Write("half of it");
  }
  EXPECT_EQ(Contents(kept), "earlier");
  EXPECT_EQ(Files(), std::vector<fs::path>{"kept.csv"});
}

TEST_F(AtomicFileTest, AFailingStepLeavesTheOldFileAndNoTemporary) {
  const struct {
    FailingStep step;
    const char* reason;
  } cases[] = {
      {FailingStep::kCreate, "Permission denied"},
      {FailingStep::kWrite, "No space left on device"},
      {FailingStep::kClose, "Input/output error"},
      {FailingStep::kReplace, "Device or resource busy"},
  };
  const fs::path path = dir_ / "ride.ksv";
  std::ofstream(path) << "the earlier ride";
  for (const auto& c : cases) {
    const FailingSystem system(c.step);
    const SaveResult result = WriteFileAtomically(path, "the new ride", system);
    EXPECT_FALSE(result.ok) << c.reason;
    EXPECT_EQ(result.error, c.reason);
    EXPECT_EQ(Contents(path), "the earlier ride") << c.reason;
    EXPECT_EQ(Files(), std::vector<fs::path>{"ride.ksv"}) << c.reason;
  }
  EXPECT_TRUE(WriteFileAtomically(path, "the new ride", FailingSystem(FailingStep::kNone)).ok);
  EXPECT_EQ(Contents(path), "the new ride");
}

TEST_F(AtomicFileTest, TargetsThatAreNoFileToReplaceAreRefusedBeforeAnythingIsWritten) {
  const fs::path folder = dir_ / "folder.html";
  fs::create_directories(folder);
  const fs::path input = dir_ / "ride.ksv";
  std::ofstream(input) << "a recording";
  const struct {
    fs::path path;
    std::vector<fs::path> inputs;
    std::string error;
  } cases[] = {
      {folder, {}, "is a directory; name a file to write"},
      {input, {dir_ / "." / "ride.ksv"}, "is one of the inputs; name another output"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Open(c.path, error, PortableFileSystem(), c.inputs));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(Contents(input), "a recording");
  EXPECT_EQ(Files().size(), 2u);
}

}  // namespace
}  // namespace kestrova
