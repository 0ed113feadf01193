// A program on the library's own entry that shows the dialog named by VELTRAM_DIALOG (with its starting
// folder in VELTRAM_DIALOG_FOLDER), prints the answer, and then reads one more line, so that a test sees
// what the dialog took from the input and what it left to the program.
#include "fileutils.h"
#include "gcolorchooser.h"
#include "gfilechooser.h"
#include "gfontchooser.h"
#include "goptionpane.h"
#include "gthread.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace {

// An unset variable and an empty one give the same result, so a missing VELTRAM_DIALOG ends up as
// an unknown dialog.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

}  // namespace

int studentMain() {
    const std::string folder = environment("VELTRAM_DIALOG_FOLDER");
    // The table holds closures, so building it shows nothing and only the chosen dialog runs. Some
    // closures refer to folder, which is declared first and so outlives them.
    const std::map<std::string, std::function<std::string()>> dialogs = {
        {"confirm", [] { return std::to_string(GOptionPane::showConfirmDialog("Sure?")); }},
        {"confirm-cancel",
         [] {
             return std::to_string(
                 GOptionPane::showConfirmDialog("Leave?", "Leaving", GOptionPane::CONFIRM_YES_NO_CANCEL));
         }},
        {"confirm-ok",
         [] {
             return std::to_string(
                 GOptionPane::showConfirmDialog("Go on?", "", GOptionPane::CONFIRM_OK_CANCEL));
         }},
        {"confirm-on-gui",
         [] {
             int answer = 0;
             // The closure writes into a local variable that is read on the next line, so the call
             // has to return only after the dialog has been answered.
             GThread::runOnQtGuiThread([&answer] { answer = GOptionPane::showConfirmDialog("Sure?"); });
             return std::to_string(answer);
         }},
        {"input", [] { return GOptionPane::showInputDialog("Your name?", "", "Ada"); }},
        {"message",
         [] {
             // This dialog gives nothing back, so a fixed text stands in for the answer and the
             // output keeps its form.
             GOptionPane::showMessageDialog("All saved.", "Result", GOptionPane::MESSAGE_INFORMATION);
             return std::string("(none)");
         }},
        {"about",
         [] {
             GOptionPane::showMessageDialog("Veltram 2020.1", "", GOptionPane::MESSAGE_ABOUT);
             return std::string("(none)");
         }},
        {"option",
         [] {
             return GOptionPane::showOptionDialog("Keep the changes?", {"Save", "Save As", "Cancel"});
         }},
        {"option-none", [] { return GOptionPane::showOptionDialog("Nothing to choose.", {}); }},
        {"open", [&folder] { return GFileChooser::showOpenDialog("Pick a file", folder); }},
        {"save", [&folder] { return GFileChooser::showSaveDialog("", folder); }},
        {"openstream",
         [&folder] {
             std::ifstream stream;
             std::string answer = openFileDialog(stream, "", folder);
             std::string first;
             // After a cancelled dialog the stream is not open and the bare answer is returned.
             // Otherwise the first line proves that the stream reads the chosen file.
             if (stream.is_open() && std::getline(stream, first)) {
                 answer += " holding " + first;
             }
             return answer;
         }},
        {"colour", [] { return GColorChooser::showDialog("Background", "#ff0000"); }},
        {"font", [] { return GFontChooser::showDialog("", "Serif-12"); }},
    };
    const auto dialog = dialogs.find(environment("VELTRAM_DIALOG"));
    if (dialog == dialogs.end()) {
        std::cout << "no such dialog" << std::endl;
        return 0;
    }
    const std::string answer = dialog->second();
    std::cout << "answer: " << answer << std::endl;
    std::string next;
    // Fails only when no characters are left, so an empty line prints as nothing after "then: ",
    // while the end of the input is named. A last line without a line feed still counts as read.
    const bool read = static_cast<bool>(std::getline(std::cin, next));
    std::cout << "then: " << (read ? next : "(end of input)") << std::endl;
    return 0;
}
