// The runner on the toolkit: the pages shown while a run goes on, and the result window (offscreen).

#include "runnertesting.h"

#include "gbrowserpane.h"
#include "guitest.h"
#include "tempfolder.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// What the show function was given, in order; filled on the GUI thread, read from the test body.
class ShownPages {
public:
    std::function<void(const std::string&, bool)> recorder() {
        return [this](const std::string& html, bool final) {
            std::lock_guard<std::mutex> lock(_mutex);
            _pages.push_back(final ? html + " (final)" : html);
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
    EXPECT_EQ(shown.pages().back(), "final (final)");
    refresher.post("too late");
    // Give a showing that was still on its way the time to arrive, were it to come.
    guitest::waitUntil([] { return false; }, 3 * SimpleTest::PageRefresher::MINIMUM_INTERVAL_MS);
    EXPECT_EQ(shown.pages().back(), "final (final)");
}

}  // namespace

namespace {

// The result window's toolkit side, found among the shown windows by its title; GUI thread only.
QMainWindow* findResultWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window != nullptr && window->isVisible() && window->windowTitle().startsWith("SimpleTest ")) {
            return window;
        }
    }
    return nullptr;
}

// The runner reads its style sheet from the working folder, a fresh one for each test.
class ResultWindow : public WithCapturedRun<TempFolderTest> {
protected:
    // The window's page as plain text, and the toolkit's own HTML of it.
    struct Shown {
        std::string title;
        QSize size;
        std::string text;
        std::string html;
        int scrollValue = -1;
        int scrollMaximum = -1;
    };
    static Shown shown() {
        return guitest::onGui([] {
            Shown what;
            QMainWindow* window = findResultWindow();
            if (window == nullptr) {
                ADD_FAILURE() << "no result window";
                return what;
            }
            what.title = window->windowTitle().toStdString();
            what.size = window->size();
            auto* browser = window->findChild<QTextBrowser*>();
            what.text = browser->toPlainText().toStdString();
            what.html = browser->toHtml().toStdString();
            what.scrollValue = browser->verticalScrollBar()->value();
            what.scrollMaximum = browser->verticalScrollBar()->maximum();
            return what;
        });
    }
};

TEST_F(ResultWindow, ShowsTheFinalPageScrolledToTheSummaryAndTheConsoleOnlyTheFailedList) {
    for (int line = 1; line <= 40; line++) {
        add("many.cpp", line, "passes " + std::to_string(line), "T", [] {});
    }
    add("many.cpp", 50, "a<b> & \"c\"", "T", [] { doFail("1 < 2", 51); });
    EXPECT_TRUE(runSimpleTests(ALL_TESTS, WINDOW_ONLY));
    EXPECT_EQ(
        output(),
        "Failed tests:\nIncorrect (T, many.cpp:50) a<b> & \"c\"\nIncorrect (T, line  50) a<b> & \"c\"\n");

    const Shown page = shown();
    const std::string applicationName =
        guitest::onGui([] { return QCoreApplication::applicationName().toStdString(); });
    EXPECT_EQ(page.title, "SimpleTest " + applicationName);
    EXPECT_EQ(page.size, QSize(700, 600));
    // The texts show as themselves, markup characters included.
    EXPECT_NE(page.text.find("Tests from T"), std::string::npos) << page.text;
    EXPECT_NE(page.text.find("Incorrect (T, many.cpp:50) a<b> & \"c\""), std::string::npos) << page.text;
    EXPECT_NE(page.text.find("Line 51: 1 < 2"), std::string::npos) << page.text;
    EXPECT_NE(page.text.find("Passed 80 of 82 tests."), std::string::npos) << page.text;
    EXPECT_GT(page.scrollMaximum, 0);
    // The page ends up at its end, with the summary in view, once the toolkit has laid it out whole.
    EXPECT_TRUE(guitest::waitUntil([] {
        return guitest::onGui([] {
            auto* browser = findResultWindow()->findChild<QTextBrowser*>();
            const QTextCursor summary = browser->document()->find("Passed 80 of 82 tests.");
            const QRect where = browser->cursorRect(summary);
            QScrollBar* bar = browser->verticalScrollBar();
            return bar->value() == bar->maximum() && where.top() >= 0 &&
                   where.bottom() <= browser->viewport()->height();
        });
    }));
}

TEST_F(ResultWindow, EmbedsTheStyleSheetOfTheWorkingFolder) {
    ASSERT_EQ(mkdir("testing", 0700), 0);
    writeFile("testing/styles.css", "li.pass { color: #00aa00; }\n");
    add("f.cpp", 1, "passes", "T", [] {});
    EXPECT_TRUE(runSimpleTests(ALL_TESTS, CONSOLE_AND_WINDOW));
    EXPECT_NE(output().find("You passed 2 of 2 tests. <praise>\n"), std::string::npos) << output();
    const Shown page = shown();
    EXPECT_NE(page.html.find("#00aa00"), std::string::npos) << page.html;
    EXPECT_NE(withPraiseMarked(page.text).find("Passed 2 of 2 tests. <praise>"), std::string::npos)
        << page.text;
}

TEST_F(ResultWindow, UsesItsOwnStyleSheetWhenTheWorkingFolderHasNone) {
    add("f.cpp", 1, "passes", "T", [] {});
    add("f.cpp", 2, "fails", "T", [] { doFail("no", 2); });
    EXPECT_TRUE(runSimpleTests(ALL_TESTS, WINDOW_ONLY));
    const Shown page = shown();
    // The colours of a pass, of a failure and of the group titles.
    for (const char* colour : {"#1a7a1a", "#b00020", "#1f3f7f"}) {
        EXPECT_NE(page.html.find(colour), std::string::npos) << colour << "\n" << page.html;
    }
}

TEST_F(ResultWindow, KeepsTheScrollPositionWhileTheRunGoesOn) {
    Vector<SimpleTest::Test> tests;
    for (int i = 0; i < 200; i++) {
        SimpleTest::Test test;
        test.name = "test " + std::to_string(i);
        test.location = " (T, f:1) ";
        test.result = SimpleTest::PASS;
        tests.add(test);
    }
    SimpleTest::TestGroup group;
    group.name = "G";
    group.tests = tests;
    group.selected = true;
    const std::string html = SimpleTest::ResultPage("", {group}).html(-1, -1, "");

    GBrowserPane pane;
    testwindows::showAsWindow(pane, 300, 200);
    auto scroll = [&] {
        return guitest::onGui([&] {
            QScrollBar* bar = qobject_cast<QTextBrowser*>(pane.getWidget())->verticalScrollBar();
            return std::make_pair(bar->value(), bar->maximum());
        });
    };
    SimpleTest::setTextPreserveScroll(&pane, html, false);
    ASSERT_TRUE(guitest::waitUntil([&] { return scroll().first == scroll().second; }));
    ASSERT_GT(scroll().second, 100);
    // Scrolled as the user scrolls: by a slider action, which ends the following of the end.
    guitest::onGui([&] {
        QScrollBar* bar = qobject_cast<QTextBrowser*>(pane.getWidget())->verticalScrollBar();
        bar->setSliderPosition(40);
        bar->triggerAction(QAbstractSlider::SliderMove);
    });
    SimpleTest::setTextPreserveScroll(&pane, html, true);
    EXPECT_EQ(scroll().first, 40);
    SimpleTest::setTextPreserveScroll(&pane, html, false);
    EXPECT_TRUE(guitest::waitUntil([&] { return scroll().first == scroll().second; }));
}

}  // namespace
