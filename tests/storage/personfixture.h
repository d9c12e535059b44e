#pragma once
// A person and the store of its slot on a data folder of the test's own,
// driven as the window drives them: load a slot, change the person, save.

#include <memory>

#include "datafolder.h"
#include "person.h"
#include "personstore.h"

class StoreDriver {
public:
    explicit StoreDriver(DataFolder folder = DataFolder::Locate(DataFolder::Use::Window))
        : folder_(std::move(folder)) {}

    // The store of slot n: the one in use when it is slot n's, else a new
    // one, as a person switch makes (the old one's lock let go first).
    PersonStore& StoreOf(int n) {
        if (!store_ || store_->Slot() != n) {
            auto next = std::make_unique<PersonStore>(folder_, n);  // a bad slot stops here
            store_ = std::move(next);
        }
        return *store_;
    }
    // Reads slot n into the person.
    FileResult Load(int n) { return StoreOf(n).Load(*person_); }
    // Opens slot n as the window does (lock first).
    SlotOpening Open(int n) { return StoreOf(n).Open(*person_); }
    // Takes slot n's lock.
    bool TakeLock(int n, bool force, SlotHolder* holder = nullptr) {
        return StoreOf(n).TakeLock(force, holder);
    }
    FileResult Save(bool overwriteChanges = false) {
        return store_->Save(*person_, overwriteChanges);
    }

    TPerson& person() { return *person_; }
    PersonStore& store() { return *store_; }
    bool HasStore() const { return store_ != nullptr; }
    const DataFolder& folder() const { return folder_; }
    void UseFolder(DataFolder folder) {
        store_.reset();
        folder_ = std::move(folder);
    }

private:
    DataFolder folder_;
    std::unique_ptr<PersonStore> store_;
    std::unique_ptr<TPerson> person_ = std::make_unique<TPerson>();
};
