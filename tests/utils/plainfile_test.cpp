// Only an ordinary file is read, and no more of it than the most asked for:
// a link, a pipe, a folder or a device in its place is named, never read.

#include "plainfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PlainFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char made[] = "/tmp/saldeklon-plain-XXXXXX";
        ASSERT_NE(::mkdtemp(made), nullptr);
        root = made;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string At(const std::string& name) const { return (root / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(At(name), std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(PlainFileTest, WhatIsReadAndWhatIsNamed) {
    Write("tio.json", "0123456789");
    Write("elva.json", "0123456789A");
    fs::create_symlink(At("tio.json"), At("lank.json"));
    fs::create_symlink("/dev/zero", At("noll.json"));
    fs::create_symlink(At("borta"), At("borta.json"));
    ASSERT_EQ(::mkfifo(At("ror.json").c_str(), 0600), 0);
    fs::create_directory(At("mapp.json"));
    fs::create_directory_symlink(At("mapp.json"), At("mapplank.json"));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, At("uttag.json").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(s);

    using S = PlainFile::Status;
    struct Case {
        const char* name;
        S status;
        const char* bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"tio.json", S::Read, "0123456789", ""},
        {"elva.json", S::TooLarge, "", "den är större än 10 byte"},
        {"saknas.json", S::Missing, "", ""},
        {"lank.json", S::Link, "", "det är en symbolisk länk (till en vanlig fil), som inte följs"},
        {"noll.json", S::Link, "", "det är en symbolisk länk (till en enhetsfil), som inte följs"},
        {"borta.json", S::Link, "", "det är en symbolisk länk, som inte följs"},
        {"ror.json", S::NotPlain, "", "det är en namngiven pipe (FIFO), ingen vanlig fil"},
        {"mapp.json", S::NotPlain, "", "det är en mapp, ingen vanlig fil"},
        {"mapplank.json", S::Link, "", "det är en symbolisk länk (till en mapp), som inte följs"},
        {"uttag.json", S::NotPlain, "", "det är en socket, ingen vanlig fil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainFile file = ReadPlainFile(At(c.name), 10);
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.bytes, c.bytes);
        EXPECT_EQ(file.Reason(), c.reason);
    }
}

TEST_F(PlainFileTest, ADeviceItselfIsNotRead) {
    const PlainFile zero = ReadPlainFile("/dev/zero", 1 << 20);
    EXPECT_EQ(zero.status, PlainFile::Status::NotPlain);
    EXPECT_EQ(zero.Reason(), "det är en enhetsfil, ingen vanlig fil");
    EXPECT_TRUE(zero.bytes.empty());
}

}  // namespace
