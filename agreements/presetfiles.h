#pragma once
// The preset rule-set files as the program carries them: the same text as
// agreements/avtal/*.json, built in when the program is built.

#include <span>
#include <string_view>

struct PresetFile {
    std::string_view id;    // the file's name without ".json", the same as its "id"
    std::string_view text;  // the file, UTF-8
};

// The presets in the order they are offered: grund first.
std::span<const PresetFile> PresetFiles();
