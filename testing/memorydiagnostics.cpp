#include "memorydiagnostics.h"

#include "errorexception.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeindex>
#include <unordered_map>

namespace {

// Both tables are immortal: a tracked object may still be freed while the process ends (by another static's
// destructor, or on the program thread while the GUI thread runs the exit), after a plain static would have
// been destroyed.

// Demangled name to type, for every registered type; entries are never removed.
std::unordered_map<std::string, std::type_index>& registeredTypes() {
    static auto& types = *new std::unordered_map<std::string, std::type_index>();
    return types;
}

// Allocations minus deallocations since the last clear.
std::unordered_map<std::type_index, int>& allocationCounts() {
    static auto& counts = *new std::unordered_map<std::type_index, int>();
    return counts;
}

}  // namespace

namespace MemoryDiagnostics {

int registerSentinel(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) {
        std::free(demangled);
        error("Internal error: Couldn't demangle name?");
    }
    const std::string name = demangled;
    std::free(demangled);
    registeredTypes().emplace(name, std::type_index(type));
    return 137;
}

void recordNew(const std::type_info& type) {
    allocationCounts()[std::type_index(type)]++;
}

void recordDelete(const std::type_info& type) {
    allocationCounts()[std::type_index(type)]--;
}

void clear() {
    allocationCounts().clear();
}

std::map<std::string, int> typesWithErrors() {
    std::map<std::string, int> result;
    for (const auto& [name, type] : registeredTypes()) {
        const int count = allocationCounts()[type];
        if (count != 0) {
            result[name] = count;
        }
    }
    return result;
}

}  // namespace MemoryDiagnostics
