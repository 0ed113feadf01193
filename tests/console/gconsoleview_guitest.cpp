// What the console shows: the line being typed stays in view when the font changes, and text drawn with
// the no-shaping hint looks as the toolkit draws it without. The screenshots are taken on the real X server
// (this executable again, in a child process), for a person to look at.
#include "consoletesting.h"

#include "childprocess.h"
#include "consolesettings.h"
#include "gdiffgui.h"
#include "guitest.h"
#include "realdisplayturn.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QWindow>

#include <climits>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

using namespace consoletest;

namespace {

// Whether the end of the text, where the line being typed is, lies inside the visible part of the area.
bool endOfTextInView() {
    return guitest::onGui([] {
        QTextCursor end(editor()->document());
        end.movePosition(QTextCursor::End);
        return editor()->viewport()->rect().contains(editor()->cursorRect(end));
    });
}

// Enough output to scroll, then a read with a few characters typed.
std::future<Read> outputAndATypedLine() {
    for (int i = 1; i <= 120; i++) {
        std::cout << "output line " << i << "\n";
    }
    std::cout << "Your answer: " << std::flush;
    auto pending = startRead();
    type("typed");
    return pending;
}

// This executable's folder: the build's tests folder, where the screenshots go.
std::string executableFolder() {
    const std::string path = ChildProcess::thisExecutablePath();
    return path.substr(0, path.rfind('/'));
}

// The window as the screen shows it, saved as a PNG.
bool saveScreenshot(QWidget* window, const std::string& path) {
    return guitest::onGui([window, &path] {
        const QRect frame = window->frameGeometry();
        QScreen* screen = window->windowHandle()->screen();
        return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QString::fromStdString(path), "PNG");
    });
}

}  // namespace

TEST(ConsoleView, AFontChangeKeepsTheLineBeingTypedInView) {
    console()->setEcho(false);
    auto pending = outputAndATypedLine();
    ASSERT_TRUE(guitest::waitUntil(endOfTextInView));
    struct Case {
        const char* how;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"Ctrl+plus",
         [] {
             for (int i = 0; i < 8; i++) {
                 press(Qt::Key_Plus, Qt::ControlModifier, "+");
             }
         }},
        {"Ctrl+minus", [] { press(Qt::Key_Minus, Qt::ControlModifier, "-"); }},
        {"setConsoleFont", [] { setConsoleFont("Monospace-30"); }},
        {"Ctrl+0", [] { press(Qt::Key_0, Qt::ControlModifier, "0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string before = console()->getFont();
        c.change();
        EXPECT_NE(console()->getFont(), before);
        EXPECT_TRUE(guitest::waitUntil(endOfTextInView, 3000));
    }
    // The typed line is still the one handed over.
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    EXPECT_EQ(pending.get().line, "typed");
}

TEST(ConsoleView, ASCIIDrawnWithoutShapingLooksTheSameAndOtherScriptsAreShaped) {
    console()->setEcho(false);
    // ASCII, combining marks, Hebrew and Arabic, each on lines of its own and mixed on one.
    const std::string sample =
        "plain ASCII: The quick brown fox, 0123456789 {}[]()<>!?\n"
        "combining: e\xCC\x81 a\xCC\x88 n\xCC\x83\n"
        "Hebrew: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\n"
        "Arabic: \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\n"
        "mixed: fox \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 e\xCC\x81\n";
    std::cout << sample << std::flush;
    EXPECT_EQ(documentText(), sample);
    // The console's rendering against the same text in the same formats, all of it shaped.
    const bool same = guitest::onGui([] {
        QTextDocument* shown = editor()->document();
        QTextDocument shaped;
        shaped.setDefaultFont(shown->defaultFont());
        shaped.setDocumentMargin(shown->documentMargin());
        shaped.setTextWidth(shown->textWidth());
        shaped.setDefaultTextOption(shown->defaultTextOption());
        QTextCursor copy(&shaped);
        int hinted = 0;
        for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
            if (block != shown->begin()) {
                copy.insertBlock();
            }
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                QTextCharFormat format = it.fragment().charFormat();
                if (format.fontStyleStrategy() & QFont::PreferNoShaping) {
                    hinted++;
                }
                format.setFontStyleStrategy(QFont::PreferDefault);
                copy.insertText(it.fragment().text(), format);
            }
        }
        const QSize size = shown->size().toSize();
        auto render = [&size](QTextDocument* document) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            document->drawContents(&painter);
            return image;
        };
        // Only the lines of plain ASCII carry the hint.
        return hinted > 0 && render(shown) == render(&shaped);
    });
    EXPECT_TRUE(same);
    // Which lines carry the hint: the ASCII ones only.
    const std::vector<bool> hintedLines = guitest::onGui([] {
        std::vector<bool> lines;
        for (QTextBlock block = editor()->document()->begin(); block.isValid(); block = block.next()) {
            if (block.length() > 1) {
                lines.push_back(block.begin().fragment().charFormat().fontStyleStrategy() &
                                QFont::PreferNoShaping);
            }
        }
        return lines;
    });
    EXPECT_EQ(hintedLines, (std::vector<bool>{true, false, false, false, false}));
}

// On the real X server: a console with a line being typed after the font has grown, and a comparison
// window of a long text, saved as screenshots to look at.
TEST(ConsoleViewOnScreenChild, DISABLED_SavesTheScreenshots) {
    console()->setEcho(false);
    auto pending = outputAndATypedLine();
    for (int i = 0; i < 8; i++) {
        press(Qt::Key_Plus, Qt::ControlModifier, "+");
    }
    ASSERT_TRUE(guitest::waitUntil(endOfTextInView, 3000));
    guitest::waitUntil([] { return false; }, 300);  // painted
    EXPECT_TRUE(saveScreenshot(console()->getWidget(), executableFolder() + "/console-font-change.png"));

    std::string expected;
    std::string actual;
    for (int i = 1; i <= 300; i++) {
        expected += "line " + std::to_string(i) + "\n";
        actual += (i == 150 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    GDiffGui::showDialog("Expected Output", expected, "Your Output", actual, 0, false);
    QWidget* comparison = guitest::onGui([]() -> QWidget* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowTitle() == "Compare Output" && widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    });
    ASSERT_NE(comparison, nullptr);
    guitest::waitUntil([] { return false; }, 500);
    for (QTextEdit* area : guitest::onGui([comparison] { return comparison->findChildren<QTextEdit*>(); })) {
        EXPECT_EQ(guitest::onGui([area] { return area->verticalScrollBar()->value(); }), 0);
    }
    EXPECT_TRUE(saveScreenshot(comparison, executableFolder() + "/compare-output-top.png"));
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
}

TEST(ConsoleViewOnScreen, TheTypedLineAfterAFontChangeAndTheComparisonsTopAreOnTheScreen) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X server";
    }
    const std::string folder = executableFolder();
    RealDisplayTurn turn(folder + "/console-font-change.png");
    for (const char* name : {"/console-font-change.png", "/compare-output-top.png"}) {
        std::remove((folder + name).c_str());
    }
    const ChildOutcome outcome = ChildProcess::thisTestExecutable("ConsoleViewOnScreenChild.*")
                                     .set("QT_QPA_PLATFORM", "xcb")
                                     .set("ASAN_OPTIONS", "detect_leaks=0")
                                     .withTimeLimit(std::chrono::seconds(60))
                                     .run();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    for (const char* name : {"/console-font-change.png", "/compare-output-top.png"}) {
        EXPECT_FALSE(QImage(QString::fromStdString(folder + name)).isNull()) << name;
    }
}
