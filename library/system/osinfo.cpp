/*
 * Answers which operating system is running from Qt's system information, and builds the HTML that
 * describes the library. The platform queries fetch the kernel and product types afresh on each
 * call and hand them to the matching rules in osinfo, which depend only on their arguments and so
 * accept made-up names. The build stamp flows from the compiler's macros through buildTimestamp,
 * which gets its weekday from dayOfWeek, into the panel message. The functions share only constant
 * data, so they need no order of calls.
 */
#include "osinfo.h"

#include "libraryentry.h"
#include "stringlib.h"

#include <QString>
#include <QSysInfo>

#include <cstdlib>

namespace {

const char* const LIBRARY_VERSION = "2020.1";
const char* const BUILDER = "the Veltram Library maintainers";

const char* const CREDITS[] = {
    "A library for learning C++: collections, a graphical console, windows and widgets.",
    "Written and maintained by the Veltram Library maintainers.",
    "Built on the Qt toolkit (qt.io), used under the LGPL version 3.",
};

// The parts are written in lower case, so callers lower the text first.
bool containsAny(const std::string& text, std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
        if (stringContains(text, part)) {
            return true;
        }
    }
    return false;
}

// Day of the week of a Gregorian date, 0 for Sunday (Sakamoto's method).
int dayOfWeek(int year, int month, int day) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as the end of the previous year, which puts the leap day last;
    // month must be 1 to 12 to index the table.
    if (month < 3) {
        year -= 1;
    }
    // For 1 January 2020 the year is now 2019: 2019 + 504 - 20 + 5 + 0 + 1 = 2509, and 2509 % 7 =
    // 3, Wednesday.
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

}  // namespace

std::string OS::getName() {
    return QSysInfo::prettyProductName().toStdString();
}

std::string OS::getVersion() {
    return QSysInfo::productVersion().toStdString();
}

bool OS::isMac() {
    return veltramlib::osinfo::isMacSystem(QSysInfo::kernelType().toStdString(),
                                           QSysInfo::productType().toStdString());
}

bool OS::isLinux() {
    return veltramlib::osinfo::isLinuxSystem(QSysInfo::kernelType().toStdString(),
                                             QSysInfo::productType().toStdString());
}

bool OS::isWindows() {
    return veltramlib::osinfo::isWindowsSystem(QSysInfo::kernelType().toStdString(),
                                               QSysInfo::productType().toStdString());
}

namespace veltramlib {
namespace osinfo {

bool isMacSystem(const std::string& kernelType, const std::string& productType) {
    return containsAny(toLowerCase(kernelType), {"apple", "darwin", "mac", "ios"}) ||
           containsAny(toLowerCase(productType), {"apple", "ios", "mac", "osx"});
}

// Compares whole names; a distribution that reports "ubuntu" as its product still matches through
// its "linux" kernel.
bool isLinuxSystem(const std::string& kernelType, const std::string& productType) {
    return toLowerCase(kernelType) == "linux" || toLowerCase(productType) == "linux";
}

// The full word matters: "darwin" contains "win". Qt's kernel type "winnt" fails this test, so
// there the product type decides.
bool isWindowsSystem(const std::string& kernelType, const std::string& productType) {
    return stringContains(toLowerCase(kernelType), "windows") ||
           stringContains(toLowerCase(productType), "windows");
}

std::string buildTimestamp(const std::string& compilerDate, const std::string& compilerTime) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // A full date has 11 characters; the guard keeps the substr positions below within the text.
    if (compilerDate.size() < 11) {
        return compilerDate + " " + compilerTime;
    }
    const std::string monthName = compilerDate.substr(0, 3);
    int month = 0;
    for (int i = 0; i < 12; i++) {
        if (monthName == months[i]) {
            month = i + 1;
        }
    }
    // atoi skips the leading blank of a padded day, so " 5" gives 5.
    const int day = std::atoi(compilerDate.substr(4, 2).c_str());
    const int year = std::atoi(compilerDate.substr(7).c_str());
    // An unknown month leaves 0, which would index the weekday table at -1; the raw texts are
    // returned instead.
    if (month == 0 || day < 1 || day > 31) {
        return compilerDate + " " + compilerTime;
    }
    return std::string(days[dayOfWeek(year, month, day)]) + " " + monthName + " " +
           compilerDate.substr(4, 2) + " " + compilerTime + " " + compilerDate.substr(7);
}

}  // namespace osinfo
}  // namespace veltramlib

namespace version {

std::string getLibraryVersion() {
    return LIBRARY_VERSION;
}

std::string getLibraryInfoPanelMessage() {
    // Every text from outside the library (the install path comes from the environment) is escaped.
    std::string message = "<html><p>";
    message += std::string("Veltram Library version ") + LIBRARY_VERSION;
    message += "<br><br><small>";
    // The macros expand when this source file is compiled, so rebuilding other files alone leaves
    // the stamp unchanged.
    message += "Build on " + htmlEncode(veltramlib::osinfo::buildTimestamp(__DATE__, __TIME__)) + " by " +
               htmlEncode(BUILDER);
    message += "<br>Installed into " + htmlEncode(installed_location());
    message += "<br><br>";
    bool first = true;
    for (const char* line : CREDITS) {
        if (!first) {
            message += "<br>";
        }
        message += htmlEncode(line);
        first = false;
    }
    return message;
}

}  // namespace version
