#pragma once
// One holder per person slot at a time, across processes and machines that
// share the data folder: a lock file saldek_lonN.dat.lock beside the data
// file, holding the process id, host and program. The lock covers every
// file of the person. A lock whose process is gone (on this host) is stale
// and taken over without asking.

#include <memory>
#include <string>

#include "datafolder.h"

class QLockFile;

// Who holds a slot, as its lock file tells it.
struct SlotHolder {
    long long pid = 0;
    std::string host;
    std::string user;  // the owner of the lock file
    // Set when the lock could not be made at all (a folder without write
    // permission, say) rather than being held by another copy.
    std::string problem;
};

class SlotLock {
public:
    // The lock of the data file `fileName` (saldek_lon3.dat) in `folder`.
    SlotLock(DataFolder folder, std::string fileName);
    // Releases the lock if held.
    ~SlotLock();
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

    // Takes the lock. With `force`, a lock held by another copy is broken
    // and taken (the user chose to take the person over). True when this
    // process now holds it; on false `holder` (when given) says who does, or
    // why the lock could not be made.
    bool Take(bool force, SlotHolder* holder = nullptr);

    // Releases the lock, if held.
    void Release();

    // Whether this process holds the lock now. False also when another copy
    // broke it and took the slot over.
    bool Held() const;

    // Whether the lock was asked for (and not released since): a person
    // whose lock was asked for and is not held is shown read-only.
    bool Asked() const { return asked_; }

    // Why the last Take could not make the lock at all, with the system's
    // reason ("låsfilen ... kunde inte skapas: Read-only file system");
    // empty when it was taken, or is held by another copy.
    const std::string& Problem() const { return problem_; }

private:
    std::string LockPathBytes() const;

    DataFolder folder_;
    std::string fileName_;
    std::unique_ptr<QLockFile> lock_;
    // Finds out why the lock file could not be made, the way Qt tried to
    // make it; empty when it is held by another copy after all.
    std::string WhyNotMade(int qtError) const;

    bool asked_ = false;
    std::string problem_;
    int folderFd_ = -1;  // the data folder, for lock paths Qt cannot spell
};
