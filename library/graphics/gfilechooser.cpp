/*
 * Asks the user for a file path, either in a modal Qt dialog or on the terminal, and returns it as
 * text. The open and save overloads differ only in how the parent is given; they all end in
 * showFileDialog, which picks the terminal or the GUI thread. For the GUI it first rewrites the
 * filter list, then has runFileDialog build and run the dialog there. The platform function at the
 * end reaches the same overloads from a plain mode string.
 */
#include "gfilechooser.h"

#include "filesystemlayer.h"
#include "gdialogs_internal.h"
#include "gthread.h"
#include "stringlib.h"
#include "terminaldialogs_internal.h"

#include <QFileDialog>
#include <QStringList>

namespace {

// On the GUI thread: the toolkit's file dialog, run modally; the first path chosen, or "".
std::string runFileDialog(QWidget* parent, const std::string& title, const std::string& currentDir,
                          const std::string& filter, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(parent, QString::fromStdString(title), QString::fromStdString(currentDir),
                                   QString::fromStdString(filter));
    dialogs_internal::prepare(dialog, title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // Opening needs a file that is already there, while saving must also accept a name that does
    // not exist yet.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // selectedFiles can name a path even in a dialog that was cancelled, so a selection counts
    // only together with accepted.
    return dialogs_internal::runModal(dialog, std::string(), [](QFileDialog& shown, bool accepted) {
        const QStringList chosen = shown.selectedFiles();
        return accepted && !chosen.isEmpty() ? chosen.first().toStdString() : std::string();
    });
}

std::string showFileDialog(QWidget* parent, const std::string& title, const std::string& currentDir,
                           const std::string& fileFilter, QFileDialog::AcceptMode mode) {
    // Tested before anything touches the GUI thread. The terminal question takes no filter, so
    // fileFilter has no effect on this path.
    if (terminal_dialogs::askOnTheTerminal()) {
        return terminal_dialogs::file(title, currentDir, mode == QFileDialog::AcceptSave);
    }
    const std::string filter = GFileChooser::normalizeFileFilter(fileFilter);
    std::string result;
    // The lambda borrows these locals by reference and result is returned right after, so the call
    // must not come back before the lambda has run.
    GThread::runOnQtGuiThread([&]() { result = runFileDialog(parent, title, currentDir, filter, mode); });
    return result;
}

}  // namespace

std::string GFileChooser::showOpenDialog(const std::string& title, const std::string& currentDir,
                                         const std::string& fileFilter) {
    // The cast chooses the QWidget overload; a bare nullptr would fit the GWindow pointer equally
    // well and not compile.
    return showOpenDialog(static_cast<QWidget*>(nullptr), title, currentDir, fileFilter);
}

std::string GFileChooser::showOpenDialog(QWidget* parent, const std::string& title,
                                         const std::string& currentDir, const std::string& fileFilter) {
    return showFileDialog(parent, title, currentDir, fileFilter, QFileDialog::AcceptOpen);
}

std::string GFileChooser::showOpenDialog(GWindow* parent, const std::string& title,
                                         const std::string& currentDir, const std::string& fileFilter) {
    return showOpenDialog(dialogs_internal::toolkitParent(parent), title, currentDir, fileFilter);
}

std::string GFileChooser::showSaveDialog(const std::string& title, const std::string& currentDir,
                                         const std::string& fileFilter) {
    return showSaveDialog(static_cast<QWidget*>(nullptr), title, currentDir, fileFilter);
}

std::string GFileChooser::showSaveDialog(QWidget* parent, const std::string& title,
                                         const std::string& currentDir, const std::string& fileFilter) {
    return showFileDialog(parent, title, currentDir, fileFilter, QFileDialog::AcceptSave);
}

std::string GFileChooser::showSaveDialog(GWindow* parent, const std::string& title,
                                         const std::string& currentDir, const std::string& fileFilter) {
    return showSaveDialog(dialogs_internal::toolkitParent(parent), title, currentDir, fileFilter);
}

// For example, "Images (*.png *.jpg), Text (*.txt)" is split into two parts, the second loses its
// leading blank, and the result is "Images (*.png *.jpg);;Text (*.txt)".
std::string GFileChooser::normalizeFileFilter(const std::string& fileFilter) {
    Vector<std::string> filters = stringSplit(fileFilter, ",");
    for (std::string& filter : filters) {
        filter = trim(filter);
    }
    return stringJoin(filters, ";;");
}

std::string platform::file_openFileDialog(const std::string& title, const std::string& mode,
                                          const std::string& path) {
    // A program with a main of its own has no GUI thread to show a dialog on: there is no dialog, which
    // answers as a cancelled one does.
    if (!GThread::qtGuiThreadExists()) {
        return "";
    }
    // Only the exact text "save" gives a save dialog; every other mode, the empty one included,
    // opens. The filter stays at its default.
    return mode == "save" ? GFileChooser::showSaveDialog(title, path)
                          : GFileChooser::showOpenDialog(title, path);
}
