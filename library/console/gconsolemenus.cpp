// The console window's menus and toolbar, and the operations behind them that are not editing or input:
// saving the text, the print placeholder, comparing the output with an expected-output file, the font and
// colour dialogs and the about box. Every item calls a virtual operation of the console, so an override
// takes effect from the menus too.

#include "gconsolewindow.h"

#include "gcolorchooser.h"
#include "gdiffgui.h"
#include "gfilechooser.h"
#include "gfontchooser.h"
#include "goptionpane.h"
#include "gtextarea.h"
#include "gthread.h"
#include "fileutils.h"
#include "osinfo.h"
#include "regularfiles.h"
#include "settingsfile.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QWidget>
#include <QPixmap>
#include <QString>

namespace {

QPixmap icon(const char* name) {
    return QPixmap(QString(name));
}

}  // namespace

// On the GUI thread, inside the constructor: the items' actions run later, when the text area exists.
void GConsoleWindow::_initMenuBar() {
    addToolbar("");

    addMenu("&File");
    addMenuItem("File", "&Save", icon(":/save"), [this]() { save(); })->setShortcut(QKeySequence::Save);
    addMenuItem("File", "Save &As...", icon(":/save_as"), [this]() {
        saveAs("");
    })->setShortcut(QKeySequence::SaveAs);
    addMenuSeparator("File");
    addMenuItem("File", "&Print", icon(":/print"), [this]() {
        showPrintDialog();
    })->setShortcut(QKeySequence::Print);
    setMenuItemEnabled("File", "Print", false);
    addMenuSeparator("File");
    addMenuItem("File", "&Load Input Script...", icon(":/load_input_script"),
                [this]() { showInputScriptDialog(); });
    addToolbarItem("Load Input Script...", icon(":/load_input_script"),
                   [this]() { showInputScriptDialog(); });
    addMenuItem("File", "&Compare Output...", icon(":/compare_output"),
                [this]() { showCompareOutputDialog(); });
    addToolbarItem("Compare Output...", icon(":/compare_output"), [this]() { showCompareOutputDialog(); });
    addMenuItem("File", "&Quit", icon(":/quit"), [this]() { close(); })->setShortcut(QKeySequence::Quit);
    addToolbarSeparator();

    addMenu("&Edit");
    addMenuItem("Edit", "Cu&t", icon(":/cut"), [this]() { clipboardCut(); })->setShortcut(QKeySequence::Cut);
    addMenuItem("Edit", "&Copy", icon(":/copy"), [this]() {
        clipboardCopy();
    })->setShortcut(QKeySequence::Copy);
    addToolbarItem("Copy", icon(":/copy"), [this]() { clipboardCopy(); });
    addMenuItem("Edit", "&Paste", icon(":/paste"), [this]() {
        clipboardPaste();
    })->setShortcut(QKeySequence::Paste);
    addToolbarItem("Paste", icon(":/paste"), [this]() { clipboardPaste(); });
    addMenuItem("Edit", "Select &All", icon(":/select_all"), [this]() {
        selectAll();
    })->setShortcut(QKeySequence::SelectAll);
    addMenuItem("Edit", "C&lear Console", icon(":/clear_console"), [this]() {
        clearConsole();
    })->setShortcut(QKeySequence("Ctrl+L", QKeySequence::NativeText));
    addToolbarItem("Clear Console", icon(":/clear_console"), [this]() { clearConsole(); });
    addToolbarSeparator();

    addMenu("&Options");
    addMenuItem("Options", "&Font...", icon(":/font"), [this]() { showFontDialog(); });
    addToolbarItem("Font...", icon(":/font"), [this]() { showFontDialog(); });
    addMenuItem("Options", "&Background Color...", icon(":/background_color"),
                [this]() { showColorDialog(true); });
    addToolbarItem("Background Color...", icon(":/background_color"), [this]() { showColorDialog(true); });
    addMenuItem("Options", "&Text Color...", icon(":/text_color"), [this]() { showColorDialog(false); });
    addToolbarItem("Text Color...", icon(":/text_color"), [this]() { showColorDialog(false); });
    addToolbarSeparator();

    addMenu("&Help");
    addMenuItem("Help", "&About...", icon(":/about"), [this]() {
        showAboutDialog();
    })->setShortcut(QKeySequence::HelpContents);
    addToolbarItem("About...", icon(":/about"), [this]() { showAboutDialog(); });

    // The menu bar and the toolbar give the window a minimum size. Laid out now, before the window system
    // knows the window, it is in place when the window is shown; laid out at the showing, it would be
    // handed to the window system then, which some platforms (the offscreen one) answer with a warning.
    getWidget()->layout()->activate();
}

// ---- saving ----

void GConsoleWindow::saveAs(const std::string& filename) {
    std::string name = filename;
    if (name.empty()) {
        name = GFileChooser::showSaveDialog(this, "", getHead(_saveFileName), "");
        if (name.empty()) {
            return;
        }
    }
    // Later Saves go to this file without asking, whether or not this write succeeds.
    _saveFileName = name;
    // A program that saves right after printing means all of it, not the part the window has caught up
    // with.
    waitUntilOutputIsShown();
    std::string problem;
    if (!consolefiles::replaceFileText(name, _textArea->getText(), problem)) {
        GOptionPane::showMessageDialog(
            this, "The console's text could not be saved to \"" + name + "\": " + problem, "Save",
            GOptionPane::MESSAGE_ERROR);
    }
}

void GConsoleWindow::showPrintDialog() {
    // There is no printing: the item stays disabled.
}

// ---- comparing the output ----

void GConsoleWindow::showCompareOutputDialog() {
    const std::string name = GFileChooser::showOpenDialog(this, "Select an expected output file", "", "");
    if (!name.empty() && fileExists(name)) {
        // Reading and comparing a file of megabytes takes a good part of a second: on a thread of its own,
        // while the window goes on answering; the comparison window opens when it is done.
        GThread::runInNewThreadAsync([this, name]() { compareOutput(name); }, "Compare Output");
    }
}

void GConsoleWindow::compareOutput(const std::string& filename) {
    std::string expected;
    if (!filename.empty() && fileExists(filename)) {
        std::string problem;
        // A pipe or a device under the name would never end, and this may run on the comparing thread
        // once the program has ended: a file that cannot be read is reported, never raised.
        if (!veltramlib::files::readRegularFile(filename, veltramlib::files::ReadRules(), expected,
                                                problem)) {
            GOptionPane::showMessageDialog(
                this, "The expected output \"" + filename + "\" cannot be read: " + problem, "Compare Output",
                GOptionPane::MESSAGE_ERROR);
            return;
        }
    } else {
        expected = "File not found: " + filename;
    }
    GDiffGui::showDialog("Expected Output", expected, "Your Output", getAllOutput(), 0, false);
}

// ---- appearance ----

void GConsoleWindow::showFontDialog() {
    const std::string font = GFontChooser::showDialog(this, "", _textArea->getFont());
    if (font.empty()) {
        return;
    }
    // The text area's font only (the window's own drawing font stays as it was), through the console's
    // own setter, which keeps the line being typed in view.
    GConsoleWindow::setFont(font);
    saveConfiguration(true);
}

void GConsoleWindow::showColorDialog(bool background) {
    const std::string initial = background ? _textArea->getBackground() : _textArea->getForeground();
    const std::string color = GColorChooser::showDialog(this, "", initial);
    if (color.empty()) {
        return;
    }
    if (background) {
        setBackground(color);
    } else {
        setOutputColor(color);
    }
    saveConfiguration(true);
}

void GConsoleWindow::showAboutDialog() {
    // Made once per process; every text from outside the library in it is escaped as HTML.
    static const std::string ABOUT_MESSAGE = version::getLibraryInfoPanelMessage();
    GOptionPane::showMessageDialog(this, ABOUT_MESSAGE, "About Veltram Library", GOptionPane::MESSAGE_ABOUT);
}
