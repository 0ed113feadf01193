#pragma once
// The toolkit's dialogs for choosing a file to open or to save, as static operations. Each blocks its
// caller until the user closes the dialog and answers the chosen path, or "" when the user cancels. The
// dialogs are the toolkit's own, never the desktop's, so they behave the same everywhere; closing one never
// ends the program. Texts are UTF-8. Where the library runs without windows because there is no display,
// they ask for the path on the terminal instead (a relative one from the current directory; an empty line
// or the end of the input cancels).
//
// A file filter is a list of filters separated by commas, each in the toolkit's notation: a description
// followed by space-separated patterns in parentheses ("Images (*.png *.jpg)"), or bare patterns. Patterns
// inside one filter are separated by blanks, never by commas, because every comma separates two filters.
// An empty filter offers all files.

#include <string>

class GWindow;
class QWidget;

class GFileChooser {
public:
    GFileChooser() = default;

    // The path of an existing file the user chose, or "". The current directory is the folder the dialog
    // starts in (a path to a file there starts with that file selected).
    static std::string showOpenDialog(const std::string& title = "", const std::string& currentDir = "",
                                      const std::string& fileFilter = "");
    static std::string showOpenDialog(QWidget* parent, const std::string& title = "",
                                      const std::string& currentDir = "", const std::string& fileFilter = "");
    static std::string showOpenDialog(GWindow* parent, const std::string& title = "",
                                      const std::string& currentDir = "", const std::string& fileFilter = "");

    // The path the user chose to save to, or "". The dialog itself asks before an existing file is chosen.
    static std::string showSaveDialog(const std::string& title = "", const std::string& currentDir = "",
                                      const std::string& fileFilter = "");
    static std::string showSaveDialog(QWidget* parent, const std::string& title = "",
                                      const std::string& currentDir = "", const std::string& fileFilter = "");
    static std::string showSaveDialog(GWindow* parent, const std::string& title = "",
                                      const std::string& currentDir = "", const std::string& fileFilter = "");

    // The filter list in the toolkit's form: the comma-separated filters trimmed and joined by ";;".
    static std::string normalizeFileFilter(const std::string& fileFilter);
};
