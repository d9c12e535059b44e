#include <cstdio>

int main() {
    std::puts("saldeklon: fönstret finns inte än.");
    return 0;
}
