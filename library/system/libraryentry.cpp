#include "libraryentry.h"

#define VELTRAM_INTERNAL_INCLUDE 1
#include "console.h"
#include "exitlibrary.h"
#include "gthread.h"
#include "qtgui.h"

#include <QStandardPaths>

#include <unistd.h>

// The console's images are compiled in from resources/veltram.qrc. In a static library nothing refers to
// the generated registration code, so it must be called by name, and only when the build compiled the file
// in (the build defines VELTRAM_HAS_RESOURCES then).
static void registerCompiledResources() {
#ifdef VELTRAM_HAS_RESOURCES
    Q_INIT_RESOURCE(veltram);
#endif
}

namespace {

bool libraryInitialized = false;

}  // namespace

std::string installed_location() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/dx417";
}

namespace veltramlib {

std::optional<std::string> bundleParentDirectory(const std::string& programPath) {
    const std::string::size_type match = programPath.find(".app/Contents/");
    if (match == std::string::npos || match < 1) {
        return std::nullopt;
    }
    for (std::string::size_type i = match; i >= 1; i--) {
        if (programPath[i] == '/') {
            return programPath.substr(0, i);
        }
    }
    return std::nullopt;
}

void initializeLibrary(int argc, char** argv) {
    if (libraryInitialized) {
        return;
    }
    libraryInitialized = true;
    GThread::setGuiThread();
    // Listeners run here: a runaway recursion in one must still find a stack to report on.
    exceptions::installAlternateSignalStack();
    if (argc >= 1 && argv != nullptr && argv[0] != nullptr) {
        exceptions::setProgramName(argv[0]);
        if (std::optional<std::string> folder = bundleParentDirectory(argv[0])) {
            // A failed change is ignored: the program runs where it was started.
            if (chdir(folder->c_str()) != 0) {
            }
        }
    }
    QtGui* gui = QtGui::instance();
    if (argc >= 1) {
        gui->setArgs(argc, argv);
    } else {
        // The toolkit needs at least a program name; the count it is given must outlive the application.
        static int noArgCount = 1;
        static char emptyName[] = "";
        static char* noArgs[] = {emptyName, nullptr};
        gui->setArgs(noArgCount, noArgs);
    }
    gui->initializeQt();
    registerCompiledResources();
    initializeQtGraphicalConsole();
}

void shutdownLibrary() {
    shutdownConsole();
}

}  // namespace veltramlib
