// Per-type allocation counts: registration, counting through a tracked type's own allocation functions,
// and what is reported.

#include "memorydiagnostics.h"

#include "errorexception.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tracked {

class Node {
public:
    TRACK_ALLOCATIONS_OF(Node)
    int value = 0;
};

struct Untracked {};

}  // namespace tracked

namespace {

using Counts = std::map<std::string, int>;

class LeakCounting : public ::testing::Test {
protected:
    void SetUp() override { MemoryDiagnostics::clear(); }
};

TEST_F(LeakCounting, ListsOnlyRegisteredTypesWithACountOtherThanZero) {
    EXPECT_EQ(MemoryDiagnostics::registerSentinel(typeid(int)), 137);
    EXPECT_EQ(MemoryDiagnostics::registerSentinel(typeid(int)), 137);
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});

    MemoryDiagnostics::recordNew(typeid(int));
    MemoryDiagnostics::recordNew(typeid(double));  // counted, never registered: never listed
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), (Counts{{"int", 1}}));

    MemoryDiagnostics::recordDelete(typeid(int));
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});
    MemoryDiagnostics::recordDelete(typeid(int));
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), (Counts{{"int", -1}}));

    // Clearing resets the counts but keeps the registration.
    MemoryDiagnostics::clear();
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});
    MemoryDiagnostics::recordNew(typeid(int));
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), (Counts{{"int", 1}}));
}

TEST_F(LeakCounting, ReportsTypesByTheirDemangledNamesInNameOrder) {
    MemoryDiagnostics::registerSentinel(typeid(tracked::Untracked));
    MemoryDiagnostics::registerSentinel(typeid(std::string));
    MemoryDiagnostics::recordNew(typeid(std::string));
    MemoryDiagnostics::recordDelete(typeid(tracked::Untracked));
    const Counts counts = MemoryDiagnostics::typesWithErrors();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.begin()->first.rfind("std::", 0), 0u);  // "std::__cxx11::basic_string<..." sorts first
    EXPECT_EQ(counts.begin()->second, 1);
    EXPECT_EQ(counts.rbegin()->first, "tracked::Untracked");
    EXPECT_EQ(counts.rbegin()->second, -1);
}

// A type description whose name is no valid mangled name, as the demangler would never see from the compiler.
struct UndemangleableType : std::type_info {
    UndemangleableType() : std::type_info("!not a mangled name") {}
};

TEST_F(LeakCounting, ATypeWhoseNameCannotBeDemangledRaisesAndIsNotRegistered) {
    const UndemangleableType type;
    try {
        MemoryDiagnostics::registerSentinel(type);
        FAIL() << "no error";
    } catch (const ErrorException& e) {
        EXPECT_EQ(e.getMessage(), "Internal error: Couldn't demangle name?");
    }
    MemoryDiagnostics::recordNew(type);
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});
}

TEST_F(LeakCounting, ATrackedTypeCountsEachNewAndDelete) {
    tracked::Node* kept = new tracked::Node;
    tracked::Node* freed = new tracked::Node;
    tracked::Node* array = new tracked::Node[3];
    delete freed;
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), (Counts{{"tracked::Node", 2}}));
    delete[] array;
    tracked::Node* none = nullptr;
    delete none;  // freeing nothing counts nothing
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), (Counts{{"tracked::Node", 1}}));
    delete kept;
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});

    // Objects that are not made by a new expression of the type are not counted.
    tracked::Node onTheStack;
    auto shared = std::make_shared<tracked::Node>();
    alignas(tracked::Node) unsigned char storage[sizeof(tracked::Node)];
    tracked::Node* placed = new (storage) tracked::Node;
    placed->~Node();
    EXPECT_EQ(MemoryDiagnostics::typesWithErrors(), Counts{});
}

}  // namespace
