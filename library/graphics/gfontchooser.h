#pragma once
// The toolkit's font dialog as static operations. Each blocks its caller until the user closes the dialog
// and answers the chosen font as font text ("Family-style-size"), or "" when the user cancels. The dialog is
// the toolkit's own, never the desktop's; closing it never ends the program. Where the library runs without
// windows because there is no display, it says so in one line and answers "", as cancelling does.

#include <string>

class GWindow;
class QWidget;

class GFontChooser {
public:
    GFontChooser() = default;

    // The dialog starts at the font the initial font text stands for (the default font for "").
    static std::string showDialog(const std::string& title = "", const std::string& initialFont = "");
    static std::string showDialog(QWidget* parent, const std::string& title = "",
                                  const std::string& initialFont = "");
    static std::string showDialog(GWindow* parent, const std::string& title = "",
                                  const std::string& initialFont = "");
};
