#include "gthread.h"

#include "errorexception.h"
#include "crashhandlers.h"
#include "geventqueue.h"
#include "require.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include <pthread.h>
#include <sched.h>

GThread* GThread::_qtGuiThread = nullptr;
GThread* GThread::_studentThread = nullptr;

namespace {

const char* const GUI_THREAD_NAME = "Qt GUI Thread";
const char* const STUDENT_THREAD_NAME = "Student main()";
const long NEW_THREAD_POLL_MS = 10;
const long WAIT_POLL_MS = 10;
const long JOIN_POLL_MS = 50;

// The toolkit thread of the GUI thread, kept apart so that the GUI-thread test is one comparison.
std::atomic<QThread*> guiQThread{nullptr};

}  // namespace

// The registry of GThreadQt objects by toolkit thread. Every thread reads it, so it is never destroyed:
// ending the process while the program thread still polls must not find it gone.
class GThreadRegistry {
public:
    static GThreadRegistry& instance() {
        static GThreadRegistry& registry = *new GThreadRegistry();
        return registry;
    }

    void put(QThread* qthread, GThread* thread) {
        std::lock_guard<std::mutex> lock(_mutex);
        _threads[qthread] = thread;
    }

    void removeIfSame(QThread* qthread, GThread* thread) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto found = _threads.find(qthread);
        if (found != _threads.end() && found->second == thread) {
            _threads.erase(found);
        }
    }

    GThread* find(QThread* qthread) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto found = _threads.find(qthread);
        return found == _threads.end() ? nullptr : found->second;
    }

private:
    std::mutex _mutex;
    std::map<QThread*, GThread*> _threads;
};

namespace {

// The wrapper that getCurrentThread made for a thread the library did not start. The toolkit deletes the
// adopted QThread of such a thread when it ends, so the wrapper is removed and deleted first (C++ thread
// exit handlers run before the toolkit's thread-data cleanup); a later thread whose QThread happens to get
// the same address then never finds a stale entry.
struct AdoptedThreadWrapper {
    GThreadQt* wrapper = nullptr;
    ~AdoptedThreadWrapper() {
        // The GUI thread's object lives for ever; everything else made here ends with its thread.
        if (wrapper != nullptr && wrapper != GThread::getQtGuiThread()) {
            delete wrapper;
        }
    }
};

thread_local AdoptedThreadWrapper adoptedWrapper;

}  // namespace

// ---- GThread ----

GThread::GThread(std::function<void()> func) : _func(std::move(func)), _hasReturn(false) {}

GThread::GThread(std::function<int()> func) : _funcInt(std::move(func)), _hasReturn(true) {}

GThread::~GThread() = default;

void GThread::setGuiThread() {
    if (_qtGuiThread != nullptr) {
        return;
    }
    QThread* current = QThread::currentThread();
    GThread* existing = GThreadRegistry::instance().find(current);
    if (existing != nullptr && existing == adoptedWrapper.wrapper) {
        // The main thread asked for its object before it became the GUI thread: keep that one for ever.
        _qtGuiThread = existing;
    } else {
        _qtGuiThread = new GThreadQt(current);
    }
    _qtGuiThread->setName(GUI_THREAD_NAME);
    guiQThread = current;
}

void GThread::startStudentThread(std::function<int()> mainFunc) {
    if (_studentThread != nullptr) {
        return;
    }
    _studentThread = new GThreadStd(std::move(mainFunc), STUDENT_THREAD_NAME);
    _studentThread->start();
}

GThread* GThread::getCurrentThread() {
    if (adoptedWrapper.wrapper != nullptr) {
        return adoptedWrapper.wrapper;
    }
    QThread* current = QThread::currentThread();
    if (GThread* found = GThreadRegistry::instance().find(current)) {
        return found;
    }
    adoptedWrapper.wrapper = new GThreadQt(current);
    return adoptedWrapper.wrapper;
}

GThread* GThread::getQtGuiThread() {
    return _qtGuiThread;
}

GThread* GThread::getStudentThread() {
    return _studentThread;
}

bool GThread::qtGuiThreadExists() {
    return _qtGuiThread != nullptr;
}

bool GThread::studentThreadExists() {
    return _studentThread != nullptr;
}

bool GThread::iAmRunningOnTheQtGuiThread() {
    QThread* gui = guiQThread.load();
    return gui != nullptr && gui == QThread::currentThread();
}

bool GThread::iAmRunningOnTheStudentThread() {
    return _studentThread != nullptr && static_cast<GThreadStd*>(_studentThread)->runsOnCallingThread();
}

void GThread::ensureThatThisIsTheQtGuiThread(const std::string& operation) {
    if (!iAmRunningOnTheQtGuiThread()) {
        error((operation.empty() ? std::string() : operation + ": ") +
              "Qt GUI system must be initialized from the application's main thread.");
    }
}

void GThread::runInNewThread(std::function<void()> func, const std::string& threadName) {
    GThreadQt thread(std::move(func), threadName);
    thread.start();
    while (thread.isRunning()) {
        getCurrentThread()->sleep(NEW_THREAD_POLL_MS);
    }
}

GThread* GThread::runInNewThreadAsync(std::function<void()> func, const std::string& threadName) {
    GThread* thread = new GThreadQt(std::move(func), threadName);
    thread->start();
    return thread;
}

namespace {

// Both hand-off forms: at once on the GUI thread, else through the queue's form of the hand-off.
void handOff(std::function<void()> func, const std::string& operation,
             void (GEventQueue::*queueForm)(std::function<void()>)) {
    if (!GThread::qtGuiThreadExists()) {
        error(operation +
              ": Qt GUI thread has not been initialized properly. \n"
              "Make sure that the file containing your main() function #includes at least \n"
              "one .h header from the Veltram library.");
    }
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        func();
    } else {
        (GEventQueue::instance()->*queueForm)(std::move(func));
    }
}

}  // namespace

void GThread::runOnQtGuiThread(std::function<void()> func) {
    handOff(std::move(func), "GThread::runOnQtGuiThread", &GEventQueue::runOnQtGuiThreadSync);
}

void GThread::runOnQtGuiThreadAsync(std::function<void()> func) {
    handOff(std::move(func), "GThread::runOnQtGuiThreadAsync", &GEventQueue::runOnQtGuiThreadAsync);
}

bool GThread::wait(GThread* thread, long ms) {
    if (thread == nullptr) {
        return false;
    }
    GThread* self = getCurrentThread();
    if (thread == self) {
        error("GThread::wait: a thread cannot wait for itself");
    }
    // A steady clock, so that a change of the wall clock neither ends nor stretches the wait. Without a time
    // limit the poll stays at 10 ms rather than spinning.
    const auto startTime = std::chrono::steady_clock::now();
    const long interval = ms > 0 ? std::min(ms, WAIT_POLL_MS) : WAIT_POLL_MS;
    while (thread->isRunning()) {
        self->sleep(interval);
        if (ms > 0 && std::chrono::steady_clock::now() - startTime >= std::chrono::milliseconds(ms)) {
            break;
        }
    }
    return thread->isRunning();
}

// ---- QFunctionThread ----

QFunctionThread::QFunctionThread(std::function<void()> func) : _func(std::move(func)), _hasReturn(false) {}

QFunctionThread::QFunctionThread(std::function<int()> func) : _funcInt(std::move(func)), _hasReturn(true) {}

QFunctionThread::~QFunctionThread() = default;

int QFunctionThread::returnValue() const {
    return _returnValue;
}

void QFunctionThread::synchronizeWithEnd() const {
    (void)_ended.load(std::memory_order_acquire);
}

void QFunctionThread::run() {
    // An error escaping the body would end the process (or, with the crash handlers on, leave this thread
    // hanging for good and whoever waits for it with it): the guard reports it and ends only the body.
    exceptions::runThreadBodyGuarded([this]() {
        if (_hasReturn) {
            _returnValue = _funcInt();
        } else {
            _func();
        }
    });
    _ended.store(true, std::memory_order_release);
}

// ---- GThreadQt ----

GThreadQt::GThreadQt(std::function<void()> func, const std::string& threadName)
    : GThread(func), _qThread(new QFunctionThread(func)), _ownsThread(true) {
    if (!threadName.empty()) {
        setName(threadName);
    }
    registerSelf();
}

GThreadQt::GThreadQt(std::function<int()> func, const std::string& threadName)
    : GThread(func), _qThread(new QFunctionThread(func)), _ownsThread(true) {
    if (!threadName.empty()) {
        setName(threadName);
    }
    registerSelf();
}

GThreadQt::GThreadQt(QThread* qthread) : _qThread(qthread), _ownsThread(false) {
    registerSelf();
}

GThreadQt::~GThreadQt() {
    GThreadRegistry::instance().removeIfSame(_qThread, this);
    if (!_ownsThread) {
        return;
    }
    if (QThread::currentThread() != _qThread) {
        // Destroying a running QThread ends the process, and the thread's own code may still be using this
        // object (getCurrentThread returns it): wait for the thread first.
        _qThread->wait();
        synchronizeWithEnd();
        delete _qThread;
    } else if (QCoreApplication* app = QCoreApplication::instance()) {
        // Destroyed from inside its own callable: the GUI thread's loop deletes the toolkit thread once it
        // ends.
        _qThread->moveToThread(app->thread());
        QObject::connect(_qThread, &QThread::finished, _qThread, &QObject::deleteLater);
    }
}

void GThreadQt::registerSelf() {
    GThreadRegistry::instance().put(_qThread, this);
}

void GThreadQt::synchronizeWithEnd() const {
    if (_ownsThread) {
        static_cast<QFunctionThread*>(_qThread)->synchronizeWithEnd();
    }
}

int GThreadQt::getResult() const {
    if (_hasReturn && _ownsThread && _qThread->isFinished()) {
        synchronizeWithEnd();
        return static_cast<QFunctionThread*>(_qThread)->returnValue();
    }
    return _result;
}

bool GThreadQt::isRunning() const {
    if (_qThread->isRunning()) {
        return true;
    }
    synchronizeWithEnd();
    return false;
}

void GThreadQt::join() {
    if (_qThread->isRunning()) {
        _qThread->wait();
    }
    synchronizeWithEnd();
}

bool GThreadQt::join(long ms) {
    require::nonNegative(ms, "GThread::join", "ms");
    const bool finished = _qThread->wait(static_cast<unsigned long>(ms));
    if (finished) {
        synchronizeWithEnd();
    }
    return finished;
}

std::string GThreadQt::name() const {
    return _qThread->objectName().toStdString();
}

int GThreadQt::priority() const {
    if (_ownsThread && !_qThread->isRunning() && !_qThread->isFinished()) {
        return _startPriority;
    }
    return _qThread->priority();
}

void GThreadQt::setName(const std::string& name) {
    // The toolkit gives a thread it starts its object name as operating-system name (cut to fit by Linux).
    _qThread->setObjectName(QString::fromStdString(name));
}

void GThreadQt::setPriority(int priority) {
    const QThread::Priority wanted =
        (priority >= 0 && priority <= 7) ? static_cast<QThread::Priority>(priority) : QThread::NormalPriority;
    if (!_qThread->isRunning()) {
        _startPriority = wanted;
    } else if (wanted != QThread::InheritPriority) {
        _qThread->setPriority(wanted);
    }
}

void GThreadQt::sleep(double ms) {
    require::nonNegative(ms, "GThread::sleep", "delay (ms)");
    QThread::msleep(static_cast<unsigned long>(ms));
}

void GThreadQt::start() {
    _qThread->start(_startPriority);
}

void GThreadQt::stop() {
    _qThread->terminate();
}

void GThreadQt::yield() {
    QThread::yieldCurrentThread();
}

void GThreadQt::run() {
    if (_hasReturn) {
        _result = _funcInt();
    } else {
        _func();
    }
}

// ---- GThreadStd ----

GThreadStd::GThreadStd(std::function<void()> func, const std::string& threadName)
    : GThread(std::move(func)), _ownsThread(true), _name(threadName) {}

GThreadStd::GThreadStd(std::function<int()> func, const std::string& threadName)
    : GThread(std::move(func)), _ownsThread(true), _name(threadName) {}

GThreadStd::GThreadStd(std::thread* stdThread) : _stdThread(stdThread), _ownsThread(false) {}

GThreadStd::~GThreadStd() {
    if (!_ownsThread || _stdThread == nullptr) {
        return;
    }
    // A joinable std::thread that is destroyed ends the process.
    if (_stdThread->joinable()) {
        if (runsOnCallingThread()) {
            _stdThread->detach();
        } else {
            _stdThread->join();
        }
    }
    delete _stdThread;
}

bool GThreadStd::runsOnCallingThread() const {
    return _stdThread != nullptr && _stdThread->get_id() == std::this_thread::get_id();
}

int GThreadStd::getResult() const {
    return _result;
}

bool GThreadStd::isRunning() const {
    return _stdThread != nullptr && _running;
}

void GThreadStd::join() {
    // Joins whenever the thread was started, not only while the running flag is set: between start and the
    // first step of run the flag is still clear, and the body must not be missed.
    if (_stdThread != nullptr && _stdThread->joinable() && !runsOnCallingThread()) {
        _stdThread->join();
    }
}

bool GThreadStd::join(long ms) {
    require::nonNegative(ms, "GThread::join", "ms");
    if (ms > 0) {
        long total = 0;
        while (isRunning() && total < ms) {
            const long step = std::min(ms, JOIN_POLL_MS);
            sleep(step);
            total += step;
        }
    }
    return !isRunning();
}

std::string GThreadStd::name() const {
    return _name;
}

int GThreadStd::priority() const {
    return QThread::NormalPriority;
}

void GThreadStd::setName(const std::string& name) {
    _name = name;
}

void GThreadStd::setPriority(int) {}

void GThreadStd::sleep(double ms) {
    require::nonNegative(ms, "GThread::sleep", "delay (ms)");
    const long whole = static_cast<long>(ms);
    if (whole > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(whole));
    }
}

void GThreadStd::start() {
    if (_stdThread != nullptr) {
        return;
    }
    std::lock_guard<std::mutex> publishing(_startLock);
    _stdThread = new std::thread([this]() { run(); });
}

void GThreadStd::stop() {}

void GThreadStd::yield() {
    sched_yield();
}

void GThreadStd::run() {
    { std::lock_guard<std::mutex> published(_startLock); }
    if (!_name.empty()) {
        native_set_thread_name(_name.c_str());
    }
    _running = true;
    // As for a toolkit thread: an escaping error is reported and ends the body, so the flag clears and a
    // waiter sees the thread ended.
    exceptions::runThreadBodyGuarded([this]() {
        if (_hasReturn) {
            _result = _funcInt();
        } else {
            _func();
        }
    });
    _running = false;
}

// ---- free functions ----

void native_set_thread_name(const char* name) {
    // Linux refuses names over 15 bytes; cut to fit, never inside a UTF-8 sequence.
    const size_t LIMIT = 15;
    char buffer[LIMIT + 1];
    size_t length = std::strlen(name);
    if (length > LIMIT) {
        length = LIMIT;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
            length--;
        }
    }
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    pthread_setname_np(pthread_self(), buffer);
}

void native_thread_exit() {
    pthread_exit(nullptr);
}
