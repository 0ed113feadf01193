#pragma once
// Per-type allocation counting for the test harness. A type that wants its objects counted says
// TRACK_ALLOCATIONS_OF(ItsName) in its class body; the runner clears the counts before every test and
// afterwards reports every counted type whose allocations and deallocations do not match.
//
//   class Node {
//   public:
//       TRACK_ALLOCATIONS_OF(Node)
//       ...
//   };
//
// Each new and each delete expression of the type (array forms included) counts one; placement new
// counts nothing. The tables take no
// lock: count only from the thread that runs the tests.

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <typeinfo>

namespace MemoryDiagnostics {

// Registers the type for reporting under its demangled name (a second call changes nothing); returns 137.
// Raises when the name cannot be demangled.
int registerSentinel(const std::type_info& type);
// One more object of the type allocated, or one more freed.
void recordNew(const std::type_info& type);
void recordDelete(const std::type_info& type);
// Every count back to 0; the registered types stay registered.
void clear();
// Every registered type whose count is not 0, by name: a positive count was leaked, a negative one freed
// more often than allocated. A counted type that was never registered is not listed.
std::map<std::string, int> typesWithErrors();

}  // namespace MemoryDiagnostics

// Class-specific allocation functions that count the type's objects; the type registers itself the first
// time one of them runs. Leaves the class body's access at public.
#define TRACK_ALLOCATIONS_OF(Type)                                                       \
public:                                                                                  \
    static void* operator new(std::size_t size) {                                        \
        void* memory = ::operator new(size);                                             \
        veltramTrackAllocation(true);                                                    \
        return memory;                                                                   \
    }                                                                                    \
    static void* operator new[](std::size_t size) {                                      \
        void* memory = ::operator new[](size);                                           \
        veltramTrackAllocation(true);                                                    \
        return memory;                                                                   \
    }                                                                                    \
    static void operator delete(void* memory) noexcept {                                 \
        if (memory != nullptr) {                                                         \
            veltramTrackAllocation(false);                                               \
            ::operator delete(memory);                                                   \
        }                                                                                \
    }                                                                                    \
    static void operator delete[](void* memory) noexcept {                               \
        if (memory != nullptr) {                                                         \
            veltramTrackAllocation(false);                                               \
            ::operator delete[](memory);                                                 \
        }                                                                                \
    }                                                                                    \
    static void* operator new(std::size_t, void* place) noexcept {                       \
        return place;                                                                    \
    }                                                                                    \
    static void operator delete(void*, void*) noexcept {}                                \
    static void veltramTrackAllocation(bool allocated) {                                 \
        static const int registered = MemoryDiagnostics::registerSentinel(typeid(Type)); \
        (void)registered;                                                                \
        if (allocated) {                                                                 \
            MemoryDiagnostics::recordNew(typeid(Type));                                  \
        } else {                                                                         \
            MemoryDiagnostics::recordDelete(typeid(Type));                               \
        }                                                                                \
    }
