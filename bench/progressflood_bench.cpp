// Floods of the shortest lines, as progress output that returns to the start of its line makes them: the
// console beside a bare toolkit text edit set up as the console's is (its font, size, wrapping anywhere, the
// vertical scroll bar always on, ASCII without shaping), N = 100,000 to 800,000 lines of "42%".
//
//   - bare, one insertText a line: each line a change of its own;
//   - bare, edit blocks of 8,192 lines (what one 32 KB batch of the console holds of "\r42%"), and of the
//     lines that fill 16,384 pixels;
//   - bare, one insertText of 8,192 lines;
//   - bare, edit blocks of 8,192 lines with the text edit hidden (nothing is laid out);
//   - the console, "\r42%" printed N times, and "\n42%" printed N times: the same text on screen.
//
// The toolkit's layout of a shown text edit can run forever once its document passes 8,388,607 pixels, so
// every case runs in a child process of its own (this program again, with the case and N) that an alarm ends;
// "killed" is such an end, and a case killed at one N is not run at a larger one. The time is from the
// first line to the last one shown, with the document's height then. Not a timed test: run it by hand
// (./run bench --benchmark_filter=progressflood; another filter skips it, as it takes minutes).
#include "gconsolewindow.h"
#include "gtextarea.h"
#include "gthread.h"
#include "libraryentry.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BATCH_LINES = 8192;
constexpr double STRETCH_PIXELS = 16384;

QTextEdit* consoleEditor() {
    return static_cast<QTextEdit*>(GConsoleWindow::instance()->getTextArea()->getWidget());
}

double heightOf(QTextEdit* edit) {
    double height = 0;
    GThread::runOnQtGuiThread(
        [&]() { height = edit->document()->documentLayout()->documentSize().height(); });
    return height;
}

QString percentLine(int step) {
    return QString::number(step % 1000) + "%\n";
}

enum class BareShape { EACH_LINE, EDIT_BLOCK, SMALL_EDIT_BLOCKS, ONE_INSERT, HIDDEN };

// Inserts the lines into a bare text edit, one batch a turn of the event loop as the console does; returns
// the document's height.
double bareFlood(BareShape shape, int lines) {
    QTextEdit* bare = nullptr;
    int stretchLines = 1;
    GThread::runOnQtGuiThread([&]() {
        QTextEdit* console = consoleEditor();
        bare = new QTextEdit();
        bare->setFont(console->font());
        bare->setWordWrapMode(QTextOption::WrapAnywhere);
        bare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        bare->document()->setUndoRedoEnabled(false);
        bare->resize(console->size());
        if (shape != BareShape::HIDDEN) {
            bare->show();
        }
        stretchLines =
            std::max(1, static_cast<int>(STRETCH_PIXELS / QFontMetricsF(bare->font()).lineSpacing()));
    });
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    for (int done = 0; done < lines;) {
        const int count = std::min(BATCH_LINES, lines - done);
        GThread::runOnQtGuiThread([&]() {
            QTextCursor cursor(bare->document());
            cursor.movePosition(QTextCursor::End);
            if (shape == BareShape::ONE_INSERT) {
                QString text;
                for (int i = 0; i < count; i++) {
                    text += percentLine(done + i);
                }
                cursor.insertText(text, format);
            } else {
                const int perBlock = shape == BareShape::SMALL_EDIT_BLOCKS ? stretchLines : count;
                for (int i = 0; i < count; i++) {
                    const bool inBlock = shape != BareShape::EACH_LINE;
                    if (inBlock && i % perBlock == 0) {
                        cursor.beginEditBlock();
                    }
                    cursor.insertText(percentLine(done + i), format);
                    if (inBlock && (i % perBlock == perBlock - 1 || i == count - 1)) {
                        cursor.endEditBlock();
                    }
                }
            }
            bare->moveCursor(QTextCursor::End);
            bare->verticalScrollBar()->setValue(bare->verticalScrollBar()->maximum());
        });
        done += count;
    }
    return heightOf(bare);
}

// Prints the lines through std::cout, each update returning to the start of the line ("\r") or ending the
// one before ("\n"), and waits until all of it is shown; returns the document's height.
double consoleFlood(const char* lineStart, int lines) {
    GConsoleWindow* console = GConsoleWindow::instance();
    console->setEcho(false);
    std::size_t length = 0;
    for (int step = 0; step < lines; step++) {
        const std::string update = lineStart + std::to_string(step % 1000) + "%";
        std::cout << update << std::flush;
        length += update.size();
    }
    std::cout << std::endl;
    length += 1;
    int shown = 0;
    while (shown < static_cast<int>(length)) {
        GThread::getCurrentThread()->sleep(1);
        GThread::runOnQtGuiThread([&shown]() { shown = consoleEditor()->document()->characterCount() - 1; });
    }
    return heightOf(consoleEditor());
}

struct CaseInfo {
    const char* name;
    const char* label;
};

const std::vector<CaseInfo> CASES = {
    {"bare-each", "bare, one insertText a line"},     {"bare-block", "bare, edit blocks of 8,192 lines"},
    {"bare-small", "bare, edit blocks of 16,384 px"}, {"bare-one", "bare, one insertText of 8,192"},
    {"bare-hidden", "bare, hidden, blocks of 8,192"}, {"console-cr", "console, \"\\r42%\" x N"},
    {"console-lf", "console, \"\\n42%\" x N"},
};

// In the child: runs the case and reports "RESULT <ms> <height>" on the standard error.
int runCase(const std::string& name, int lines) {
    GConsoleWindow::instance();
    const Clock::time_point start = Clock::now();
    double height = 0;
    if (name == "console-cr") {
        height = consoleFlood("\r", lines);
    } else if (name == "console-lf") {
        height = consoleFlood("\n", lines);
    } else {
        const std::map<std::string, BareShape> shapes = {{"bare-each", BareShape::EACH_LINE},
                                                         {"bare-block", BareShape::EDIT_BLOCK},
                                                         {"bare-small", BareShape::SMALL_EDIT_BLOCKS},
                                                         {"bare-one", BareShape::ONE_INSERT},
                                                         {"bare-hidden", BareShape::HIDDEN}};
        height = bareFlood(shapes.at(name), lines);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "RESULT %.0f %.0f\n", ms, height);
    return 0;
}

// In the parent: runs the case in a child under the alarm; the cell of the table, or "" when it was killed.
std::string runChild(const char* self, const char* name, int lines, int limitSeconds) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + self + "' --case " + name + " " +
                                std::to_string(lines) + " " + std::to_string(limitSeconds) +
                                " 2>&1 >/dev/null";
    FILE* child = popen(command.c_str(), "r");
    char line[512];
    std::string cell;
    while (child != nullptr && std::fgets(line, sizeof line, child) != nullptr) {
        double ms = 0;
        double height = 0;
        if (std::sscanf(line, "RESULT %lf %lf", &ms, &height) == 2) {
            char text[64];
            std::snprintf(text, sizeof text, "%8.0f ms %6.2fM px", ms, height / 1e6);
            cell = text;
        }
    }
    const int status = child == nullptr ? -1 : pclose(child);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "";
    }
    return cell;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--case") == 0) {
        const std::string name = argv[2];
        const int lines = std::atoi(argv[3]);
        // An endless layout ends here instead of holding the bench.
        alarm(static_cast<unsigned>(std::atoi(argv[4])));
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        veltramlib::ProgramOptions caseRunner;
        caseRunner.main = [name, lines]() { return runCase(name, lines); };
        caseRunner.crashHandlers = false;
        caseRunner.end = veltramlib::ProgramEnd::ReturnTheResult;
        return veltramlib::runProgram(1, argv, caseRunner);
    }
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        const std::string filterOption = "--benchmark_filter=";
        if (argument.rfind(filterOption, 0) == 0 &&
            !std::regex_search("progressflood", std::regex(argument.substr(filterOption.size())))) {
            return 0;
        }
    }
    const char* limitText = std::getenv("PROGRESSFLOOD_LIMIT_SECONDS");
    const int limitSeconds = limitText != nullptr ? std::atoi(limitText) : 60;
    const std::vector<int> sizes = {100000, 200000, 400000, 800000};
    std::fprintf(stderr,
                 "lines of \"42%%\": time until shown and the document's height; each case in a child "
                 "process, killed after %d s\n",
                 limitSeconds);
    std::fprintf(stderr, "%-34s", "case");
    for (int lines : sizes) {
        std::fprintf(stderr, " | N = %-18d", lines);
    }
    std::fprintf(stderr, "\n");
    for (const CaseInfo& info : CASES) {
        std::fprintf(stderr, "%-34s", info.label);
        bool killed = false;
        for (int lines : sizes) {
            std::string cell;
            if (killed) {
                cell = "(not run)";
            } else {
                cell = runChild(argv[0], info.name, lines, limitSeconds);
                if (cell.empty()) {
                    killed = true;
                    cell = "killed";
                }
            }
            std::fprintf(stderr, " | %-23s", cell.c_str());
        }
        std::fprintf(stderr, "\n");
    }
    return 0;
}
