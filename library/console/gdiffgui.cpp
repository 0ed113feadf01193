#include "gdiffgui.h"

#include "consolesettings.h"
#include "diff.h"
#include "gcolor.h"
#include "gevent.h"
#include "gtextarea.h"
#include "gthread.h"
#include "gwindow.h"
#include "stringlib.h"
#include "stringutils.h"
#include "textlayoutlimits_internal.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QObject>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <memory>
#include <vector>

const std::string GDiffGui::COLOR_EXPECTED = "#009900";
const std::string GDiffGui::COLOR_EXPECTED_DARK_MODE = "#55ff44";
const std::string GDiffGui::COLOR_STUDENT = "#bb0000";
const std::string GDiffGui::COLOR_STUDENT_DARK_MODE = "#f47862";
const std::string GDiffGui::COLOR_LINE_NUMBERS = "#888888";
const std::string GDiffGui::COLOR_LINE_NUMBERS_DARK_MODE = "#aaaaaa";
const bool GDiffGui::LINE_NUMBERS = true;

namespace textlayoutlimits = veltramlib::textlayoutlimits;

namespace {

// Equal shares for the two parts of a splitter. The toolkit adds the sizes up in an int, so the largest
// int for each would overflow; any two equal values far above the window's size share it the same way.
constexpr int SPLITTER_SHARE = 1 << 20;

QTextEdit* editorOf(GTextArea* textArea) {
    return static_cast<QTextEdit*>(textArea->getWidget());
}

QTextCharFormat colored(const std::string& color) {
    QTextCharFormat format;
    format.setForeground(QBrush(GColor::toQColor(color)));
    return format;
}

// What a run of text is, which picks its colour: the formats are made on the GUI thread, where the area's
// own text colour is known, while the runs may be made on any thread.
enum class Role { TEXT, LINE_NUMBER, EXPECTED, STUDENT };

struct Run {
    QString text;
    Role role;
};

QString printable(const std::string& line) {
    return QString::fromStdString(stringutils::toPrintable(line) + "\n");
}

// The text's lines, each after its number (none for the first line, the title) padded to the width of the
// largest.
std::vector<Run> numberedRuns(const std::string& text) {
    const Vector<std::string> lines = stringSplit(text, "\n");
    const int width = static_cast<int>(std::to_string(lines.size()).size());
    std::vector<Run> runs;
    runs.reserve(2 * static_cast<size_t>(lines.size()));
    for (int i = 0; i < lines.size(); i++) {
        const std::string number = i == 0 ? "" : std::to_string(i);
        runs.push_back({QString::fromStdString(padLeft(number, width) + "  "), Role::LINE_NUMBER});
        runs.push_back({printable(lines[i]), Role::TEXT});
    }
    return runs;
}

std::vector<Run> reportRuns(const std::string& diffs) {
    const Vector<std::string> lines = stringSplit(diffs, "\n");
    std::vector<Run> runs;
    runs.reserve(static_cast<size_t>(lines.size()));
    for (const std::string& line : lines) {
        const Role role = startsWith(line, "EXPECTED <")   ? Role::EXPECTED
                          : startsWith(line, "STUDENT  >") ? Role::STUDENT
                                                           : Role::TEXT;
        runs.push_back({printable(line), role});
    }
    return runs;
}

// Appends up to count runs from the given one on at the end of the area, in edit blocks of at most
// EDIT_BLOCK_PIXELS of lines (the areas do not wrap), each laid out once, when it ends; returns the first run
// not yet in. Once the area is full, a last line says how many lines are left out, and every run counts as
// in. The area's own cursor, and so what it shows, stays where it is: at the top of a new area. GUI thread.
std::size_t appendRuns(GTextArea* textArea, const std::vector<Run>& runs, std::size_t from,
                       std::size_t count) {
    const QTextCharFormat formats[] = {
        colored(textArea->getColor()),
        colored(GWindow::chooseLightDarkModeColor(GDiffGui::COLOR_LINE_NUMBERS,
                                                  GDiffGui::COLOR_LINE_NUMBERS_DARK_MODE)),
        colored(
            GWindow::chooseLightDarkModeColor(GDiffGui::COLOR_EXPECTED, GDiffGui::COLOR_EXPECTED_DARK_MODE)),
        colored(
            GWindow::chooseLightDarkModeColor(GDiffGui::COLOR_STUDENT, GDiffGui::COLOR_STUDENT_DARK_MODE))};
    QTextEdit* edit = editorOf(textArea);
    QTextDocument* document = edit->document();
    if (textlayoutlimits::isFull(document)) {
        return runs.size();  // its last line already says what is left out
    }
    const qreal lineHeight = QFontMetricsF(edit->font()).lineSpacing();
    const std::size_t end = std::min(runs.size(), from + count);
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    qreal blockHeight = 0;
    bool full = false;
    std::size_t next = from;
    while (next < end && !full) {
        const Run& run = runs[next++];
        cursor.insertText(run.text, formats[static_cast<int>(run.role)]);
        if (!run.text.endsWith('\n')) {
            continue;
        }
        blockHeight += lineHeight;
        if (blockHeight >= textlayoutlimits::EDIT_BLOCK_PIXELS) {
            cursor.endEditBlock();
            full = textlayoutlimits::isFull(document);
            cursor.beginEditBlock();
            blockHeight = 0;
        }
    }
    cursor.endEditBlock();
    if (!full && !textlayoutlimits::isFull(document)) {
        return next;
    }
    long long linesLeft = 0;
    for (std::size_t i = next; i < runs.size(); i++) {
        linesLeft += runs[i].text.endsWith('\n') ? 1 : 0;
    }
    if (linesLeft > 0) {
        cursor.insertText(QString::fromStdString("[" + std::to_string(linesLeft) +
                                                 " more lines are not shown: the window holds no more]\n"),
                          formats[static_cast<int>(Role::TEXT)]);
    }
    return runs.size();
}

void appendAllRuns(GTextArea* textArea, const std::vector<Run>& runs) {
    appendRuns(textArea, runs, 0, runs.size());
}

// The window's areas filled a part at a time. Laying out a text of many megabytes takes seconds, all of it
// on the GUI thread: in parts with a turn of the event loop between them, the window answers (scrolls,
// closes) while its text goes in. Most of a part's cost is the layout when its edit block ends, which no
// clock inside the part can stop, so each area sizes its next part by how long its last one took.
class AreaFiller {
public:
    struct Area {
        GTextArea* textArea;
        std::vector<Run> runs;
        std::size_t next = 0;
        std::size_t partRuns = FIRST_PART_RUNS;
    };

    explicit AreaFiller(std::vector<Area> areas) : _areas(std::move(areas)) {}

    // One part of one area, the areas in turn; then, while text is left, again in a later turn of the event
    // loop.
    static void fillInParts(const std::shared_ptr<AreaFiller>& filler, QObject* context) {
        if (!filler->fillPart()) {
            QTimer::singleShot(0, context, [filler, context]() { fillInParts(filler, context); });
        }
    }

    // The first part of every area at once, so that each shows its top when the window opens.
    void fillFirstParts() {
        for (std::size_t i = 0; i < _areas.size(); i++) {
            fillPart();
        }
    }

private:
    static constexpr std::size_t FIRST_PART_RUNS = 256;  // 128 lines: a short comparison at once
    static constexpr std::size_t MAX_PART_RUNS = 64 * 1024;
    static constexpr double PART_MS = 10;

    // True when every area is complete.
    bool fillPart() {
        for (std::size_t tried = 0; tried < _areas.size(); tried++) {
            Area& area = _areas[_turn];
            _turn = (_turn + 1) % _areas.size();
            if (area.next >= area.runs.size()) {
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            const std::size_t before = area.next;
            area.next = appendRuns(area.textArea, area.runs, area.next, area.partRuns);
            // What is in the document is no longer needed here: freed as it goes, not all at the end.
            for (std::size_t i = before; i < area.next; i++) {
                area.runs[i].text = QString();
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Grows by at most double a part, shrinks at once after a slow one.
            const double scale = std::min(2.0, PART_MS / std::max(ms, 0.1));
            const double runs = static_cast<double>(area.next - before) * scale;
            area.partRuns = std::max<std::size_t>(
                16, std::min<std::size_t>(MAX_PART_RUNS, static_cast<std::size_t>(runs)));
            break;
        }
        for (const Area& area : _areas) {
            if (area.next < area.runs.size()) {
                return false;
            }
        }
        return true;
    }

    std::size_t _turn = 0;
    std::vector<Area> _areas;
};

// Escape on the window itself (the splitter handles hold the focus at times) hides it as Escape in a text
// area does.
class EscapeCloser : public QObject {
public:
    EscapeCloser(QObject* parent, GWindow* window) : QObject(parent), _window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // An Escape a text area has already answered reaches the window as well, once it is hidden.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            _window->isVisible()) {
            _window->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GWindow* _window;
};

}  // namespace

void GDiffGui::showDialog(const std::string& name1, const std::string& text1, const std::string& name2,
                          const std::string& text2, int diffFlags, bool showCheckBoxes) {
    // Never deleted: the window it made lives as long as the process.
    new GDiffGui(name1, text1, name2, text2, diffFlags, showCheckBoxes);
}

GDiffGui::GDiffGui(const std::string& name1, const std::string& text1, const std::string& name2,
                   const std::string& text2, int diffFlags, bool /*showCheckBoxes*/) {
    // The comparison and the areas' lines are made on the calling thread: for texts of many megabytes they
    // take most of a second, which the GUI thread must not spend.
    auto left = numberedRuns(name1 + ":\n" + text1);
    auto right = numberedRuns(name2 + ":\n" + text2);
    auto report = reportRuns(diff::diff(text1, text2, diffFlags));
    GThread::runOnQtGuiThread([this, &left, &right, &report]() {
        _window = new GWindow(800, 600, /* visible */ true);
        _window->setTitle("Compare Output");
        _leftRightSplitter = new QSplitter(Qt::Horizontal, _window->getWidget());
        _window->setCloseOperation(GWindow::CLOSE_HIDE);

        const std::string font = getConsoleFont();
        auto closeOnEscape = [this](GEvent event) {
            if (event.getEventType() == KEY_PRESSED && event.getKeyChar() == 27) {
                _window->close();
            }
        };
        auto makeTextArea = [&](const std::string& text) {
            GTextArea* textArea = new GTextArea(text);
            textArea->setEditable(false);
            textArea->setFont(font);
            textArea->setLineWrap(false);
            textArea->setKeyListener(closeOnEscape);
            return textArea;
        };

        _textAreaLeft = makeTextArea("");
        _textAreaLeft->setEventListener("scroll", [this]() { syncScrollBars(true); });
        _textAreaRight = makeTextArea("");
        _textAreaRight->setEventListener("scroll", [this]() { syncScrollBars(false); });
        _textAreaBottom = makeTextArea("Differences:\n");
        std::vector<AreaFiller::Area> areas;
        areas.push_back({_textAreaLeft, std::move(left)});
        areas.push_back({_textAreaRight, std::move(right)});
        areas.push_back({_textAreaBottom, std::move(report)});
        auto filler = std::make_shared<AreaFiller>(std::move(areas));

        _leftRightSplitter->addWidget(_textAreaLeft->getWidget());
        _leftRightSplitter->addWidget(_textAreaRight->getWidget());
        _leftRightSplitter->setStretchFactor(0, 1);
        _leftRightSplitter->setStretchFactor(1, 1);
        _leftRightSplitter->setSizes({SPLITTER_SHARE, SPLITTER_SHARE});
        _leftRightInteractor = new GGenericInteractor<QSplitter>(_leftRightSplitter);

        _topBottomSplitter = new QSplitter(Qt::Vertical, _window->getWidget());
        _topBottomSplitter->addWidget(_leftRightSplitter);
        _topBottomSplitter->addWidget(_textAreaBottom->getWidget());
        _topBottomSplitter->setStretchFactor(0, 1);
        _topBottomSplitter->setStretchFactor(1, 1);
        _topBottomSplitter->setSizes({SPLITTER_SHARE, SPLITTER_SHARE});
        _topBottomInteractor = new GGenericInteractor<QSplitter>(_topBottomSplitter);

        _window->addToRegion(_topBottomInteractor, "Center");
        // Interactors start hidden until a container places them, and a splitter is no container (nor does
        // it show a widget hidden on purpose): shown here, the areas are drawn and fire their events (a
        // hidden interactor's scroll events would be dropped).
        for (GTextArea* textArea : {_textAreaLeft, _textAreaRight, _textAreaBottom}) {
            textArea->getWidget()->show();
        }

        QWidget* toolkitWindow = _window->getWidget();
        toolkitWindow->installEventFilter(new EscapeCloser(toolkitWindow, _window));
        _window->center();
        // The first parts go in before the window is shown, so a comparison of a hundred lines or so is
        // complete when it opens; the rest follows in later turns of the event loop.
        filler->fillFirstParts();
        AreaFiller::fillInParts(filler, toolkitWindow);
        // Each area opens at its top, where the titles and the first lines are. An area's cursor that stood
        // where the first part went in has moved along to its end; from the start it stays put, as the
        // later parts go in after it. Moved there before the window is shown, it was kept visible in a
        // viewport of no height: the scroll position is set once the areas have their size.
        for (GTextArea* textArea : {_textAreaLeft, _textAreaRight, _textAreaBottom}) {
            editorOf(textArea)->moveCursor(QTextCursor::Start);
        }
        _window->show();
        for (GTextArea* textArea : {_textAreaLeft, _textAreaRight, _textAreaBottom}) {
            editorOf(textArea)->verticalScrollBar()->setValue(0);
            editorOf(textArea)->horizontalScrollBar()->setValue(0);
        }
    });
}

GDiffGui::~GDiffGui() {
    _window = nullptr;
    _leftRightSplitter = nullptr;
    _topBottomSplitter = nullptr;
    _textAreaLeft = nullptr;
    _textAreaRight = nullptr;
    _textAreaBottom = nullptr;
    _leftRightInteractor = nullptr;
    _topBottomInteractor = nullptr;
}

void GDiffGui::setupLeftRightText(GTextArea* textArea, const std::string& text) {
    appendAllRuns(textArea, numberedRuns(text));
}

void GDiffGui::setupDiffText(const std::string& diffs) {
    appendAllRuns(_textAreaBottom, reportRuns(diffs));
}

void GDiffGui::syncScrollBars(bool leftToRight) {
    GThread::runOnQtGuiThreadAsync([this, leftToRight]() {
        QScrollBar* source = editorOf(leftToRight ? _textAreaLeft : _textAreaRight)->verticalScrollBar();
        QScrollBar* target = editorOf(leftToRight ? _textAreaRight : _textAreaLeft)->verticalScrollBar();
        const int value = std::max(0, std::min(source->value(), target->maximum()));
        // Setting the value it already has fires nothing, which ends the exchange between the two areas.
        target->setValue(value);
    });
}
