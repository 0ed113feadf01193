// The word-count program. Until it is written this placeholder only says so.
#include <iostream>

int main() {
    std::cout << "The word-count program is not built yet." << std::endl;
    return 0;
}
