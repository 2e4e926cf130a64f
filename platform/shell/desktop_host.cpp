// The desktop host: runs the game's frames headless and prints what happened.
#include <cstdio>

int main() {
    std::puts("host: frames=0 scene=none music=none");
    return 0;
}
