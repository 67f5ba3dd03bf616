// A process named "motiloom" that does nothing until its standard input
// ends: a live instance for the instance guard's tests.
#include <unistd.h>

int main() {
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
