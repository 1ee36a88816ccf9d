// kinrow: the game in a window, headless under a script, or the `sim` command.
#include <cstdio>

int main(int, char**) {
    std::puts("Kinrow is not yet playable: the screens are still being built.");
    return 0;
}
