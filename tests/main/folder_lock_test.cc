/*
 * Takes FolderLock through a folder that is held, one that is free and one that cannot be opened.
 * Each lock reports through a sink of a Notices object, which guards its texts with a mutex
 * because the waiting holder reports from its own thread. The tests compare the collected texts as
 * whole vectors, so a repeated or unexpected notice fails too.
 */
#include "src/main/folder_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

// Notices handed over by a lock, possibly from another thread.
class Notices {
 public:
  // The returned function keeps a pointer to this object, so a Notices must outlive the locks that
  // use it; the tests declare it before the lock.
  mrd::FolderLock::Notice sink() {
    return [this](const std::string& text) {
      std::lock_guard<std::mutex> hold(mutex_);
      texts_.push_back(text);
    };
  }
  // Returns a copy made under the mutex, so the caller can inspect it while another thread adds
  // texts.
  std::vector<std::string> texts() {
    std::lock_guard<std::mutex> hold(mutex_);
    return texts_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> texts_;
};

const char* const kWaiting = "another run is using this folder; waiting for it to end";

TEST(FolderLock, SecondHolderSaysOnceThatItWaitsAndGetsTheLockWhenItIsFree) {
  mrd_test::ScratchDir folder;
  Notices first_notices;
  auto first = std::make_unique<mrd::FolderLock>(folder.path().string(), first_notices.sink());
  // This fatal check stands before the thread starts: returning from the test with a joinable
  // std::thread would end the process.
  ASSERT_TRUE(first->locked());

  Notices second_notices;
  std::atomic<bool> second_locked{false};
  std::thread second([&] {
    const mrd::FolderLock lock(folder.path().string(), second_notices.sink());
    second_locked = lock.locked();
  });
  // The second holder says that it waits, and keeps waiting, while the
  // first one holds the lock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (second_notices.texts().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Gives a holder that reported waiting but went on regardless the time to set second_locked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(second_locked);
  // The release must come before the join: the second thread ends only once it gets the lock, so
  // the other order would hang.
  first.reset();
  second.join();

  EXPECT_TRUE(second_locked);
  EXPECT_EQ(second_notices.texts(), std::vector<std::string>{kWaiting});
  EXPECT_EQ(first_notices.texts(), std::vector<std::string>{});
}

TEST(FolderLock, LocksInOtherFoldersDoNotWait) {
  mrd_test::ScratchDir one;
  mrd_test::ScratchDir other;
  Notices notices;
  const mrd::FolderLock first(one.path().string(), notices.sink());
  const mrd::FolderLock second(other.path().string(), notices.sink());
  EXPECT_TRUE(first.locked());
  EXPECT_TRUE(second.locked());
  EXPECT_EQ(notices.texts(), std::vector<std::string>{});
}

TEST(FolderLock, FolderThatCannotBeOpenedIsWorkedInWithoutTheLock) {
  mrd_test::ScratchDir scratch;
  Notices notices;
  // The path is never created, so opening it fails with ENOENT; the constructor still returns, and
  // the failure shows only in locked() and the notice.
  const mrd::FolderLock lock(scratch.file("missing"), notices.sink());
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(notices.texts(),
            std::vector<std::string>{"cannot lock this folder (No such file or directory); going "
                                     "on without the lock"});
}

}  // namespace
