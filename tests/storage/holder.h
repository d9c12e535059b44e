#pragma once
// A second copy of the program's storage in a process of its own
// (storage_child hold), holding one person slot on the data folder that
// XDG_DATA_HOME gives, for tests of what two copies do to each other.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// A second copy of the program holding a person slot: storage_child hold.
class Holder {
public:
    explicit Holder(int slot) {
        int in[2], out[2];
        EXPECT_EQ(::pipe(in), 0);
        EXPECT_EQ(::pipe(out), 0);
        const std::string s = std::to_string(slot);  // made before the fork
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(STORAGE_CHILD, STORAGE_CHILD, "hold", s.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = ::fdopen(out[0], "r");
    }
    ~Holder() {
        End();
        if (fromChild_) std::fclose(fromChild_);
    }
    pid_t pid() const { return pid_; }
    std::string Line() {
        char line[256] = "";
        if (!std::fgets(line, sizeof line, fromChild_)) return "(no answer)";
        std::string s = line;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    std::string Save(const std::string& name) {
        const std::string line = "save " + name + "\n";
        EXPECT_EQ(::write(toChild_, line.data(), line.size()), ssize_t(line.size()));
        return Line();
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Reap();
    }
    void End() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
        Reap();
    }

private:
    void Reap() {
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int toChild_ = -1;
    FILE* fromChild_ = nullptr;
};
