// The console window: the one instance, its construction, the stream redirection, the appearance and the
// shutdown. Output is in gconsoleoutput.cpp, the line editing in gconsoleediting.cpp and reading input in
// gconsoleinput.cpp.
#include "gconsolewindow.h"

#include "consolesettings.h"
#include "consolestreambuf.h"
#include "gcolor.h"
#include "gfont.h"
#include "gtextarea.h"
#include "gthread.h"
#include "osinfo.h"
#include "processinputreader.h"
#include "qtgui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDecoder>
#include <QTextDocument>
#include <QTextEdit>
#include <QInputMethodEvent>
#include <QObject>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <functional>
#include <cstdio>
#include <iostream>

const std::string GConsoleWindow::CONFIG_FILE_NAME = "vtl-jar-settings.txt";
const std::string GConsoleWindow::DEFAULT_FONT_FAMILY = "Monospace";
const std::string GConsoleWindow::DEFAULT_FONT_WEIGHT = "";
const int GConsoleWindow::DEFAULT_FONT_SIZE = 12;
const int GConsoleWindow::MIN_FONT_SIZE = 4;
const int GConsoleWindow::MAX_FONT_SIZE = 255;
const std::string GConsoleWindow::DEFAULT_ERROR_COLOR = "#cc0000";
const std::string GConsoleWindow::DEFAULT_ERROR_COLOR_DARK_MODE = "#f47862";
const std::string GConsoleWindow::DEFAULT_USER_INPUT_COLOR = "#0000cc";
const std::string GConsoleWindow::DEFAULT_USER_INPUT_COLOR_DARK_MODE = "#2c90e5";
const double GConsoleWindow::DEFAULT_X = 10;
const double GConsoleWindow::DEFAULT_Y = 40;
const double GConsoleWindow::DEFAULT_WIDTH = 900;
const double GConsoleWindow::DEFAULT_HEIGHT = 550;
const bool GConsoleWindow::ALLOW_RICH_INPUT_EDITING = true;

std::atomic<GConsoleWindow*> GConsoleWindow::_instance{nullptr};
std::atomic<bool> GConsoleWindow::_consoleEnabled{false};

// ---- the one instance ----

GConsoleWindow* GConsoleWindow::instance() {
    if (GConsoleWindow* window = _instance.load()) {
        return window;
    }
    GThread::runOnQtGuiThread([]() {
        if (_instance.load() != nullptr) {
            return;
        }
        QtGui::instance()->initializeQt();
        _instance = new GConsoleWindow();
        // Whoever makes the window first, the start-up or a program's first console call after switching
        // the console on later, it opens with the start-up properties.
        setConsolePropertiesQt();
    });
    return _instance.load();
}

bool GConsoleWindow::isInitialized() {
    return _instance.load() != nullptr;
}

bool GConsoleWindow::consoleEnabled() {
    return _consoleEnabled;
}

void GConsoleWindow::setConsoleEnabled(bool enabled) {
    _consoleEnabled = enabled;
}

std::string GConsoleWindow::getDefaultFont() {
    std::string font =
        OS::isMac() ? "Courier New-13" : DEFAULT_FONT_FAMILY + "-" + std::to_string(DEFAULT_FONT_SIZE);
    if (!DEFAULT_FONT_WEIGHT.empty()) {
        font += "-" + DEFAULT_FONT_WEIGHT;
    }
    return font;
}

// ---- construction ----

GConsoleWindow::GConsoleWindow() : GWindow(/* visible */ false) {
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    _outputDecoder.reset(utf8->makeDecoder());
    _errorDecoder.reset(utf8->makeDecoder());
    _initMenuBar();
    _initWidgets();
    _initStreams();
    loadConfiguration();
}

GConsoleWindow::~GConsoleWindow() = default;

namespace {

// Keeps the document from changing behind the console's back: text dropped into the area is refused, and
// the text of an input method is typed through the console's own key path.
class ConsoleInputFilter : public QObject {
public:
    ConsoleInputFilter(QObject* parent, std::function<void(const std::string&)> type)
        : QObject(parent), _type(std::move(type)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                event->ignore();
                return true;
            case QEvent::InputMethod: {
                const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
                if (!commit.isEmpty()) {
                    _type(commit.toStdString());
                }
                event->accept();
                return true;
            }
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const std::string&)> _type;
};

}  // namespace

QTextEdit* GConsoleWindow::directTextAreaEditor() const {
    return static_cast<QTextEdit*>(_textArea->getWidget());
}

void GConsoleWindow::_initWidgets() {
    _textArea = new GTextArea("");
    {
        std::lock_guard<std::mutex> lock(_colorMutex);
        _outputColor = _textArea->getColor();
    }
    _textArea->setBackground(getDefaultInteractorBackgroundColorInt());
    _textArea->setColor(getDefaultInteractorTextColorInt());
    _textArea->setContextMenuEnabled(false);
    _textArea->setLineWrap(true);
    _textArea->setFont(getDefaultFont());
    QTextEdit* edit = directTextAreaEditor();
    edit->setTabChangesFocus(false);
    // Lines break at the edge, as in a terminal. Breaking at word boundaries searches ahead for one, so a
    // line of a million characters without a blank would take minutes to lay out.
    edit->setWordWrapMode(QTextOption::WrapAnywhere);
    // A scroll bar that appears once the text outgrows the window narrows the text, and every paragraph
    // is laid out again for the new width: a line of a million characters twice. Always there, it never
    // changes the width.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->document()->setUndoRedoEnabled(false);
    edit->setAcceptDrops(false);
    edit->viewport()->setAcceptDrops(false);
    _inputFilter = new ConsoleInputFilter(edit, [this](const std::string& text) { typeText(text); });
    edit->installEventFilter(_inputFilter);
    edit->viewport()->installEventFilter(_inputFilter);
    _textArea->setKeyListener([this](GEvent event) { handleKeyEvent(event); });
    _textArea->setMouseListener([](GEvent event) {
        // Only the first button selects and places the cursor: no paste or menu by mouse.
        if (event.getButton() > 1 || event.getEventType() == MOUSE_RELEASED) {
            event.ignore();
        }
    });
    addToRegion(_textArea, "Center");
    setWindowListener([this](GEvent event) {
        if (event.getEventType() == WINDOW_CLOSING) {
            shutdown("Close");
        }
    });
    setTitle(QCoreApplication::applicationName().toStdString() + " Console");
    setCloseOperation(CLOSE_HIDE);
    setLocation(DEFAULT_X, DEFAULT_Y);
    setSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    setVisible(true);
}

void GConsoleWindow::_initStreams() {
    std::ios_base::sync_with_stdio(false);
    // Buffered, as the echo flushes it; by line, so that what a crash writes last is not held back.
    static char errorBuffer[BUFSIZ];
    std::setvbuf(stderr, errorBuffer, _IOLBF, sizeof(errorBuffer));
    _consoleBuffer = new veltramlib::qtgui::ConsoleStreambufQt(/* isErrorBuffer */ false);
    _errorBuffer = new veltramlib::qtgui::ConsoleStreambufQt(/* isErrorBuffer */ true);
    std::lock_guard<std::mutex> lock(_outputMutex);
    _savedInputBuffer = std::cin.rdbuf(_consoleBuffer);
    _savedOutputBuffer = std::cout.rdbuf(_consoleBuffer);
    _savedErrorBuffer = std::cerr.rdbuf(_errorBuffer);
}

// ---- appearance ----

std::string GConsoleWindow::getErrorColor() const {
    std::lock_guard<std::mutex> lock(_colorMutex);
    return !_errorColor.empty()
               ? _errorColor
               : chooseLightDarkModeColor(DEFAULT_ERROR_COLOR, DEFAULT_ERROR_COLOR_DARK_MODE);
}

std::string GConsoleWindow::getUserInputColor() const {
    std::lock_guard<std::mutex> lock(_colorMutex);
    return !_userInputColor.empty()
               ? _userInputColor
               : chooseLightDarkModeColor(DEFAULT_USER_INPUT_COLOR, DEFAULT_USER_INPUT_COLOR_DARK_MODE);
}

std::string GConsoleWindow::getOutputColor() const {
    std::lock_guard<std::mutex> lock(_colorMutex);
    return !_outputColor.empty() ? _outputColor : getDefaultInteractorTextColor();
}

std::string GConsoleWindow::getColor() const {
    return getOutputColor();
}

std::string GConsoleWindow::getForeground() const {
    return getOutputColor();
}

int GConsoleWindow::getColorInt() const {
    return GColor::convertColorToRGB(getOutputColor());
}

int GConsoleWindow::getForegroundInt() const {
    return getColorInt();
}

std::string GConsoleWindow::getBackground() const {
    return _textArea->getBackground();
}

int GConsoleWindow::getBackgroundInt() const {
    return _textArea->getBackgroundInt();
}

std::string GConsoleWindow::getFont() const {
    return _textArea->getFont();
}

void GConsoleWindow::setErrorColor(const std::string& errorColor) {
    // Checked here: a colour refused while printing would have no caller to reach.
    GColor::convertColorToRGB(errorColor);
    std::lock_guard<std::mutex> lock(_colorMutex);
    _errorColor = errorColor;
}

void GConsoleWindow::setUserInputColor(const std::string& userInputColor) {
    GColor::convertColorToRGB(userInputColor);
    std::lock_guard<std::mutex> lock(_colorMutex);
    _userInputColor = userInputColor;
}

void GConsoleWindow::setOutputColor(int rgb) {
    setOutputColor(GColor::convertRGBToColor(rgb));
}

void GConsoleWindow::setOutputColor(const std::string& outputColor) {
    const QColor color = GColor::toQColor(outputColor);  // raises for a bad colour, before any change
    {
        std::lock_guard<std::mutex> lock(_colorMutex);
        _outputColor = outputColor;
    }
    _textArea->setForeground(outputColor);
    if (_shutDown) {
        return;
    }
    waitUntilOutputIsShown();
    GThread::runOnQtGuiThread([this, color]() {
        QTextEdit* edit = directTextAreaEditor();
        QTextCursor cursor = edit->textCursor();
        cursor.beginEditBlock();
        cursor.setPosition(0);
        QTextCharFormat format = cursor.charFormat();
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        format.setForeground(QBrush(color));
        edit->setTextCursor(cursor);
        cursor.setCharFormat(format);
        cursor.endEditBlock();
        edit->moveCursor(QTextCursor::End);
    });
}

void GConsoleWindow::setColor(int color) {
    setOutputColor(color);
}

void GConsoleWindow::setColor(const std::string& color) {
    setOutputColor(color);
}

void GConsoleWindow::setForeground(int color) {
    setOutputColor(color);
}

void GConsoleWindow::setForeground(const std::string& color) {
    setOutputColor(color);
}

void GConsoleWindow::setBackground(int color) {
    GWindow::setBackground(color);
    _textArea->setBackground(color);
}

void GConsoleWindow::setBackground(const std::string& color) {
    GWindow::setBackground(color);
    _textArea->setBackground(color);
}

void GConsoleWindow::setFont(const QFont& font) {
    _textArea->setFont(font);
    keepInputLineInView();
}

void GConsoleWindow::setFont(const std::string& font) {
    _textArea->setFont(font);
    keepInputLineInView();
}

void GConsoleWindow::keepInputLineInView() {
    GThread::runOnQtGuiThread([this]() {
        QTextEdit* edit = directTextAreaEditor();
        // The toolkit lays the text out again in the font's new size and sets the scroll range only later,
        // in turns of its event loop: scrolled now, the end (where the line being typed is) would be left
        // where the old size put it. Scrolled once the new layout has set the range, it stays in view.
        QTimer::singleShot(0, edit, [edit]() {
            QTextCursor end(edit->document());
            end.movePosition(QTextCursor::End);
            edit->cursorRect(end);  // lays the text out up to its end, which sets the scroll range
            edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        });
    });
}

void GConsoleWindow::setSize(double width, double height) {
    if (isHighDpiScalingEnabled() && isHighDensityScreen()) {
        const double ratio = getScreenDpiScaleRatio();
        width = std::min(width * ratio, getScreenWidth());
        height = std::min(height * ratio, getScreenHeight());
    }
    GWindow::setSize(width, height);
}

void GConsoleWindow::setConsoleSize(double width, double height) {
    setSize(width, height);
}

// ---- flags ----

bool GConsoleWindow::isClearEnabled() const {
    return _clearEnabled;
}

bool GConsoleWindow::isEcho() const {
    return _echo;
}

bool GConsoleWindow::isLocationSaved() const {
    return _locationSaved;
}

bool GConsoleWindow::isLocked() const {
    return _locked;
}

bool GConsoleWindow::isShutdown() const {
    return _shutDown;
}

void GConsoleWindow::setClearEnabled(bool clearEnabled) {
    if (_locked || _shutDown) {
        return;
    }
    _clearEnabled = clearEnabled;
}

void GConsoleWindow::setEcho(bool echo) {
    if (_locked || _shutDown) {
        return;
    }
    _echo = echo;
}

void GConsoleWindow::setLocationSaved(bool locationSaved) {
    _locationSaved = locationSaved;
}

void GConsoleWindow::setLocked(bool locked) {
    _locked = locked;
}

std::string GConsoleWindow::getAllOutput() const {
    std::lock_guard<std::mutex> lock(_outputMutex);
    return _transcript;
}

bool GConsoleWindow::hasInputScript() const {
    return _input.hasScript();
}

bool GConsoleWindow::isWaitingForInput() const {
    return _waitingForInput;
}

GTextArea* GConsoleWindow::getTextArea() const {
    return _textArea;
}

// ---- hooks the menus, the settings file and the comparison window fill in ----

// _initMenuBar, the dialogs, saving and comparing are in gconsolemenus.cpp; loadConfiguration and
// saveConfiguration in settingsfile.cpp.

void GConsoleWindow::save() {
    saveAs(_saveFileName);
}

// ---- closing and shutdown ----

void GConsoleWindow::close() {
    shutdown("Close");
    GWindow::close();
}

void GConsoleWindow::shutdown(const std::string& reason) {
    _shutDown = true;
    _input.shutDown();  // a pending read ends as at the end of input
    if (ProcessInputReader* reader = _processInput.load()) {
        reader->stop();  // input is ignored from now on: no reason to read it
    }
    const bool onGuiThread = GThread::iAmRunningOnTheQtGuiThread();
    // The program thread owns the put areas of the standard streams: flushed from the GUI thread (a close)
    // they would be touched by two threads at once. What the program had printed and flushed is shown.
    if (!onGuiThread) {
        std::cout.flush();
        std::cerr.flush();
    }
    waitUntilOutputIsShown();
    {
        std::lock_guard<std::mutex> lock(_outputMutex);
        if (_savedOutputBuffer != nullptr) {
            std::cin.rdbuf(_savedInputBuffer);
            std::cout.rdbuf(_savedOutputBuffer);
            std::cerr.rdbuf(_savedErrorBuffer);
            _savedInputBuffer = _savedOutputBuffer = _savedErrorBuffer = nullptr;
            // The echo's C-level buffers first, so that the streams' own output comes after it.
            std::fflush(stdout);
            std::fflush(stderr);
            if (!onGuiThread) {
                std::cout.flush();
                std::cerr.flush();
            }
        }
    }
    _textArea->setEditable(false);
    // Read and changed in one step on the GUI thread: the program's end and a close arriving together would
    // otherwise both read the old title, and one mark would be lost.
    GThread::runOnQtGuiThread([this, &reason]() {
        const std::string title = getTitle();
        if (!reason.empty() && title.find(reason) == std::string::npos) {
            setTitle(title + " [" + reason + "]");
        }
    });
    if (_readsProcessInput && reason != "Close") {
        // Without a display nobody can close the window: once the program is over it goes, and the process
        // ends as it would with no window.
        GThread::runOnQtGuiThread([this]() { setVisible(false); });
    }
}

// ---- the free functions the runtime reaches ----

void setConsoleEnabled(bool enabled) {
    GConsoleWindow::setConsoleEnabled(enabled);
}

bool getConsoleEnabled() {
    return GConsoleWindow::consoleEnabled();
}

GConsoleWindow* getConsoleWindow() {
    return GConsoleWindow::instance();
}

void initializeQtGraphicalConsole() {
    static std::atomic<bool> initialized{false};
    if (initialized.exchange(true)) {
        return;
    }
    // Makes sure the standard stream objects are constructed before anything writes to them.
    static std::ios_base::Init streamsInitialized;
    if (getConsoleEnabled()) {
        GConsoleWindow* console = GConsoleWindow::instance();
        // Once more, for a window that existed before the start-up opened the console: instance() hands it
        // back as it is, and the program must still begin with the start-up properties. When instance() has
        // just made the window, this repeats the same values in the same turn and changes nothing.
        setConsolePropertiesQt();
        // Without a display there is no one to type into the window: the process's own standard input
        // takes the keyboard's place.
        const QString platform = QGuiApplication::platformName();
        if (platform == "offscreen" || platform == "minimal") {
            console->startReadingProcessInput();
        }
    }
}

void shutdownConsole() {
    if (getConsoleEnabled() && !getConsoleWindow()->isLocked()) {
        getConsoleWindow()->shutdown("Shutdown");
    }
}

namespace veltramlib {

void shutdownConsoleWindow(const std::string& reason) {
    if (getConsoleEnabled()) {
        getConsoleWindow()->shutdown(reason);
    }
}

std::string getConsoleTitle() {
    return getConsoleWindow()->getTitle();
}

void runWithoutConsoleEcho(const std::function<void()>& function) {
    GConsoleWindow::EchoPause pause;
    function();
}

}  // namespace veltramlib
