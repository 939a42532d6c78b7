#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("torvak %s\n", TORVAK_VERSION);
        return 0;
    }
    std::fprintf(stderr, "usage: torvak [--app-dir DIR] COMMAND [ARGS]\n");
    return 1;
}
