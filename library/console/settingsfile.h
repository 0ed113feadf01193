#pragma once
// The console's settings file: where it lies, the four lines the console writes, how a file is read back,
// and the careful file handling that a fixed name in a shared temporary folder (often /tmp, open to every
// user of the machine) needs. Nothing here knows the console window: it hands in its current values when
// saving and the setters to apply when loading. (GConsoleWindow::loadConfiguration and saveConfiguration,
// defined beside these, are the console's side.)
//
// Also the two careful file operations the console's menus use for the files the user names: reading a
// regular file of bounded size, and replacing a file's text atomically.

#include <functional>
#include <string>

#include "vector.h"

namespace consolesettings {

// A settings file larger than this is not read.
constexpr long SIZE_LIMIT = 64 * 1024;

// The temporary folder, "/" and the name; the "/" is added even when the folder text already ends in one.
// The console passes GConsoleWindow::CONFIG_FILE_NAME.
std::string settingsFilePath(const std::string& fileName);

// The file as the console writes it: the comment line, then "background=", "foreground=" and "font=" with
// the values, each line ended by a line feed.
std::string formatSettings(const std::string& background, const std::string& foreground,
                           const std::string& font);

struct Setting {
    std::string key;  // "font", "background" or "foreground"
    std::string value;
};

// The recognised lines of a settings text, in the order of the text. Each line is trimmed; empty lines and
// lines beginning "#" are skipped; the rest is split at "=" (a trailing empty piece dropped), and a line of
// fewer than two pieces is skipped. The key is the first piece lower-cased (not trimmed again, so a blank
// before the "=" makes it unknown); the value is the second piece exactly, cut at a further "=".
Vector<Setting> parseSettings(const std::string& text);

// Where the values of a settings file go.
struct SettingsTarget {
    std::function<void(const std::string&)> setFont;
    std::function<void(const std::string&)> setBackground;
    std::function<void(const std::string&)> setForeground;
};

// Hands each setting to its setter, in order, so the last of repeated keys wins. A colour that is no
// colour text, and a font whose size lies outside GConsoleWindow::MIN_FONT_SIZE to MAX_FONT_SIZE, are
// skipped before their setter sees them, and a value a setter refuses with an error is skipped:
// a planted or damaged file never stops the console from starting.
void applySettings(const Vector<Setting>& settings, const SettingsTarget& target);

// Reads the file at the path and applies its settings; false when there was no file fit to be read: it
// must be a regular file (never a link, a pipe or a device), owned by this user, of at most SIZE_LIMIT
// bytes.
bool loadSettingsFile(const std::string& path, const SettingsTarget& target);

// Writes the four lines to the path through a new private file (mode 0600) in the same folder, renamed
// over the name: a link planted at the name is replaced, never followed, and a crash leaves either the old
// file or the new one. False when anything failed; the old file is then left as it was.
bool saveSettingsFile(const std::string& path, const std::string& background, const std::string& foreground,
                      const std::string& font);

}  // namespace consolesettings

namespace consolefiles {

// Replaces the file's text atomically: written to a temporary file in the same folder, then renamed over
// the name, so a full disk or a read-only folder leaves the old file whole. A link at the name is
// followed (the user chose it); an existing file keeps its permissions, which the temporary file has from
// its creation on, and a read-only one is refused ("the file is read-only"). False with the reason in
// problem.
bool replaceFileText(const std::string& path, const std::string& text, std::string& problem);

}  // namespace consolefiles
