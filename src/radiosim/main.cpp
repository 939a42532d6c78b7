#include <cstdio>

int main() {
    std::fprintf(stderr, "usage: torvak-radiosim [options]\n");
    return 1;
}
