#pragma once
// The library's threads: the GUI thread that owns the toolkit, the program thread that runs the program's
// main function, short-lived helper threads, and the hand-off of closures to the GUI thread.
//
// Two kinds: GThreadQt runs (or wraps) a toolkit thread, GThreadStd runs a standard thread. The static
// operations of GThread record which thread is which and find the object for the calling thread.
//
// The body of every thread the library starts runs under the crash layer's guard: an error (or, with the
// crash handlers on, a fault) that escapes it is reported on standard error and ends only that body, so the
// thread finishes normally and whoever waits for it goes on.

#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

class GThread {
public:
    // Declared in the order of their table slots, the destructor after yield and run last.
    virtual int getResult() const = 0;
    virtual bool isRunning() const = 0;
    virtual void join() = 0;
    // Waits at most ms milliseconds; true when the thread has finished (or never started).
    virtual bool join(long ms) = 0;
    virtual std::string name() const = 0;
    virtual int priority() const = 0;
    virtual void setName(const std::string& name) = 0;
    virtual void setPriority(int priority) = 0;
    // Sleeps the calling thread, whichever object it is called on; the fraction of a millisecond is cut off.
    virtual void sleep(double ms) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Yields the calling thread, whichever object it is called on.
    virtual void yield() = 0;
    virtual ~GThread();

    // The GUI thread: the calling thread becomes it ("Qt GUI Thread"); later calls change nothing.
    static void setGuiThread();
    // Starts the program thread "Student main()" once; later calls change nothing.
    static void startStudentThread(std::function<int()> mainFunc);

    // The object of the calling thread; a thread the library did not start gets a wrapper on first use.
    static GThread* getCurrentThread();
    static GThread* getQtGuiThread();
    static GThread* getStudentThread();
    static bool qtGuiThreadExists();
    static bool studentThreadExists();
    static bool iAmRunningOnTheQtGuiThread();
    static bool iAmRunningOnTheStudentThread();
    // Raises "<operation>: Qt GUI system must be initialized from the application's main thread." off the GUI
    // thread (without the prefix when the name is empty).
    static void ensureThatThisIsTheQtGuiThread(const std::string& operation = "");

    // Runs the closure on a new toolkit thread; the caller polls every 10 ms until it has ended.
    static void runInNewThread(std::function<void()> func, const std::string& threadName = "");
    // Starts the closure on a new toolkit thread and returns at once; the caller owns the object.
    static GThread* runInNewThreadAsync(std::function<void()> func, const std::string& threadName = "");

    // Runs the closure on the GUI thread and returns when it has run: at once on the GUI thread, else through
    // the hand-off queue while the caller waits. An error the closure raises is raised again here.
    static void runOnQtGuiThread(std::function<void()> func);
    // The same without waiting; on the GUI thread the closure still runs at once.
    static void runOnQtGuiThreadAsync(std::function<void()> func);
    // As runOnQtGuiThread, giving back the closure's result (which need not be default-constructible).
    template <typename Func>
    static auto callOnQtGuiThread(Func&& func) -> decltype(func());

    // Polls until the thread has ended or, when ms > 0, ms milliseconds have passed; true when time ran out.
    static bool wait(GThread* thread, long ms);

protected:
    GThread() = default;
    GThread(std::function<void()> func);
    GThread(std::function<int()> func);

    virtual void run() = 0;

    std::function<void()> _func;
    std::function<int()> _funcInt;
    bool _hasReturn = false;
    std::atomic<int> _result{0};

    static GThread* _qtGuiThread;
    static GThread* _studentThread;
};

// The toolkit thread that a GThreadQt creates: runs its own copy of the callable.
class QFunctionThread : public QThread {
public:
    explicit QFunctionThread(std::function<void()> func);
    explicit QFunctionThread(std::function<int()> func);
    ~QFunctionThread() override;

    int returnValue() const;
    // Orders everything the callable did before whatever the caller does next; for callers that have seen
    // the thread finished through the toolkit, whose own locks thread checkers cannot see.
    void synchronizeWithEnd() const;

protected:
    void run() override;

private:
    std::function<void()> _func;
    std::function<int()> _funcInt;
    bool _hasReturn = false;
    std::atomic<int> _returnValue{0};
    std::atomic<bool> _ended{false};
};

class GThreadQt : public GThread {
public:
    GThreadQt(std::function<void()> func, const std::string& threadName = "");
    GThreadQt(std::function<int()> func, const std::string& threadName = "");
    // Wraps an existing toolkit thread; the wrapper never destroys it.
    explicit GThreadQt(QThread* qthread);
    // Destroys a thread it created, waiting for it to end first (unless called on that thread itself).
    ~GThreadQt() override;

    int getResult() const override;
    bool isRunning() const override;
    void join() override;
    bool join(long ms) override;
    std::string name() const override;
    // The toolkit's priority; before start, the priority start will use.
    int priority() const override;
    void setName(const std::string& name) override;
    // 0..7 in the toolkit's numbering, anything else becomes 3. Before start it is kept and applied by
    // start; the toolkit refuses to set the inherit priority (7) on a running thread, so that is skipped.
    void setPriority(int priority) override;
    void sleep(double ms) override;
    void start() override;
    // Kills the thread where it stands (locks and heap may be left broken); nothing in the library calls it.
    void stop() override;
    void yield() override;

protected:
    void run() override;

private:
    void registerSelf();
    void synchronizeWithEnd() const;

    QThread* _qThread = nullptr;
    bool _ownsThread = false;
    QThread::Priority _startPriority = QThread::InheritPriority;
};

class GThreadStd : public GThread {
public:
    GThreadStd(std::function<void()> func, const std::string& threadName = "");
    GThreadStd(std::function<int()> func, const std::string& threadName = "");
    // Wraps an existing standard thread; the wrapper never destroys it.
    explicit GThreadStd(std::thread* stdThread);
    // Joins the thread it started (or lets it go when called on that thread itself).
    ~GThreadStd() override;

    int getResult() const override;
    // True from the moment run starts on the new thread until the callable returns or its error has been
    // reported.
    bool isRunning() const override;
    void join() override;
    bool join(long ms) override;
    std::string name() const override;
    int priority() const override;
    void setName(const std::string& name) override;
    void setPriority(int priority) override;
    void sleep(double ms) override;
    // Starts the standard thread once; a second start while it exists does nothing.
    void start() override;
    void stop() override;
    void yield() override;

protected:
    void run() override;

private:
    friend class GThread;
    bool runsOnCallingThread() const;

    std::thread* _stdThread = nullptr;
    // Held by start until _stdThread is stored, and taken by run before the body, so the body never sees
    // its own thread as not yet started.
    std::mutex _startLock;
    bool _ownsThread = false;
    std::string _name;
    std::atomic<bool> _running{false};
};

template <typename Func>
auto GThread::callOnQtGuiThread(Func&& func) -> decltype(func()) {
    using Result = decltype(func());
    if constexpr (std::is_void_v<Result>) {
        runOnQtGuiThread([&func]() { func(); });
    } else {
        if (iAmRunningOnTheQtGuiThread()) {
            return func();  // as the hand-off would run it, without the detour through a stored result
        }
        // Filled on the GUI thread while this one waits; empty only if the closure raised, which the hand-off
        // raises again here before the result is read.
        std::optional<Result> result;
        runOnQtGuiThread([&func, &result]() { result.emplace(func()); });
        return std::move(*result);
    }
}

// Gives the calling thread its operating-system name, cut to the 15 bytes Linux allows.
void native_set_thread_name(const char* name);
// Ends the calling thread without returning.
[[noreturn]] void native_thread_exit();
