#pragma once
// Text access to the system clipboard, and the key tests that tell whether a key press means copy, cut or
// paste. A class of static operations only.

#include <string>

class QKeyEvent;

class GClipboard {
public:
    // Replaces the clipboard's content with the text (UTF-8). Runs on the GUI thread while the caller waits.
    static void set(const std::string& text);
    // The clipboard's text as UTF-8, empty when it holds no text. Runs on the GUI thread while the caller
    // waits.
    static std::string get();

    // The key tests look only at the key code and the modifiers, on the calling thread. Control or Meta
    // stands for the shortcut key: the toolkit maps the Mac's Command key to Control, so Control+C on Linux
    // and Windows is Command+C on a Mac.
    static bool isCopy(QKeyEvent* event);   // Control/Meta + C or Insert
    static bool isCut(QKeyEvent* event);    // Control/Meta + X, or Shift + Delete
    static bool isPaste(QKeyEvent* event);  // Control/Meta + V, or Shift + Insert

private:
    GClipboard() = default;  // static operations only
};
