#pragma once
// The process-wide bridge to the toolkit: keeps the program's arguments, creates the application object on
// the GUI thread, starts the program thread and runs the event loop, ends the process, and runs the closures
// that other threads hand to the GUI thread.

#include <QApplication>
#include <QObject>

#include <atomic>
#include <functional>
#include <string>

// The library's application class; passes every event on unchanged.
class QVTLApplication : public QApplication {
    Q_OBJECT

public:
    QVTLApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

class QtGui : public QObject {
    Q_OBJECT

public:
    // The singleton, made on first call (during start-up, on the GUI thread) and never destroyed.
    static QtGui* instance();

    // Ends the process with the code; 106 (a window closed) first prints a notice and becomes 0. Never
    // returns; without the application object it is the exit replacement (exitlibrary.h), which raises its
    // error while exit is disabled.
    void exitGraphics(int exitCode = 0);
    // With the application object: ends the process with the status, without exitGraphics's notice. Called
    // off the GUI thread, the calling thread first lets the console show what the program printed (its last
    // step, libraryentry.h), then waits while the GUI thread ends the process; the GUI thread waits for a
    // program thread that has ended to be gone. So no toolkit code runs on another thread while the
    // process's statics are destroyed. Returns at once without the application object.
    void endProcess(int status);
    int getArgc() const;
    char** getArgv() const;
    QVTLApplication* getApplication();
    // The toolkit's application display name, or "" before the application object exists.
    std::string getApplicationDisplayName() const;
    // Creates the application object once, on the GUI thread (callable from any thread); numeric formatting
    // stays in the C locale afterwards.
    void initializeQt();
    // The application object keeps a reference to the stored count, so it lives as long as the process.
    void setArgs(int argc, char** argv);
    // On the GUI thread: starts the program thread running mainFunc (unless one exists), then runs the event
    // loop; with exitAfter the process ends with the loop's result.
    void startBackgroundEventLoop(std::function<int()> mainFunc, bool exitAfter = true);
    // On the GUI thread: runs the event loop; with exitAfter the process ends with its result.
    void startEventLoop(bool exitAfter = true);

public slots:
    // Serves the closures of the hand-off queue, on the GUI thread (GEventQueue says for how long).
    void processEventFromQueue();

private:
    QtGui();

    int _argc = 0;
    char** _argv = nullptr;

    static QtGui* _instance;
    static std::atomic<QVTLApplication*> _app;
};
