#pragma once
// Which operating system the program runs on, from the toolkit's system information, and the library's
// version and the text of the console's about panel.

#include <string>

class OS {
public:
    OS() = default;

    static std::string getName();
    static std::string getVersion();
    static bool isMac();
    static bool isLinux();
    static bool isWindows();
};

namespace version {

std::string getLibraryVersion();
// HTML for the about panel, without closing tags.
std::string getLibraryInfoPanelMessage();

}  // namespace version

namespace veltramlib {
namespace osinfo {

// The three tests on a kernel type and a product type as the toolkit reports them (any case).
bool isMacSystem(const std::string& kernelType, const std::string& productType);
bool isLinuxSystem(const std::string& kernelType, const std::string& productType);
bool isWindowsSystem(const std::string& kernelType, const std::string& productType);

// "Www Mmm dd hh:mm:ss yyyy" (the day space-padded) from the compiler's date ("Mmm dd yyyy") and time
// ("hh:mm:ss") texts.
std::string buildTimestamp(const std::string& compilerDate, const std::string& compilerTime);

}  // namespace osinfo
}  // namespace veltramlib
