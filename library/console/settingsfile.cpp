#include "settingsfile.h"

#include "errorexception.h"
#include "fileutils.h"
#include "gcolor.h"
#include "gconsolewindow.h"
#include "goptionpane.h"
#include "gtextarea.h"
#include "regularfiles.h"
#include "stringlib.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace consolesettings {

std::string settingsFilePath(const std::string& fileName) {
    return getTempDirectory() + "/" + fileName;
}

std::string formatSettings(const std::string& background, const std::string& foreground,
                           const std::string& font) {
    return "# Veltram library configuration file\n"
           "background=" +
           background + "\nforeground=" + foreground + "\nfont=" + font + "\n";
}

Vector<Setting> parseSettings(const std::string& text) {
    Vector<Setting> settings;
    std::istringstream input(text);
    std::string line;
    while (std::getline(input, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const Vector<std::string> pieces = stringSplit(line, "=");
        if (pieces.size() < 2) {
            continue;
        }
        const std::string key = toLowerCase(pieces[0]);
        if (key == "font" || key == "background" || key == "foreground") {
            settings.add({key, pieces[1]});
        }
    }
    return settings;
}

namespace {

bool isColorText(const std::string& color) {
    try {
        GColor::convertColorToRGB(color);
        return true;
    } catch (const ErrorException&) {
        return false;
    }
}

// A size token the console could not show: a font too small to read or so large that a character no longer
// fits in the window makes the console useless in every later run, and the user may not know why.
bool hasUnusableFontSize(const std::string& font) {
    const Vector<std::string> parts = stringSplit(trim(font), "-", -1);
    // The family, then at most two tokens the font text gives a meaning.
    for (int i = 1; i < parts.size() && i <= 2; i++) {
        const std::string part = trim(parts[i]);
        const bool digitsOnly = !part.empty() && part.find_first_not_of("+0123456789") == std::string::npos;
        if (!digitsOnly) {
            continue;
        }
        if (!stringIsInteger(part, 10)) {
            return true;  // too long for an int
        }
        const int size = stringToInteger(part, 10);
        if (size < GConsoleWindow::MIN_FONT_SIZE || size > GConsoleWindow::MAX_FONT_SIZE) {
            return true;
        }
    }
    return false;
}

}  // namespace

void applySettings(const Vector<Setting>& settings, const SettingsTarget& target) {
    for (const Setting& setting : settings) {
        const std::function<void(const std::string&)>* setter = &target.setFont;
        if (setting.key == "background") {
            setter = &target.setBackground;
        } else if (setting.key == "foreground") {
            setter = &target.setForeground;
        }
        // The console's colour setters keep the text they are given before they convert it, so a bad
        // colour must never reach them: every later print would fail on it.
        if (setting.key != "font" && !isColorText(setting.value)) {
            continue;
        }
        if (setting.key == "font" && hasUnusableFontSize(setting.value)) {
            continue;
        }
        if (!*setter) {
            continue;
        }
        try {
            (*setter)(setting.value);
        } catch (const ErrorException&) {
            // A value the console refuses leaves its setting as it was.
        }
    }
}

bool loadSettingsFile(const std::string& path, const SettingsTarget& target) {
    veltramlib::files::ReadRules rules;
    rules.sizeLimit = SIZE_LIMIT;
    rules.ownerOnly = true;
    rules.followLink = false;
    std::string text;
    std::string problem;
    if (!veltramlib::files::readRegularFile(path, rules, text, problem)) {
        return false;
    }
    applySettings(parseSettings(text), target);
    return true;
}

}  // namespace consolesettings

namespace consolefiles {

namespace {

std::string systemError() {
    return std::strerror(errno);
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// Writes the text to a new file beside the target and renames it over the target. The temporary file is
// made with O_EXCL under a random name, so nothing planted in the folder can stand in for it. Its mode is
// the given one as the umask leaves it, or exactly keepMode when that is not negative.
bool writeThroughTemporary(const std::string& target, const std::string& text, mode_t createMode,
                           long keepMode, std::string& problem) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", QRandomGenerator::global()->generate());
        temporary = target + suffix;
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) {
            problem = systemError();
            return false;
        }
    }
    if (fd < 0) {
        problem = "no temporary file could be made";
        return false;
    }
    bool written = writeAll(fd, text);
    if (!written) {
        problem = systemError();
    }
    if (written && keepMode >= 0 && fchmod(fd, static_cast<mode_t>(keepMode)) != 0) {
        written = false;
        problem = systemError();
    }
    if (written && fsync(fd) != 0) {
        written = false;
        problem = systemError();
    }
    if (close(fd) != 0 && written) {
        written = false;
        problem = systemError();
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        problem = systemError();
    }
    if (!written) {
        unlink(temporary.c_str());
    }
    return written;
}

}  // namespace

bool replaceFileText(const std::string& path, const std::string& text, std::string& problem) {
    if (path.empty()) {
        problem = "no file name";
        return false;
    }
    // A link the user chose is written through: the file it names is replaced, the link stays.
    std::string target = path;
    struct stat info {};
    long keepMode = -1;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved != nullptr) {
            target = resolved;
            std::free(resolved);
        }
    }
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            problem = "not a regular file";
            return false;
        }
        // The rename would replace it all the same: a file its owner made read-only is kept, as a write
        // to it would be refused (root included, whom the permission check lets through).
        if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
            problem = "the file is read-only";
            return false;
        }
        keepMode = static_cast<long>(info.st_mode & 07777);
    }
    // Made with the target's mode from the start: a private file's text is never readable by others, not
    // even while the temporary file is being written.
    const mode_t createMode = keepMode >= 0 ? static_cast<mode_t>(keepMode & 0777) : 0666;
    return writeThroughTemporary(target, text, createMode, keepMode, problem);
}

}  // namespace consolefiles

namespace consolesettings {

bool saveSettingsFile(const std::string& path, const std::string& background, const std::string& foreground,
                      const std::string& font) {
    std::string problem;
    // 0600 whatever was there before: the file lives in a folder other users can read.
    return consolefiles::writeThroughTemporary(path, formatSettings(background, foreground, font), 0600, 0600,
                                               problem);
}

}  // namespace consolesettings

// ---- the console window's side ----

void GConsoleWindow::loadConfiguration() {
    consolesettings::loadSettingsFile(consolesettings::settingsFilePath(CONFIG_FILE_NAME),
                                      {[this](const std::string& font) { setFont(font); },
                                       [this](const std::string& color) { setBackground(color); },
                                       [this](const std::string& color) { setForeground(color); }});
}

void GConsoleWindow::saveConfiguration(bool prompt) {
    if (prompt && GOptionPane::showConfirmDialog(this, "Make this the default for future console windows?",
                                                 "Save configuration?",
                                                 GOptionPane::CONFIRM_YES_NO) == GOptionPane::CONFIRM_NO) {
        return;
    }
    // A failed write changes nothing the user could act on: the choice stays in force for this run.
    consolesettings::saveSettingsFile(consolesettings::settingsFilePath(CONFIG_FILE_NAME),
                                      _textArea->getBackground(), getOutputColor(), _textArea->getFont());
}
