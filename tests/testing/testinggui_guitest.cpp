// The runner on the toolkit: the pages shown while a run goes on, and the result window.

#include "runnertesting.h"

#include "guitest.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// What the show function was given, in order; filled on the GUI thread, read from the test body.
class ShownPages {
public:
    std::function<void(const std::string&)> recorder() {
        return [this](const std::string& html) {
            std::lock_guard<std::mutex> lock(_mutex);
            _pages.push_back(html);
        };
    }
    std::vector<std::string> pages() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _pages;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _pages;
};

TEST(PageRefresher, ShowsTheLatestPageWithoutShowingEveryOne) {
    ShownPages shown;
    SimpleTest::PageRefresher refresher(shown.recorder());
    refresher.post("first");
    ASSERT_TRUE(guitest::waitUntil([&] { return !shown.pages().empty(); }));
    EXPECT_EQ(shown.pages(), std::vector<std::string>{"first"});

    // A burst of pages: the last one shows in the end, and far from all of them were shown.
    for (int i = 0; i < 2000; i++) {
        refresher.post("page " + std::to_string(i));
    }
    ASSERT_TRUE(guitest::waitUntil([&] { return shown.pages().back() == "page 1999"; }));
    const std::vector<std::string> pages = shown.pages();
    EXPECT_LT(pages.size(), 100u);
    // Each page shown is a later one than the one before.
    for (size_t i = 2; i < pages.size(); i++) {
        EXPECT_LT(std::stoi(pages[i - 1].substr(5)), std::stoi(pages[i].substr(5)));
    }
}

TEST(PageRefresher, TheFinalPageIsShownAtOnceAndStaysLast) {
    ShownPages shown;
    SimpleTest::PageRefresher refresher(shown.recorder());
    refresher.post("running 1");
    refresher.post("running 2");
    refresher.finish("final");
    EXPECT_EQ(shown.pages().back(), "final");
    refresher.post("too late");
    // Give a showing that was still on its way the time to arrive, were it to come.
    guitest::waitUntil([] { return false; }, 3 * SimpleTest::PageRefresher::MINIMUM_INTERVAL_MS);
    EXPECT_EQ(shown.pages().back(), "final");
}

}  // namespace
