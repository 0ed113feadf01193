#pragma once
// The one place where the file and path utilities meet the operating system: thin wrappers over the POSIX
// and C library calls. Paths are byte strings handed to the system unchanged; only
// filelib_expandPathname rewrites "~" and back-slashes, and callers expand first where they need it.

#include <string>

#include "vector.h"

namespace platform {

// A leading "~" or "~user" becomes that home folder, then every '\\' becomes '/'. An unknown user (or no
// home folder to be found for "~") raises "expandPathname: No such user".
std::string filelib_expandPathname(const std::string& path);

// Creates one directory (mode 0777 under the umask); an existing directory is accepted. Raises
// "createDirectory: " and the system's error text on any other failure.
void filelib_createDirectory(const std::string& path);

// Removes a file or an empty directory; failure is not reported.
void filelib_deleteFile(const std::string& path);

// Queries that never raise: a path the system cannot look at gives false.
bool filelib_fileExists(const std::string& path);
bool filelib_isFile(const std::string& path);
bool filelib_isDirectory(const std::string& path);
bool filelib_isSymbolicLink(const std::string& path);

// The canonical absolute path (links, "." and ".." resolved); the empty string when it cannot be resolved.
std::string filelib_getAbsolutePath(const std::string& path);

// The working directory of the whole process; both raise the operation's name, ": " and the system's text.
std::string filelib_getCurrentDirectory();
void filelib_setCurrentDirectory(const std::string& path);

// The first of TMPDIR, TMP, TEMP and TEMPDIR that is set (even to the empty string), else "/tmp".
std::string filelib_getTempDirectory();

std::string filelib_getDirectoryPathSeparator();
std::string filelib_getSearchPathSeparator();

// Replaces the list's contents with the directory's entry names, "." and ".." left out, in byte order.
// An empty path lists ".". Raises "listDirectory: Can't open \"path\"" with the list untouched.
void filelib_listDirectory(const std::string& path, Vector<std::string>& list);

// The toolkit's file dialog, to open a file ("load") or to save one ("save"), starting at path; the chosen
// path, or "" when the user cancels. Defined by the graphics layer with the file chooser, so that this
// layer includes no graphics header. Without a GUI thread there is no dialog, and it answers "" at once.
std::string file_openFileDialog(const std::string& title, const std::string& mode, const std::string& path);

}  // namespace platform
