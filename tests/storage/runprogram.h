#pragma once
// Runs another program (a second copy of the storage, strace) to its end,
// for the storage tests.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs a program to its end with the test's environment and `extraEnv`
// ("NAME=value", replacing a variable of that name); gives its exit status,
// -1 when it did not exit. A child built with the address sanitizer runs
// here under strace or with a library preloaded: the leak check cannot work
// in a traced process, and a preloaded library comes before the sanitizer's,
// so both checks are turned off for it.
inline int RunProgram(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnv) {
            replaced = replaced ||
                       entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
        }
        if (replaced) continue;
        env.push_back(entry);
        if (env.back().starts_with("ASAN_OPTIONS=")) {
            env.back() += ":detect_leaks=0:verify_asan_link_order=0";
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
