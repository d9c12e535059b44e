#include "saveintent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "fileio.h"
#include "filenames.h"
#include "personfile.h"
#include "plainfile.h"

namespace {

constexpr std::string_view Head = "saldeklon: sparning av flera filer 1";
constexpr std::string_view End = "klar";
// A temporary file of a save: the target's name, this and six letters or
// digits (as mkostemp makes them).
constexpr std::string_view TempMark = ".tmp-";

// A record is a few lines; anything larger is none.
constexpr std::size_t LargestRecord = 4096;

bool IsTemporaryOf(const std::string& temporary, const std::string& target) {
    if (temporary.size() != target.size() + TempMark.size() + 6) return false;
    if (!temporary.starts_with(target + std::string(TempMark))) return false;
    return std::all_of(temporary.end() - 6, temporary.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The lines of a text; a last line without its line end is left out, as
// the record was cut off there.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

}  // namespace

std::string SaveIntentName(int slot) {
    return SlotFileName(slot) + ".intent";
}

FileResult WriteSaveIntent(const DataFolder& folder, int slot,
                           const std::vector<SaveIntentEntry>& entries) {
    std::string text = std::string(Head) + "\n";
    for (const SaveIntentEntry& e : entries) text += e.temporary + " " + e.target + "\n";
    text += std::string(End) + "\n";
    const std::string path = folder.FilePath(SaveIntentName(slot));
    const auto failed = [&path](int err) {
        return FileResult{
            FileResult::Failed,
            "Sparningens förteckning " + path + " kunde inte skrivas: " + ErrnoText(err),
            {path},
            {}};
    };
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return failed(errno);
    int err = 0;
    if (!WriteAllBytes(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        err = errno;
    if (err == 0 && ::fdatasync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) err = FlushFolder(folder.Folder());
    if (err != 0) {
        ::unlink(path.c_str());
        return failed(err);
    }
    return {FileResult::Saved, {}, {}, {}};
}

SaveIntent ReadSaveIntent(const DataFolder& folder, int slot,
                          const std::vector<std::string>& targets) {
    SaveIntent intent;
    const PlainFile file = ReadPlainFile(folder.FilePath(SaveIntentName(slot)), LargestRecord);
    if (file.status == PlainFile::Status::Missing) return intent;
    intent.state = SaveIntent::State::CutOff;
    if (file.status != PlainFile::Status::Read) return intent;
    const std::vector<std::string> lines = Lines(file.bytes);
    bool sound = !lines.empty() && lines.front() == Head;
    bool ended = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == End && i + 1 == lines.size()) {
            ended = true;
            break;
        }
        const std::size_t blank = lines[i].find(' ');
        const SaveIntentEntry e{lines[i].substr(0, blank), blank == std::string::npos
                                                               ? std::string()
                                                               : lines[i].substr(blank + 1)};
        const bool known = std::find(targets.begin(), targets.end(), e.target) != targets.end();
        if (known && IsTemporaryOf(e.temporary, e.target)) {
            intent.entries.push_back(e);
        } else {
            sound = false;
        }
    }
    if (sound && ended && !intent.entries.empty()) intent.state = SaveIntent::State::Whole;
    return intent;
}

int RemoveSaveIntent(const DataFolder& folder, int slot) {
    if (::unlink(folder.FilePath(SaveIntentName(slot)).c_str()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

std::vector<std::string> TemporariesOfWholeSaves(const DataFolder& folder) {
    std::vector<std::string> names;
    for (int slot = 0; slot <= 9; ++slot) {
        std::vector<std::string> targets;
        for (const auto& kind : PersonFilesOf(slot)) targets.push_back(kind->Name());
        const SaveIntent intent = ReadSaveIntent(folder, slot, targets);
        if (intent.state != SaveIntent::State::Whole) continue;
        for (const SaveIntentEntry& e : intent.entries) names.push_back(e.temporary);
    }
    return names;
}
