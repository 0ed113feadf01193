#pragma once
// The graphical console: one window per process holding a text area into which the standard output and
// error streams are written (in the output and error colours) and from which the standard input stream is
// read, a line at a time, as the user types it or as an input script supplies it. Programs include
// console.h, which switches the console on; library sources include this header instead, so that linking
// the library alone leaves the console off.
//
// Threads. The window and its text area live on the GUI thread, which also runs the key handling and the
// line editing. print and readLine run on the calling thread (the program thread, as a rule). Printed text
// goes into the transcript at once and is shown by the GUI thread in the order printed; print waits for the
// window only while it lags behind by more than a bounded amount, and every read, clear and shutdown first
// waits until everything printed before it is shown, so a prompt is always on screen before a read waits.
//
// The line being typed is held twice, in the console's own copy and as the run of bold input-coloured
// characters at the end of the document; output printed while a line is being typed goes before that run,
// so the run stays whole and equal to the copy. Keys that would change the document behind the console's
// back (Tab, drops, input-method text) are consumed or routed through the same typing path.
//
// Files. The class is defined across one file per topic: the instance, construction, appearance, flags and
// shutdown in gconsolewindow.cpp; output (print, println, and queueing and showing what was printed) in
// gconsoleoutput.cpp; the key handling, line editing and clipboard in gconsoleediting.cpp; reading lines,
// input scripts and the process's own standard input in gconsoleinput.cpp; the menus, toolbar and dialogs
// in gconsolemenus.cpp; loading and saving the settings file in settingsfile.cpp.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "consoleinputqueue.h"
#include "consoleseam.h"
#include "gevent.h"
#include "gwindow.h"

class GTextArea;
class ProcessInputReader;
class QFont;
class QObject;
class QTextCursor;
class QTextDecoder;
class QTextEdit;

namespace veltramlib {
namespace qtgui {
class ConsoleStreambufQt;
}  // namespace qtgui
}  // namespace veltramlib

class GConsoleWindow : public GWindow {
public:
    static const std::string CONFIG_FILE_NAME;
    static const std::string DEFAULT_FONT_FAMILY;
    static const std::string DEFAULT_FONT_WEIGHT;
    static const int DEFAULT_FONT_SIZE;
    static const int MIN_FONT_SIZE;
    static const int MAX_FONT_SIZE;
    static const std::string DEFAULT_ERROR_COLOR;
    static const std::string DEFAULT_ERROR_COLOR_DARK_MODE;
    static const std::string DEFAULT_USER_INPUT_COLOR;
    static const std::string DEFAULT_USER_INPUT_COLOR_DARK_MODE;
    static const double DEFAULT_X;
    static const double DEFAULT_Y;
    static const double DEFAULT_WIDTH;
    static const double DEFAULT_HEIGHT;
    static const bool ALLOW_RICH_INPUT_EDITING;

    // The one console window, made on the GUI thread the first time any thread asks.
    static GConsoleWindow* instance();
    // Whether the window exists; never makes it.
    static bool isInitialized();
    static bool consoleEnabled();
    static void setConsoleEnabled(bool enabled);
    // "Monospace-12" (with the weight when one is set); "Courier New-13" on macOS.
    static std::string getDefaultFont();

    ~GConsoleWindow() override;

    // Shuts the console down with "Close", then closes the window by its close operation.
    void close() override;
    void setBackground(int color) override;
    void setBackground(const std::string& color) override;
    // Scaled by the screen's ratio on a high-density screen with scaling on, within the screen.
    void setSize(double width, double height) override;

    virtual void clearConsole();
    virtual void clipboardCopy();
    virtual void clipboardCut();
    virtual void clipboardPaste();
    // Compares the transcript with an expected-output file; a hook the comparison window fills in.
    virtual void compareOutput(const std::string& filename);
    // Everything shown in the console as plain text: printed text and every line handed to the program.
    virtual std::string getAllOutput() const;
    std::string getBackground() const override;
    int getBackgroundInt() const override;
    std::string getColor() const override;
    int getColorInt() const override;
    virtual std::string getErrorColor() const;
    std::string getFont() const override;
    std::string getForeground() const override;
    int getForegroundInt() const override;
    virtual std::string getOutputColor() const;
    virtual std::string getUserInputColor() const;
    virtual bool hasInputScript() const;
    virtual bool isClearEnabled() const;
    virtual bool isEcho() const;
    virtual bool isLocationSaved() const;
    virtual bool isLocked() const;
    // Reads the settings file; a hook the settings file fills in.
    virtual void loadConfiguration();
    // The first "input-<number>...txt" under ".", "./input" and "./output" becomes the input script; with an
    // "expected-output-<number>...txt" there, the output is compared with it once the program has ended.
    virtual void loadInputScript(int number);
    // A regular file only, below the size cap; anything else is refused with a message in the console.
    virtual void loadInputScript(const std::string& filename);
    // ---- output, any thread (gconsoleoutput.cpp) ----
    // Declared here rather than in a section of their own: the virtual operations keep one fixed order.
    virtual void print(const std::string& text, bool isError = false);
    virtual void println(bool isError = false);
    virtual void println(const std::string& text, bool isError = false);
    // ---- end of output ----
    // The next input line without its line end: a script line first, else a typed one, waiting until one
    // comes. "" after shutdown or at the end of input.
    virtual std::string readLine();
    virtual void save();
    virtual void saveAs(const std::string& filename = "");
    // Writes the settings file; a hook the settings file fills in.
    virtual void saveConfiguration(bool prompt = true);
    virtual void selectAll();
    virtual void setClearEnabled(bool clearEnabled);
    virtual void setConsoleSize(double width, double height);
    void setColor(int color) override;
    void setColor(const std::string& color) override;
    // Ignored while locked or shut down.
    virtual void setEcho(bool echo);
    // A colour text GColor rejects raises here, before anything changes.
    virtual void setErrorColor(const std::string& errorColor);
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;
    void setForeground(int color) override;
    void setForeground(const std::string& color) override;
    virtual void setLocationSaved(bool locationSaved);
    virtual void setLocked(bool locked);
    virtual void setOutputColor(int rgb);
    // Recolours the whole text (every character then takes the first one's format with the new colour).
    virtual void setOutputColor(const std::string& outputColor);
    virtual void setUserInputColor(const std::string& userInputColor);
    virtual void showAboutDialog();
    virtual void showColorDialog(bool background = false);
    virtual void showCompareOutputDialog();
    virtual void showFontDialog();
    virtual void showInputScriptDialog();
    virtual void showPrintDialog();
    // Ends the console's life as a console, leaving the window open: input is ignored from now on, the
    // standard streams are handed back to the process, the text becomes read-only, and " [reason]" is added
    // to the title unless the reason is empty or already there.
    virtual void shutdown(const std::string& reason);

    // While one lives, print on its thread does not echo error text (for text already on the real standard
    // error).
    class EchoPause {
    public:
        EchoPause();
        ~EchoPause();
        EchoPause(const EchoPause&) = delete;
        EchoPause& operator=(const EchoPause&) = delete;

    private:
        bool _wasPaused;
    };

    // readLine telling an end of input apart from an empty line.
    std::string readLine(bool& inputEnded);
    bool isShutdown() const;
    // Whether a read is waiting for a line.
    bool isWaitingForInput() const;
    GTextArea* getTextArea() const;

private:
    // How a piece of text is shown.
    enum class PieceKind { OUTPUT, ERROR, SCRIPT_INPUT };
    struct Piece {
        std::string text;
        PieceKind kind;
    };

    static std::atomic<GConsoleWindow*> _instance;
    static std::atomic<bool> _consoleEnabled;

    GConsoleWindow();
    void _initMenuBar();
    void _initWidgets();
    void _initStreams();
    // After a font change: the end of the text, where the line being typed is, scrolled into view once the
    // text has been laid out again. Any thread.
    void keepInputLineInView();
    // The toolkit editor behind the console's own text area, for the console's direct work on its document:
    // GUI thread only. Other code changes a widget only through its library operations, one hand-off each;
    // the console, which owns the text area, edits the document itself, since it keeps the document in step
    // with its copy of the line being typed through edits those operations cannot make (output inserted
    // before the typed line in one edit block, the input run's own format, the cursor kept inside the input
    // area), and its key handling and shows already run on the GUI thread.
    QTextEdit* directTextAreaEditor() const;

    // ---- output (any thread), shown on the GUI thread (gconsoleoutput.cpp) ----
    void queueForDisplay(std::string text, PieceKind kind, bool endsInCarriageReturn = false);
    // Under the output mutex: the text joins the pieces waiting to be shown.
    void addPendingPiece(std::string text, PieceKind kind);
    // Shows what was printed. Without everything, gives the event loop its turn after a time slice and
    // goes on in a later turn; key handling and waits show everything, so the document keeps the order of
    // the transcript.
    void showPendingOutput(bool everything = false);
    // A show on the GUI thread, in a later turn of its event loop when asked there.
    void scheduleShow();
    void waitUntilOutputIsShown();
    void appendPieces(const std::vector<Piece>& pieces);
    // Under the output mutex: a line handed to the program (typed, from the process's standard input or from
    // an input script) joins the transcript, after everything printed before it.
    void recordEnteredLine(const std::string& line);

    // ---- key handling and line editing, GUI thread (gconsoleediting.cpp) ----
    void handleKeyEvent(GEvent event);
    void processKeyPress(GEvent event);
    void processUserInputKey(int key);
    void processUserInputEnterKey();
    void processBackspace(int key);
    void processCommandHistory(int step);
    void processEof();
    void setUserInput(const std::string& text);
    void typeText(const std::string& text);
    // A selection inside the line being typed, out of the document and the console's copy alike.
    void removeSelectedInput(QTextCursor& cursor);
    int getUserInputStart() const;
    int getUserInputEnd() const;
    bool isCursorInUserInputArea() const;
    bool isSelectionInUserInputArea() const;
    void moveCursorWithinInput(int position, bool extendSelection);
    void reshowUserInput();

    // ---- input from the process's own standard input (gconsoleinput.cpp) ----
    // A line from the process's own standard input, entered as if typed (the console without a display).
    void enterOutsideLine(const std::string& line);
    void startReadingProcessInput();
    // GUI thread: what the reader of the process's standard input has handed over.
    void takeProcessInput();

    friend void ::initializeQtGraphicalConsole();

    GTextArea* _textArea = nullptr;  // owned by the window's toolkit side, never deleted
    std::atomic<bool> _clearEnabled{true};
    std::atomic<bool> _echo{false};
    std::atomic<bool> _locationSaved{false};
    std::atomic<bool> _locked{false};
    std::atomic<bool> _waitingForInput{false};
    std::atomic<bool> _shutDown{false};
    std::atomic<bool> _readsProcessInput{false};              // lines come from the process's standard input
    std::atomic<ProcessInputReader*> _processInput{nullptr};  // never deleted: its thread may outlive all
    bool _echoTypedLines = true;                              // false when a terminal already shows them

    mutable std::mutex _colorMutex;
    std::string _errorColor;      // under _colorMutex; "" means the default
    std::string _outputColor;     // under _colorMutex; "" means the default
    std::string _userInputColor;  // under _colorMutex; "" means the default

    std::string _userInput;  // GUI thread only: the line being typed, equal to the input run's text
    std::string _saveFileName;
    ConsoleInputQueue _input;

    veltramlib::qtgui::ConsoleStreambufQt* _consoleBuffer = nullptr;  // never deleted
    veltramlib::qtgui::ConsoleStreambufQt* _errorBuffer = nullptr;    // never deleted
    std::streambuf* _savedInputBuffer = nullptr;                      // under _outputMutex
    std::streambuf* _savedOutputBuffer = nullptr;                     // under _outputMutex
    std::streambuf* _savedErrorBuffer = nullptr;                      // under _outputMutex

    // The output mutex is held only for short bookkeeping, never while waiting for the GUI thread or while
    // the document changes.
    mutable std::mutex _outputMutex;
    std::condition_variable _outputShown;
    std::string _transcript;            // under _outputMutex
    std::vector<Piece> _pendingOutput;  // under _outputMutex: printed, not yet shown
    std::size_t _pendingBytes = 0;      // under _outputMutex
    // Under _outputMutex: how many pending pieces reach up to the last line end among them (0 when none
    // holds one), and how many bytes follow that line end: the unfinished line, kept up to date piece by
    // piece so that a show never has to search the pending pieces for it.
    std::size_t _pendingLineEndPieces = 0;
    std::size_t _pendingTailBytes = 0;
    bool _showScheduled = false;            // under _outputMutex
    bool _showEverythingRequested = false;  // under _outputMutex: a thread waits for all of it
    bool _afterCarriageReturn[2] = {};      // under _outputMutex: output, error
    bool _showing = false;                  // GUI thread only: a show is under way (no re-entry)
    bool _holdTimerStarted = false;         // GUI thread only: a show at the end of the hold is due
    bool _windowFull = false;               // GUI thread only: output is no longer put in the window
    // GUI thread only: since when a long unfinished line has been held back.
    std::optional<std::chrono::steady_clock::time_point> _holdingSince;
    std::unique_ptr<QTextDecoder> _outputDecoder;  // GUI thread only: pieces may split a character
    std::unique_ptr<QTextDecoder> _errorDecoder;   // GUI thread only
    QObject* _inputFilter = nullptr;               // owned by the text area's toolkit widget
};

void setConsoleEnabled(bool enabled);
// The console window singleton, made on first use.
GConsoleWindow* getConsoleWindow();
