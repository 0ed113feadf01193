#pragma once
// File and path utilities: open streams on user-named files, read and write whole files, take names apart,
// query and change the file system, search a list of folders, match wildcard patterns and ask the user for
// a file name. Opening, reading and writing report failure by their result (false, -1, ""), never by an
// error; the folder operations, the working directory, name expansion and bad patterns raise errors.
//
// Names are byte strings. The name functions count both '/' and '\\' as separators. openFile, the
// directory operations, deleteFile, renameFile, isFile and isDirectory expand the name first (a leading
// "~" or "~user" becomes a home folder, every '\\' a '/'); the other operations use it unchanged.

#include <fstream>
#include <istream>
#include <string>

#include "vector.h"

// Name functions: text only, no file-system access.
std::string getHead(const std::string& filename);
std::string getTail(const std::string& filename);
std::string getExtension(const std::string& filename);
std::string getRoot(const std::string& filename);
// Supplies the extension when the name has none; an extension beginning with '*' replaces the name's own
// (a lone "*" removes it). The extension is glued on as given: no dot is added.
std::string defaultExtension(const std::string& filename, const std::string& extension);
std::string expandPathname(const std::string& filename);

std::string getDirectoryPathSeparator();
std::string getSearchPathSeparator();
std::string getTempDirectory();
std::string getCurrentDirectory();
void setCurrentDirectory(const std::string& path);

// Queries.
bool fileExists(const std::string& filename);
bool isFile(const std::string& filename);
bool isDirectory(const std::string& filename);
bool isSymbolicLink(const std::string& filename);
// The length in bytes, or -1 when the file cannot be opened.
int fileSize(const std::string& filename);
// The canonical absolute path; the empty string when the path cannot be resolved.
std::string getAbsolutePath(const std::string& path);

// Changes. deleteFile and renameFile report nothing.
void createDirectory(const std::string& path);
void createDirectoryPath(const std::string& path);
void deleteFile(const std::string& filename);
void renameFile(const std::string& oldName, const std::string& newName);
void listDirectory(const std::string& path, Vector<std::string>& list);
Vector<std::string> listDirectory(const std::string& path);

// Streams and whole files. openFile never raises: a name that cannot be expanded, a folder or a file that
// cannot be opened gives false.
bool openFile(std::ifstream& stream, const std::string& filename);
bool openFile(std::ofstream& stream, const std::string& filename);
// The stream's lines, without their line feeds (carriage returns kept), replace the vector's contents.
void readEntireFile(std::istream& input, Vector<std::string>& lines);
// False, with the text untouched, when the file cannot be opened or read.
bool readEntireFile(const std::string& filename, std::string& text);
// Raises "input file not found or cannot be opened: " and the name.
std::string readEntireFile(const std::string& filename);
void readEntireStream(std::istream& input, std::string& text);
std::string readEntireStream(std::istream& input);
// True only when the file was opened, written and closed without error.
bool writeEntireFile(const std::string& filename, const std::string& text, bool append = false);
void rewindStream(std::istream& input);

// Search paths: folders separated by ';' when the path holds one, else by ':'. The result is the name that
// opened (folder, "/" and file name, unexpanded), or the empty string.
std::string openOnPath(std::ifstream& stream, const std::string& path, const std::string& filename);
std::string openOnPath(std::ofstream& stream, const std::string& path, const std::string& filename);
std::string findOnPath(const std::string& path, const std::string& filename);

// Whole-name wildcard match: '*' any run, '?' one character, "[...]" a class ("[^...]" negated, "a-z"
// ranges). Raises "matchFilenamePattern: missing ]" for an unclosed class the match reaches.
bool matchFilenamePattern(const std::string& filename, const std::string& pattern);

// Asks on the standard streams until a name opens, and returns it. An empty re-prompt means
// "Unable to open that file.  Try again."; after the first try an empty prompt becomes "Input file: " (or
// "Output file: "). At the end of the input raises the input helpers' end-of-input error.
std::string promptUserForFile(std::ifstream& stream, const std::string& prompt = "",
                              const std::string& reprompt = "");
std::string promptUserForFile(std::ofstream& stream, const std::string& prompt = "",
                              const std::string& reprompt = "");
std::string promptUserForFile(const std::string& prompt = "", const std::string& reprompt = "");

// A file dialog to open a file (the input stream forms and the last) or to save one (the output stream
// forms), starting at path; answers the chosen path and opens the stream on it. A cancelled dialog answers ""
// and leaves the stream alone. Where it asks:
// - in a program on the library's entry, the toolkit's file dialog;
// - where the library runs without windows for want of a display, on the terminal: a path read from the
//   standard input (an empty line or the end of the input cancels);
// - in a program with a main of its own (no GUI thread), nowhere: every form answers "" at once.
std::string openFileDialog(std::ifstream& stream);
std::string openFileDialog(std::ifstream& stream, const std::string& title);
std::string openFileDialog(std::ifstream& stream, const std::string& title, const std::string& path);
std::string openFileDialog(std::ofstream& stream);
std::string openFileDialog(std::ofstream& stream, const std::string& title);
std::string openFileDialog(std::ofstream& stream, const std::string& title, const std::string& path);
std::string openFileDialog(const std::string& title, const std::string& path);
