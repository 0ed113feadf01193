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

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <vector>

const std::string GDiffGui::COLOR_EXPECTED = "#009900";
const std::string GDiffGui::COLOR_EXPECTED_DARK_MODE = "#55ff44";
const std::string GDiffGui::COLOR_STUDENT = "#bb0000";
const std::string GDiffGui::COLOR_STUDENT_DARK_MODE = "#f47862";
const std::string GDiffGui::COLOR_LINE_NUMBERS = "#888888";
const std::string GDiffGui::COLOR_LINE_NUMBERS_DARK_MODE = "#aaaaaa";
const bool GDiffGui::LINE_NUMBERS = true;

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

// A run of text in one format, for building a whole area in one pass.
struct Run {
    QString text;
    const QTextCharFormat* format;
};

// Appends every run at the end of the area in one edit block: the document is laid out once, not once per
// run, which is what keeps a comparison of many thousand lines quick to open. The cursor ends at the end,
// in view, as after an append.
void appendRuns(GTextArea* textArea, const std::vector<Run>& runs) {
    QTextEdit* edit = editorOf(textArea);
    QTextCursor cursor = edit->textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (const Run& run : runs) {
        cursor.insertText(run.text, *run.format);
    }
    cursor.endEditBlock();
    edit->setTextCursor(cursor);
}

QString printable(const std::string& line) {
    return QString::fromStdString(stringutils::toPrintable(line) + "\n");
}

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
    GThread::runOnQtGuiThread([this, name1, text1, name2, text2, diffFlags]() {
        const std::string diffs = diff::diff(text1, text2, diffFlags);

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
        setupLeftRightText(_textAreaLeft, name1 + ":\n" + text1);
        _textAreaLeft->setEventListener("scroll", [this]() { syncScrollBars(true); });

        _textAreaRight = makeTextArea("");
        setupLeftRightText(_textAreaRight, name2 + ":\n" + text2);
        _textAreaRight->setEventListener("scroll", [this]() { syncScrollBars(false); });

        _textAreaBottom = makeTextArea("Differences:\n");
        setupDiffText(diffs);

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
        _window->show();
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
    const Vector<std::string> lines = stringSplit(text, "\n");
    const QTextCharFormat numberFormat =
        colored(GWindow::chooseLightDarkModeColor(COLOR_LINE_NUMBERS, COLOR_LINE_NUMBERS_DARK_MODE));
    const QTextCharFormat textFormat = colored(textArea->getColor());
    const int width = static_cast<int>(std::to_string(lines.size()).size());

    std::vector<Run> runs;
    runs.reserve(2 * static_cast<size_t>(lines.size()));
    for (int i = 0; i < lines.size(); i++) {
        const std::string number = i == 0 ? "" : std::to_string(i);
        runs.push_back({QString::fromStdString(padLeft(number, width) + "  "), &numberFormat});
        runs.push_back({printable(lines[i]), &textFormat});
    }
    appendRuns(textArea, runs);
}

void GDiffGui::setupDiffText(const std::string& diffs) {
    const Vector<std::string> lines = stringSplit(diffs, "\n");
    const QTextCharFormat expectedFormat =
        colored(GWindow::chooseLightDarkModeColor(COLOR_EXPECTED, COLOR_EXPECTED_DARK_MODE));
    const QTextCharFormat studentFormat =
        colored(GWindow::chooseLightDarkModeColor(COLOR_STUDENT, COLOR_STUDENT_DARK_MODE));
    const QTextCharFormat textFormat = colored(_textAreaBottom->getColor());

    std::vector<Run> runs;
    runs.reserve(static_cast<size_t>(lines.size()));
    for (const std::string& line : lines) {
        const QTextCharFormat* format = &textFormat;
        if (startsWith(line, "EXPECTED <")) {
            format = &expectedFormat;
        } else if (startsWith(line, "STUDENT  >")) {
            format = &studentFormat;
        }
        runs.push_back({printable(line), format});
    }
    appendRuns(_textAreaBottom, runs);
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
