#include "displaysetup.h"

#include "fileutils.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <ftw.h>
#include <unistd.h>

namespace {

const char* const NO_DISPLAY_NOTICE = "(no display found: running without windows)";

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// ---- the private runtime folder ----

char privateRuntimeFolder[4096] = "";

void removePrivateRuntimeFolder() {
    if (privateRuntimeFolder[0] == '\0') {
        return;
    }
    // Depth first and without following links: only what lies inside the folder goes.
    nftw(
        privateRuntimeFolder,
        [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
    privateRuntimeFolder[0] = '\0';
}

void makePrivateRuntimeFolder() {
    std::string folderTemplate = getTempDirectory();
    if (folderTemplate.empty() || folderTemplate.back() != '/') {
        folderTemplate += '/';
    }
    folderTemplate += "veltram-runtime-XXXXXX";
    if (folderTemplate.size() >= sizeof(privateRuntimeFolder)) {
        return;
    }
    std::strcpy(privateRuntimeFolder, folderTemplate.c_str());
    // mkdtemp makes a new folder that only this user may enter, as the toolkit demands.
    if (mkdtemp(privateRuntimeFolder) == nullptr) {
        privateRuntimeFolder[0] = '\0';
        return;  // the toolkit then warns about the missing folder, as it would have anyway
    }
    setenv("XDG_RUNTIME_DIR", privateRuntimeFolder, 1);
    std::atexit(removePrivateRuntimeFolder);
}

// ---- the toolkit's messages while the application object is created ----

struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    int line;
    std::string function;
    QString text;
};

std::mutex heldMessagesMutex;
std::vector<HeldMessage>* heldMessages = nullptr;  // null: no longer held
QtMessageHandler handlerBefore = nullptr;

std::string describeDisplay() {
    std::string text;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (isSet(name)) {
            text += std::string(text.empty() ? "" : ", ") + name + "=" + std::getenv(name);
        }
    }
    return text.empty() ? "no display set" : text;
}

void holdOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock<std::mutex> lock(heldMessagesMutex);
    if (heldMessages == nullptr) {  // a message that came in while the holding ended
        lock.unlock();
        handlerBefore(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        heldMessages->push_back({type, context.category ? context.category : "",
                                 context.file ? context.file : "", context.line,
                                 context.function ? context.function : "", text});
        return;
    }
    // The first message tells the cause ("could not connect to display :1"); the fatal one only that no
    // platform could start.
    const QString cause = (heldMessages->empty() ? text : heldMessages->front().text).trimmed();
    const std::string line =
        "Cannot start the toolkit (" + describeDisplay() + "): " + cause.section('\n', 0, 0).toStdString() +
        ". Set DISPLAY to a display that is running, or unset DISPLAY and WAYLAND_DISPLAY "
        "to run without windows.\n";
    std::fflush(stdout);
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // nothing more can be said
    }
    removePrivateRuntimeFolder();
    // Not exit: the toolkit is half started, and the statics that exit would destroy may not stand it.
    _exit(1);
}

// ---- the toolkit's messages afterwards ----

// What a window or dialog asks of the window system that the offscreen platform answers only with a warning,
// each time it is asked (a main window asks for its size hints whenever its layout changes).
const char* const IGNORED_WINDOW_REQUESTS[] = {
    "This plugin does not support propagateSizeHints()",
    "This plugin does not support raise()",
    "This plugin does not support lower()",
    "This plugin does not support setting window opacity",
    "This plugin does not support setting window masks",
    "This plugin does not support grabbing the keyboard",
    "This plugin does not support grabbing the mouse",
    "This plugin does not support setParent!",
};

bool isAnIgnoredWindowRequest(QtMsgType type, const QString& text) {
    return type == QtWarningMsg &&
           std::any_of(std::begin(IGNORED_WINDOW_REQUESTS), std::end(IGNORED_WINDOW_REQUESTS),
                       [&text](const char* request) { return text == QLatin1String(request); });
}

void passOnAllButIgnoredWindowRequests(QtMsgType type, const QMessageLogContext& context,
                                       const QString& text) {
    if (!isAnIgnoredWindowRequest(type, text)) {
        handlerBefore(type, context, text);
    }
}

}  // namespace

namespace veltramlib {

namespace {
bool withoutDisplay = false;  // settled once, before the toolkit starts
}  // namespace

void prepareDisplayEnvironment() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        withoutDisplay = true;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fprintf(stderr, "%s\n", NO_DISPLAY_NOTICE);
        std::fflush(stderr);
    }
    if (!isSet("XDG_RUNTIME_DIR")) {
        makePrivateRuntimeFolder();
    }
}

bool runsWithoutDisplay() {
    return withoutDisplay;
}

bool runsOffscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void createToolkitApplication(const std::function<void()>& createApplication) {
    std::vector<HeldMessage> held;
    {
        std::lock_guard<std::mutex> lock(heldMessagesMutex);
        heldMessages = &held;
        handlerBefore = qInstallMessageHandler(holdOrGiveUp);
    }
    createApplication();
    const QtMessageHandler handlerAfter = withoutDisplay ? passOnAllButIgnoredWindowRequests : handlerBefore;
    {
        std::lock_guard<std::mutex> lock(heldMessagesMutex);
        qInstallMessageHandler(handlerAfter);
        heldMessages = nullptr;
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        handlerAfter(message.type, context, message.text);
    }
}

}  // namespace veltramlib
