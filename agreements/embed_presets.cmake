# Writes the preset rule-set files into a C++ source as text, so the program
# carries them without a file to find at run time:
#   cmake -DOUTPUT=presetfiles.cpp -DFILES="a.json;b.json" -P embed_presets.cmake
# Each file becomes one entry of PresetFiles(), in the order given, named by
# its file name without ".json".
set(text "// Generated from agreements/avtal/*.json by embed_presets.cmake.\n")
string(APPEND text "#include \"presetfiles.h\"\n\nnamespace {\nconstexpr PresetFile files[] = {\n")
foreach(file IN LISTS FILES)
    get_filename_component(id ${file} NAME_WE)
    file(READ ${file} content)
    string(FIND "${content}" ")saldeklon\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${file} holds the raw-string delimiter")
    endif()
    string(APPEND text "    {\"${id}\", R\"saldeklon(${content})saldeklon\"},\n")
endforeach()
string(APPEND text "};\n}  // namespace\n\n")
string(APPEND text "std::span<const PresetFile> PresetFiles() {\n    return files;\n}\n")
file(WRITE ${OUTPUT} "${text}")
