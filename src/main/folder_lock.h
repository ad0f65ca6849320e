// One run at a time in a folder: an exclusive advisory lock on the folder
// itself (so that no extra file appears in it), held while a run writes its
// files, runs the solver and reads the solution back. The descriptor that
// holds it is inherited by the programs the run starts, so a solver left
// running by a run that was killed keeps the folder locked until it ends.
#pragma once

#include <functional>
#include <string>

namespace mrd {

class FolderLock {
 public:
  using Notice = std::function<void(const std::string&)>;

  // Locks `folder`. When another run holds the lock, hands `notice` one
  // sentence saying so and waits until the lock is free. When the folder
  // cannot be locked (it cannot be opened, or its file system has no locks),
  // hands `notice` the reason and goes on without the lock. The descriptor
  // is not closed on exec: a started program holds the lock with it.
  FolderLock(const std::string& folder, const Notice& notice);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // a descriptor of the folder, open while the lock is held
};

}  // namespace mrd
