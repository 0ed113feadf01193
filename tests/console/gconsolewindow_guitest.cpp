// The console window in process on the offscreen platform: what start-up makes of it, printing through the
// standard streams in both colours with the echo to the real output, reading lines as typed, edited, taken
// from the history, pasted or scripted, the end of input, clearing, the settings functions and shutdown.
// Each test runs in a process of its own under CTest, so each has a fresh console.
#include "consoletesting.h"

#include "consolesettings.h"
#include "errorexception.h"
#include "gclipboard.h"
#include "tempfolder.h"

#include <QFileDialog>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <iostream>
#include <string>
#include <thread>

using namespace consoletest;

namespace {

const std::string kInputColor = "#0000cc";
const std::string kErrorColor = "#cc0000";

TEST(ConsoleWindow, OpensWithTheStartUpPropertiesAndRedirectsTheStandardStreams) {
    // Two threads asking at once get the one window.
    auto other = std::async(std::launch::async, [] { return GConsoleWindow::instance(); });
    GConsoleWindow* window = console();
    EXPECT_EQ(other.get(), window);
    EXPECT_EQ(console(), window);
    EXPECT_TRUE(GConsoleWindow::isInitialized());
    EXPECT_EQ(GConsoleWindow::getDefaultFont(), "Monospace-12");
    EXPECT_EQ(window->getFont(), "Monospace-12");
    EXPECT_TRUE(window->isEcho());
    EXPECT_TRUE(getConsoleExitProgramOnClose());
    EXPECT_EQ(window->getSize(), GDimension(900, 500));
    EXPECT_NE(window->getTitle().find(" Console"), std::string::npos);
    EXPECT_EQ(window->getErrorColor(), kErrorColor);
    EXPECT_EQ(window->getUserInputColor(), kInputColor);
    EXPECT_TRUE(guitest::onGui([] { return editor()->isVisible(); }));
    EXPECT_FALSE(guitest::onGui([] { return editor()->document()->isUndoRedoEnabled(); }));
    std::cout << "through the console" << std::endl;
    EXPECT_EQ(documentText(), "through the console\n");
}

TEST(ConsoleWindow, PrintsOutputAndErrorInTheirColoursAndEchoesToTheRealStreams) {
    console();
    const std::string outputColor = console()->getOutputColor();
    StdoutCapture captured;
    std::cout << "out\r\nline" << std::flush;
    std::cerr << "err";  // the error stream shows at once, without a flush
    std::cout << "\rnext" << std::endl;
    EXPECT_EQ(documentText(), "out\nlineerr\nnext\n");
    // The echo keeps the raw carriage returns; the window turns them into line ends.
    EXPECT_EQ(captured.stop(), "out\r\nline\rnext\n");
    EXPECT_EQ(formatAt(0).color, QColor(QString::fromStdString(outputColor)).name().toStdString());
    EXPECT_FALSE(formatAt(0).bold);
    EXPECT_EQ(formatAt(8).color, kErrorColor);
    EXPECT_EQ(console()->getAllOutput(), "out\nlineerr\nnext\n");
}

TEST(ConsoleWindow, AReturnBeforeAReadDoesNotSwallowTheLineEndAfterIt) {
    console();
    std::cout << "Working\r" << std::flush;
    auto pending = startRead();
    type("5");
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    // Only a line end in the same write as the return belongs to it; this one is a blank line of its own.
    std::cout << "\nDone" << std::endl;
    EXPECT_EQ(documentText(), "Working\n5\n\nDone\n");
    EXPECT_EQ(console()->getAllOutput(), "Working\n5\n\nDone\n");
}

TEST(ConsoleWindow, StreamBuffersHandOnLinesAndFullBuffersAndReadWordByWord) {
    console();
    std::cout << std::string(5000, 'x') << std::flush;
    EXPECT_EQ(documentText(), std::string(5000, 'x'));
    std::cout << std::endl << "Name: " << std::flush;
    auto pending = std::async(std::launch::async, [] {
        std::string first, second;
        std::cin >> first >> second;
        return first + "|" + second;
    });
    ASSERT_TRUE(guitest::waitUntil([] { return console()->isWaitingForInput(); }));
    // The prompt without a line end is on screen before the read waits.
    EXPECT_EQ(documentText(), std::string(5000, 'x') + "\nName: ");
    type("one two");
    press(Qt::Key_Return);
    ASSERT_TRUE(pending.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    EXPECT_EQ(pending.get(), "one|two");
    EXPECT_EQ(documentText(), std::string(5000, 'x') + "\nName: one two\n");
}

TEST(ConsoleWindow, ALongLineWithoutALineEndIsShownWholeBeforeAReadWaits) {
    console();
    const std::string longLine(20000, 'y');
    std::cout << longLine << std::flush;
    auto pending = startRead();
    EXPECT_EQ(documentText(), longLine);
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    EXPECT_EQ(documentText(), longLine + "\n");
}

TEST(ConsoleWindow, TypingEditsTheInputInPlaceAndEnterHandsTheLineOver) {
    console();
    std::cout << "> " << std::flush;
    auto pending = startRead();
    type("abc");
    press(Qt::Key_Home);
    type("X");
    // The new first letter is bold in the input colour like the rest, the cursor right after it.
    EXPECT_EQ(documentText(), "> Xabc");
    EXPECT_EQ(formatAt(2).color, kInputColor);
    EXPECT_TRUE(formatAt(2).bold);
    EXPECT_EQ(cursorPosition(), 3);
    press(Qt::Key_End);
    press(Qt::Key_Backspace);  // c
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    press(Qt::Key_Delete);  // a
    // Left at the start of the input stays there; Tab and a high byte change nothing.
    press(Qt::Key_Home);
    press(Qt::Key_Left);
    press(Qt::Key_Tab, Qt::NoModifier, "\t");
    press(Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(documentText(), "> Xb");
    EXPECT_EQ(cursorPosition(), 2);
    // Input-method text goes through the same typing path (only printable ASCII gets in).
    guitest::onGui([] {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("y\xC3\xA9"));
        QApplication::sendEvent(editor(), &commit);
    });
    EXPECT_EQ(documentText(), "> yXb");
    StdoutCapture captured;
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    const Read read = pending.get();
    EXPECT_EQ(read.line, "yXb");
    EXPECT_FALSE(read.inputEnded);
    EXPECT_EQ(captured.stop(), "yXb\n");  // echoed when the program takes it
    EXPECT_EQ(documentText(), "> yXb\n");
    EXPECT_EQ(console()->getAllOutput(), "> yXb\n");
}

TEST(ConsoleWindow, KeysThatEditActOnlyWhileAReadWaitsButTypedLinesQueue) {
    console();
    type("ab");
    press(Qt::Key_Backspace);  // not waiting: nothing
    EXPECT_EQ(documentText(), "ab");
    press(Qt::Key_Return);
    type("");
    press(Qt::Key_Return);  // an empty line is a line
    std::cout << "later" << std::endl;
    Read first;
    first.line = console()->readLine(first.inputEnded);
    EXPECT_EQ(first.line, "ab");
    bool ended = true;
    EXPECT_EQ(console()->readLine(ended), "");
    EXPECT_FALSE(ended);
    EXPECT_EQ(documentText(), "ab\n\nlater\n");
}

TEST(ConsoleWindow, OutputPrintedWhileALineIsTypedGoesBeforeTheInput) {
    console();
    type("half");
    std::cout << "news" << std::endl;
    EXPECT_EQ(documentText(), "news\nhalf");
    auto pending = startRead();
    press(Qt::Key_Home);
    type(">");
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    EXPECT_EQ(pending.get().line, ">half");
}

TEST(ConsoleWindow, HistoryStepsThroughEnteredLines) {
    console();
    auto pending = startRead();
    press(Qt::Key_Up);  // an empty history gives an empty input
    EXPECT_EQ(documentText(), "");
    type("one");
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    pending = startRead();
    type("two");
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    pending = startRead();
    const std::pair<int, const char*> steps[] = {
        {Qt::Key_Up, "two"}, {Qt::Key_Up, "one"}, {Qt::Key_Up, ""}, {Qt::Key_Down, "one"}};
    for (const auto& step : steps) {
        press(step.first);
        EXPECT_EQ(documentText(), std::string("one\ntwo\n") + step.second);
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(isDone(pending));
    EXPECT_EQ(pending.get().line, "one");
}

TEST(ConsoleWindow, PasteEntersAllButTheLastLineAndCtrlASelectsAll) {
    console();
    std::cout << "text" << std::endl;
    auto pending = startRead();
    GClipboard::set("w1\r\nw2");
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(isDone(pending));
    EXPECT_EQ(pending.get().line, "w1");
    EXPECT_EQ(documentText(), "text\nw1\nw2");
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(console()->getTextArea()->getSelectedText(), "text\nw1\nw2");
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(GClipboard::get(), "text\nw1\nw2");
}

TEST(ConsoleWindow, CtrlDOnAnEmptyInputEndsThePendingReadAndStays) {
    console();
    auto pending = startRead();
    type("x");
    press(Qt::Key_D, Qt::ControlModifier);  // text typed: nothing
    EXPECT_FALSE(isDone(pending, 100));
    press(Qt::Key_Backspace);
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(isDone(pending));
    const Read read = pending.get();
    EXPECT_TRUE(read.inputEnded);
    EXPECT_EQ(read.line, "");
    bool ended = false;
    console()->readLine(ended);  // every later read ends at once
    EXPECT_TRUE(ended);
    // The stream reports it as the end of input.
    std::string line;
    EXPECT_FALSE(std::getline(std::cin, line));
    EXPECT_TRUE(std::cin.eof());
    std::cin.clear();
}

TEST(ConsoleWindow, ClearingEmptiesTheTextOnlyWhenEnabled) {
    const std::string banner = "==================== (console cleared) ====================\n";
    console();
    std::cout << "before" << std::endl;
    type("typed");
    StdoutCapture captured;
    press(Qt::Key_L, Qt::ControlModifier);
    // The line being typed stays; the banner goes to the real output only.
    EXPECT_EQ(documentText(), "typed");
    EXPECT_EQ(captured.stop(), banner);
    EXPECT_EQ(console()->getAllOutput(), "before\n");

    console()->setClearEnabled(false);
    std::cout << "kept" << std::endl;
    clearConsole();  // from the program thread
    EXPECT_EQ(documentText(), "kept\n" + banner + "typed");
}

// Past a height of output the toolkit's layout of a further change never ends: the window stops short of it
// with one notice, while the transcript keeps everything, and a clear makes room again. A large font makes
// the height with few lines, however tall the machine's font draws them.
TEST(ConsoleWindow, AFullWindowSaysSoOnceAndTheTranscriptKeepsEverything) {
    const std::string notice =
        "[The console window is full: what is printed from here on is not shown in it]";
    console()->setEcho(false);
    console()->setFont("Monospace-300");
    const double lineHeight = guitest::onGui([] { return QFontMetricsF(editor()->font()).lineSpacing(); });
    ASSERT_GT(lineHeight, 100);
    const int lines = static_cast<int>(16000000 / lineHeight) + 2000;
    std::string flood;
    for (int i = 0; i < lines; i++) {
        flood += "x\n";
    }
    std::cout << flood << "after the flood" << std::flush;
    std::cout << "\nlast line" << std::endl;
    const std::string shown = documentText();
    const size_t at = shown.find(notice);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(shown.find(notice, at + 1), std::string::npos);
    EXPECT_EQ(shown.substr(at), notice + "\n");
    EXPECT_EQ(shown.find("after the flood"), std::string::npos);
    EXPECT_LT(guitest::onGui([] { return editor()->document()->size().height(); }), 16100000);
    EXPECT_EQ(console()->getAllOutput(), flood + "after the flood\nlast line\n");

    clearConsole();
    std::cout << "room again" << std::endl;
    EXPECT_EQ(documentText(), "room again\n");
}

class ConsoleScripts : public TempFolderTest {};

TEST_F(ConsoleScripts, ScriptLinesComeFirstOnePerReadShownBoldAndEchoed) {
    ASSERT_EQ(mkdir("input", 0700), 0);
    writeFile("input/input-1.txt", "first\n\nthird\n");
    console();
    type("typed");
    press(Qt::Key_Return);  // waits behind the script
    press(Qt::Key_1, Qt::ControlModifier);
    StdoutCapture captured;
    std::vector<std::string> lines;
    for (int i = 0; i < 4; i++) {
        lines.push_back(console()->readLine());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "third", "typed"}));
    EXPECT_EQ(captured.stop(), "first\n\nthird\ntyped\n");
    const std::string text = documentText();
    EXPECT_EQ(text, "typed\nfirst\n\nthird\n");
    EXPECT_EQ(formatAt(6).color, kInputColor);
    EXPECT_TRUE(formatAt(6).bold);
}

TEST_F(ConsoleScripts, TheDialogLoadsTheChosenScript) {
    writeFile("answers.txt", "chosen\n");
    const QString path = QString::fromStdString(root + "/answers.txt");
    console();
    std::string title;
    QTimer* chooser = guitest::onGui([&title, path] {
        auto* timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, [&title, path, timer] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                title = dialog->windowTitle().toStdString();
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        timer->start(10);
        return timer;
    });
    console()->showInputScriptDialog();
    guitest::onGui([chooser] { delete chooser; });
    EXPECT_EQ(title, "Select an input script file");
    EXPECT_TRUE(console()->hasInputScript());
    EXPECT_EQ(console()->readLine(), "chosen");
}

TEST_F(ConsoleScripts, AFolderOrAPipeIsRefusedWithAMessageAndAMissingFileSaysNothing) {
    ASSERT_EQ(mkdir("folder", 0700), 0);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    console();
    console()->loadInputScript("nosuch.txt");
    console()->loadInputScript("folder");
    console()->loadInputScript("pipe");
    EXPECT_FALSE(console()->hasInputScript());
    EXPECT_EQ(documentText(),
              "Input script not loaded: folder is not a regular file.\n"
              "Input script not loaded: pipe is not a regular file.\n");
    EXPECT_EQ(formatAt(0).color, kErrorColor);
}

TEST(ConsoleWindow, ABadColourIsRefusedWhenSetAndPrintingGoesOn) {
    console();
    EXPECT_THROW(console()->setErrorColor("no such colour"), ErrorException);
    EXPECT_THROW(console()->setUserInputColor("not a colour"), ErrorException);
    EXPECT_THROW(setConsoleOutputColor("nope"), ErrorException);
    std::cerr << "still red" << std::endl;
    EXPECT_EQ(documentText(), "still red\n");
    EXPECT_EQ(formatAt(0).color, kErrorColor);
    console()->setErrorColor("#00aa00");
    std::cerr << "g" << std::endl;
    EXPECT_EQ(formatAt(10).color, "#00aa00");
}

TEST(ConsoleWindow, SetOutputColorRecoloursTheWholeText) {
    console();
    std::cout << "out" << std::endl;
    std::cerr << "err" << std::endl;
    console()->setOutputColor("#123456");
    EXPECT_EQ(console()->getOutputColor(), "#123456");
    for (int position : {0, 4}) {
        EXPECT_EQ(formatAt(position).color, "#123456");
    }
}

TEST(ConsoleSettings, FollowTheLockRule) {
    EXPECT_FALSE(getConsoleSettingsLocked());
    EXPECT_FALSE(GConsoleWindow::isInitialized());  // the lock query makes no window
    EXPECT_TRUE(getConsoleEventOnClose());
    setConsoleEventOnClose(false);
    EXPECT_TRUE(getConsoleEventOnClose());

    setConsoleFont("Monospace-14");
    EXPECT_EQ(getConsoleFont(), "Monospace-14");
    setConsoleSettingsLocked(true);
    EXPECT_TRUE(getConsoleSettingsLocked());
    setConsoleFont("Monospace-20");
    setConsoleEcho(false);
    console()->setEcho(false);
    EXPECT_EQ(getConsoleFont(), "Monospace-14");
    EXPECT_TRUE(getConsoleEcho());
    setConsoleOutputColor("#00aa00");  // not under the lock
    EXPECT_EQ(console()->getOutputColor(), "#00aa00");
    shutdownConsole();
    EXPECT_FALSE(console()->isShutdown());
    setConsoleSettingsLocked(false);
    setConsoleEcho(false);
    EXPECT_FALSE(getConsoleEcho());

    setConsoleExitProgramOnClose(false);
    EXPECT_FALSE(getConsoleExitProgramOnClose());
    EXPECT_EQ(getConsoleCloseOperation(), GWindow::CLOSE_HIDE);
    console()->center();
    const GPoint centred = getConsoleLocation();
    // The window system may shift a window by its frame: a few pixels are the same place.
    auto near = [](double a, double b) { return std::abs(a - b) <= 5; };
    setConsoleLocation(-1, 0);  // a move, not centring
    EXPECT_TRUE(near(getConsoleLocation().getY(), 0)) << getConsoleLocation().toString();
    setConsoleLocation(-1, -1);
    EXPECT_TRUE(near(getConsoleLocation().getX(), centred.getX()) &&
                near(getConsoleLocation().getY(), centred.getY()))
        << getConsoleLocation().toString() << " " << centred.toString();
    setConsoleWindowTitle("Mine");
    EXPECT_EQ(getConsoleWindowTitle(), "Mine");
}

TEST(ConsoleWindow, ShutdownHandsTheStreamsBackAndMarksTheTitleOnce) {
    console()->setTitle("Prog Console");
    std::cout << "shown" << std::flush;
    auto pending = startRead();
    StdoutCapture captured;
    console()->shutdown("Completed");
    // A pending read ends as at the end of input.
    ASSERT_TRUE(isDone(pending));
    EXPECT_TRUE(pending.get().inputEnded);
    std::cout << "to the real output" << std::endl;
    EXPECT_EQ(captured.stop(), "\nto the real output\n");  // the read's echo of its end, then the stream
    EXPECT_EQ(documentText(), "shown");
    console()->shutdown("Completed");
    console()->shutdown("Close");
    console()->shutdown("");
    EXPECT_EQ(console()->getTitle(), "Prog Console [Completed] [Close]");
    console()->setEcho(false);
    console()->setClearEnabled(false);
    EXPECT_TRUE(console()->isEcho());
    EXPECT_TRUE(console()->isClearEnabled());
    EXPECT_FALSE(console()->getTextArea()->isEditable());
    type("x");
    EXPECT_EQ(documentText(), "shown");
    bool ended = false;
    EXPECT_EQ(console()->readLine(ended), "");
    EXPECT_TRUE(ended);
}

TEST(ConsoleWindow, TwoEndsArrivingTogetherKeepBothTitleMarks) {
    console()->shutdown("Completed");
    for (int round = 0; round < 200; round++) {
        SCOPED_TRACE(round);
        console()->setTitle("Prog Console");
        std::atomic<bool> go{false};
        std::thread closing([&go] {
            while (!go) {
            }
            console()->shutdown("Close");
        });
        go = true;
        console()->shutdown("Completed");
        closing.join();
        const std::string title = console()->getTitle();
        EXPECT_NE(title.find(" [Completed]"), std::string::npos) << title;
        EXPECT_NE(title.find(" [Close]"), std::string::npos) << title;
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
