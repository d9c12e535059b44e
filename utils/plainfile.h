#pragma once
// Reading a small file of the user's that must be an ordinary file: a rule
// set or a settings file. A symbolic link is not followed, and a folder, a
// named pipe, a socket or a device is not read, so that nothing in the
// user's folders can stall the program or fill its memory; a file is read
// to at most a given size.

#include <cstddef>
#include <string>

struct PlainFile {
    enum class Status {
        Read,      // `bytes` holds the whole file
        Missing,   // there is no such file
        Link,      // a symbolic link, not followed (`kind` says what it points to)
        NotPlain,  // a folder, a named pipe, a socket or a device (`kind`)
        TooLarge,  // larger than the most that is read; `bytes` is empty
        Failed,    // the system refused to open or read it (`error`)
    };
    Status status = Status::Missing;
    std::string bytes;
    int error = 0;         // errno, for Failed
    std::string kind;      // Swedish: "en mapp", "en namngiven pipe (FIFO)", "en enhetsfil", ...
    std::size_t most = 0;  // the most that was to be read, for TooLarge

    // Why the file was not read, in Swedish, without its name: "det är en
    // symbolisk länk (till en enhetsfil), som inte följs". Empty when it was
    // read or is missing.
    std::string Reason() const;
};

// Reads the file at path when it is an ordinary file of at most `most`
// bytes; reads no more than most + 1 bytes of anything.
PlainFile ReadPlainFile(const std::string& path, std::size_t most);
