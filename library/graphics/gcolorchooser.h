#pragma once
// The toolkit's colour dialog as static operations. Each blocks its caller until the user closes the dialog
// and answers the chosen colour as colour text ("#rrggbb", or the colour's name where the colour table has
// one), or "" when the user cancels. The dialog is the toolkit's own, never the desktop's; closing it never
// ends the program. Where the library runs without windows because there is no display, it says so in one
// line and answers "", as cancelling does.

#include <string>

class GWindow;
class QWidget;

class GColorChooser {
public:
    GColorChooser() = default;

    // The dialog starts at the initial colour (colour text), or at white when it is empty.
    static std::string showDialog(const std::string& title = "", const std::string& initialColor = "");
    static std::string showDialog(QWidget* parent, const std::string& title = "",
                                  const std::string& initialColor = "");
    static std::string showDialog(GWindow* parent, const std::string& title = "",
                                  const std::string& initialColor = "");

    // The same with the initial colour as 0xRRGGBB.
    static std::string showDialog(const std::string& title, int initialColor);
    static std::string showDialog(QWidget* parent, const std::string& title, int initialColor);
    static std::string showDialog(GWindow* parent, const std::string& title, int initialColor);
};
