#pragma once
// The operating-system name of the calling thread, as Linux keeps it (at most 15 bytes).

#include <fstream>
#include <string>

inline std::string osThreadName() {
    std::ifstream in("/proc/thread-self/comm");
    std::string name;
    std::getline(in, name);
    return name;
}
