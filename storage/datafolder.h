#pragma once
// The data folder: "bolvenda64" inside the per-user data folder, which
// holds every person's files, their locks and, in "backup", their kept
// versions.
//
// Paths are bytes, as the system gives them: a home folder in any encoding
// works.

#include <string>
#include <string_view>

class DataFolder {
public:
    enum class Use {
        // The window: the folder is created on first use (mode 0700), a
        // folder or person file open to others is tightened to the user
        // alone, and temporary files of saves cut off by a crash are removed.
        Window,
        // Reading only (exports, the command line): nothing is created, no
        // mode is changed and nothing is removed. A folder that is not there
        // is named all the same; its files read as missing.
        ReadOnly,
    };

    // Finds the data folder: "bolvenda64" inside $XDG_DATA_HOME when that is
    // an absolute path, else inside ~/.local/share (without HOME the
    // account's home from the password database). Where the sub-folder can
    // be neither found nor made, the per-user data folder itself. A home
    // that does not exist is never made. Without a usable home (see
    // MissingHome, which the program asks first) the current folder is
    // named, and the program refuses to start rather than use it.
    static DataFolder Locate(Use use);

    // Why no per-user data folder can be found, in Swedish: no absolute
    // $XDG_DATA_HOME, and a home folder that is not given or does not
    // exist. Empty when there is one.
    static std::string MissingHome();

    // The folder at `path`, which ends in "/", or the current folder when
    // `path` is empty.
    explicit DataFolder(std::string path = {});

    // The folder ending in "/", or empty for the current folder.
    const std::string& Path() const { return path_; }
    // The folder without the "/" at its end; "." for the current folder.
    std::string Folder() const;
    // A file in the folder.
    std::string FilePath(std::string_view name) const { return path_ + std::string(name); }
    // The sub-folder of kept versions, without "/" at its end.
    std::string BackupFolder() const { return path_ + "backup"; }

private:
    std::string path_;
};
