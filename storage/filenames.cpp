#include "filenames.h"

#include <stdexcept>

#include "esmall.h"
#include "person.h"

namespace {

bool Digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}

}  // namespace

std::string SlotFileName(int n) {
    if (n < 0 || n > 9) {
        throw std::out_of_range("Range check error: person slot " + std::to_string(n) +
                                " outside 0..9");
    }
    return std::string(SaldekFileName) + NumbStr(n, 0) + ".dat";
}

std::string ContinuationFileName(int n, int block) {
    if (block < 0 || block >= ContinuationBlocks) {
        throw std::out_of_range("Range check error: continuation block " + std::to_string(block));
    }
    return FileStem(SlotFileName(n)) + "_" + std::to_string(BlockFirstYear(block)) + ".dat";
}

std::string FileExtension(std::string_view fileName) {
    for (std::string_view ext : {std::string_view(".dat"), std::string_view(".json")}) {
        if (fileName.ends_with(ext)) return std::string(ext);
    }
    return {};
}

std::string FileStem(std::string_view fileName) {
    fileName.remove_suffix(FileExtension(fileName).size());
    return std::string(fileName);
}

std::size_t PersonFileNameLength(std::string_view name) {
    // saldek_lonN.dat, saldek_lonN_YYYY.dat or saldek_lonN.json, N one digit
    const std::size_t stem = SaldekFileName.size();
    if (name.size() < stem + 5 || !name.starts_with(SaldekFileName) ||
        !Digits(name.substr(stem, 1)))
        return 0;
    std::size_t end = stem + 1;
    if (name.size() >= end + 5 && name[end] == '_' && Digits(name.substr(end + 1, 4))) {
        const int year = std::stoi(std::string(name.substr(end + 1, 4)));
        bool known = false;
        for (int k = 0; k < ContinuationBlocks; ++k)
            known = known || year == int(BlockFirstYear(k));
        if (!known) return 0;
        end += 5;
    }
    if (name.substr(end, 4) == ".dat") return end + 4;
    if (end == stem + 1 && name.substr(end, 5) == ".json") return end + 5;
    return 0;
}
