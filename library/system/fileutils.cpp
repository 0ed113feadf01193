#include "fileutils.h"

#include "consoleinput.h"
#include "errorexception.h"
#include "filesystemlayer.h"

#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// Position of the last separator, or npos.
size_t lastSeparator(const std::string& filename) {
    return filename.find_last_of("/\\");
}

// Position of the last '.' after the last separator, or npos: a separator after a dot cancels it.
size_t lastDot(const std::string& filename) {
    size_t dot = filename.find_last_of('.');
    size_t separator = lastSeparator(filename);
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot)) {
        return std::string::npos;
    }
    return dot;
}

// The input and output forms differ only in the stream type and the open mode the stream type implies.
template <typename FileStream>
bool openFileStream(FileStream& stream, const std::string& filename) {
    stream.clear();
    std::string expanded;
    try {
        expanded = expandPathname(filename);
    } catch (const ErrorException&) {
        // An unknown "~user" is a name that cannot be opened, and opening never raises.
        stream.setstate(std::ios::failbit);
        return false;
    }
    // The stream library opens a folder without complaint and fails only on the first read, which would
    // make a folder look like an empty file.
    if (platform::filelib_isDirectory(expanded)) {
        stream.setstate(std::ios::failbit);
        return false;
    }
    stream.open(expanded);
    return !stream.fail() && !stream.bad();
}

Vector<std::string> splitPath(const std::string& path) {
    char separator = path.find(';') != std::string::npos ? ';' : ':';
    Vector<std::string> directories;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(separator, start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            directories.add(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return directories;
}

template <typename FileStream>
std::string openStreamOnPath(FileStream& stream, const std::string& path, const std::string& filename) {
    for (const std::string& directory : splitPath(path)) {
        std::string name = directory + "/" + filename;
        if (openFile(stream, name)) {
            return name;
        }
    }
    return "";
}

// One piece of a wildcard pattern: '*', '?', a literal character or a bracketed class.
struct PatternToken {
    enum Kind { STAR, ANY, LITERAL, CLASS, UNCLOSED_CLASS };
    explicit PatternToken(Kind tokenKind) : kind(tokenKind) {}

    Kind kind;
    char literal = 0;
    bool negated = false;
    std::vector<std::pair<char, char>> ranges;  // single characters are ranges of one

    bool matches(char c) const {
        switch (kind) {
            case ANY:
                return true;
            case LITERAL:
                return c == literal;
            case CLASS: {
                bool inClass = false;
                for (const auto& range : ranges) {
                    // Ranges compare the characters' signed byte values.
                    auto value = static_cast<signed char>(c);
                    if (value >= static_cast<signed char>(range.first) &&
                        value <= static_cast<signed char>(range.second)) {
                        inClass = true;
                        break;
                    }
                }
                return inClass != negated;
            }
            default:
                return false;
        }
    }
};

std::vector<PatternToken> tokenizePattern(const std::string& pattern) {
    std::vector<PatternToken> tokens;
    size_t length = pattern.size();
    size_t i = 0;
    while (i < length) {
        char c = pattern[i];
        if (c == '*') {
            tokens.emplace_back(PatternToken::STAR);
            i++;
        } else if (c == '?') {
            tokens.emplace_back(PatternToken::ANY);
            i++;
        } else if (c != '[') {
            PatternToken token(PatternToken::LITERAL);
            token.literal = c;
            tokens.push_back(token);
            i++;
        } else {
            PatternToken token(PatternToken::CLASS);
            size_t j = i + 1;
            if (j < length && pattern[j] == '^') {
                token.negated = true;
                j++;
            }
            // A ']' directly after '[' or '^' closes an empty class; otherwise items run to the next ']',
            // and a range's upper end may itself be a ']'.
            while (j < length && pattern[j] != ']') {
                if (j + 2 < length && pattern[j + 1] == '-') {
                    token.ranges.emplace_back(pattern[j], pattern[j + 2]);
                    j += 3;
                } else {
                    token.ranges.emplace_back(pattern[j], pattern[j]);
                    j++;
                }
            }
            if (j >= length) {
                // An unclosed class runs to the end of the pattern, so it is always the last token.
                tokens.emplace_back(PatternToken::UNCLOSED_CLASS);
                return tokens;
            }
            tokens.push_back(token);
            i = j + 1;
        }
    }
    return tokens;
}

// Asks until a typed name opens on the stream; an empty line is refused without trying to open it.
template <typename FileStream>
std::string promptForOpenableFile(FileStream& stream, const std::string& prompt, const std::string& reprompt,
                                  const std::string& defaultPrompt) {
    std::string promptCopy = prompt;
    appendSpace(promptCopy);
    const std::string message = reprompt.empty() ? "Unable to open that file.  Try again." : reprompt;
    while (true) {
        // getLine writes the prompt unchanged (it already ends in a blank, or is empty) and raises its
        // end-of-input error when no line can be read, so a closed input never loops.
        std::string line = getLine(promptCopy);
        if (!line.empty()) {
            if (openFile(stream, line)) {
                return line;
            }
            stream.clear();
        }
        std::cout << message << std::endl;
        if (promptCopy.empty()) {
            promptCopy = defaultPrompt;
        }
    }
}

// The stream is opened only on a name the dialog gives.
template <typename FileStream>
std::string openStreamFromDialog(FileStream& stream, const std::string& title, const std::string& mode,
                                 const std::string& path) {
    std::string filename = platform::file_openFileDialog(title, mode, path);
    if (!filename.empty()) {
        openFile(stream, filename);
    }
    return filename;
}

}  // namespace

std::string getHead(const std::string& filename) {
    size_t separator = lastSeparator(filename);
    if (separator == std::string::npos) {
        return "";
    }
    if (separator == 0) {
        return "/";
    }
    return filename.substr(0, separator);
}

std::string getTail(const std::string& filename) {
    size_t separator = lastSeparator(filename);
    return separator == std::string::npos ? filename : filename.substr(separator + 1);
}

std::string getExtension(const std::string& filename) {
    size_t dot = lastDot(filename);
    return dot == std::string::npos ? "" : filename.substr(dot);
}

std::string getRoot(const std::string& filename) {
    size_t dot = lastDot(filename);
    return dot == std::string::npos ? filename : filename.substr(0, dot);
}

std::string defaultExtension(const std::string& filename, const std::string& extension) {
    std::string ext = extension;
    bool forced = !ext.empty() && ext[0] == '*';
    if (forced) {
        ext.erase(0, 1);
    }
    size_t dot = lastDot(filename);
    if (dot != std::string::npos && !forced) {
        return filename;
    }
    return filename.substr(0, dot) + ext;
}

std::string expandPathname(const std::string& filename) {
    return platform::filelib_expandPathname(filename);
}

std::string getDirectoryPathSeparator() {
    return platform::filelib_getDirectoryPathSeparator();
}

std::string getSearchPathSeparator() {
    return platform::filelib_getSearchPathSeparator();
}

std::string getTempDirectory() {
    return platform::filelib_getTempDirectory();
}

std::string getCurrentDirectory() {
    return platform::filelib_getCurrentDirectory();
}

void setCurrentDirectory(const std::string& path) {
    platform::filelib_setCurrentDirectory(path);
}

bool fileExists(const std::string& filename) {
    return platform::filelib_fileExists(filename);
}

bool isFile(const std::string& filename) {
    return platform::filelib_isFile(expandPathname(filename));
}

bool isDirectory(const std::string& filename) {
    return platform::filelib_isDirectory(expandPathname(filename));
}

bool isSymbolicLink(const std::string& filename) {
    return platform::filelib_isSymbolicLink(filename);
}

int fileSize(const std::string& filename) {
    std::FILE* file = std::fopen(filename.c_str(), "rb");
    if (file == nullptr) {
        return -1;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    std::fclose(file);
    return static_cast<int>(size);
}

std::string getAbsolutePath(const std::string& path) {
    return platform::filelib_getAbsolutePath(path);
}

void createDirectory(const std::string& path) {
    platform::filelib_createDirectory(expandPathname(path));
}

void createDirectoryPath(const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::string expanded = expandPathname(path);
    // From the second character on, so that a leading '/' never asks for the root to be made.
    for (size_t slash = expanded.find('/', 1); slash != std::string::npos;
         slash = expanded.find('/', slash + 1)) {
        platform::filelib_createDirectory(expanded.substr(0, slash));
    }
    platform::filelib_createDirectory(expanded);
}

void deleteFile(const std::string& filename) {
    platform::filelib_deleteFile(expandPathname(filename));
}

void renameFile(const std::string& oldName, const std::string& newName) {
    std::string from = expandPathname(oldName);
    std::string to = expandPathname(newName);
    std::rename(from.c_str(), to.c_str());
}

void listDirectory(const std::string& path, Vector<std::string>& list) {
    list.clear();
    platform::filelib_listDirectory(expandPathname(path), list);
}

Vector<std::string> listDirectory(const std::string& path) {
    Vector<std::string> list;
    listDirectory(path, list);
    return list;
}

bool openFile(std::ifstream& stream, const std::string& filename) {
    return openFileStream(stream, filename);
}

bool openFile(std::ofstream& stream, const std::string& filename) {
    return openFileStream(stream, filename);
}

void readEntireFile(std::istream& input, Vector<std::string>& lines) {
    lines.clear();
    std::string line;
    while (std::getline(input, line)) {
        lines.add(line);
    }
}

bool readEntireFile(const std::string& filename, std::string& text) {
    std::ifstream input(filename);
    if (input.fail()) {
        return false;
    }
    std::string contents = readEntireStream(input);
    // A read error (a folder, an input-output failure) sets the bad state; the end of the file does not.
    if (input.bad()) {
        return false;
    }
    input.close();
    text = std::move(contents);
    return true;
}

std::string readEntireFile(const std::string& filename) {
    std::string text;
    if (!readEntireFile(filename, text)) {
        error("input file not found or cannot be opened: " + filename);
    }
    return text;
}

void readEntireStream(std::istream& input, std::string& text) {
    text = readEntireStream(input);
}

std::string readEntireStream(std::istream& input) {
    // Block reads leave the stream in the same state as reading one character at a time until a read
    // fails: end-of-file and fail set.
    std::string text;
    char block[65536];
    while (input.read(block, sizeof(block)) || input.gcount() > 0) {
        text.append(block, static_cast<size_t>(input.gcount()));
    }
    return text;
}

bool writeEntireFile(const std::string& filename, const std::string& text, bool append) {
    std::ofstream output(filename, append ? std::ios::app : std::ios::trunc);
    if (output.fail()) {
        return false;
    }
    output << text;
    output.close();
    return !output.fail() && !output.bad();
}

void rewindStream(std::istream& input) {
    input.clear();
    input.seekg(0);
}

std::string openOnPath(std::ifstream& stream, const std::string& path, const std::string& filename) {
    return openStreamOnPath(stream, path, filename);
}

std::string openOnPath(std::ofstream& stream, const std::string& path, const std::string& filename) {
    return openStreamOnPath(stream, path, filename);
}

std::string findOnPath(const std::string& path, const std::string& filename) {
    std::ifstream stream;
    std::string name = openOnPath(stream, path, filename);
    if (!name.empty()) {
        stream.close();
    }
    return name;
}

bool matchFilenamePattern(const std::string& filename, const std::string& pattern) {
    // One pass per pattern token over the set of file-name positions the pattern so far can reach, so
    // patterns with many '*' take time proportional to tokens x name length instead of exponential time.
    std::vector<PatternToken> tokens = tokenizePattern(pattern);
    size_t length = filename.size();
    std::vector<char> reachable(length + 1, 0);
    std::vector<char> next(length + 1, 0);
    reachable[0] = 1;
    for (const PatternToken& token : tokens) {
        if (token.kind == PatternToken::UNCLOSED_CLASS) {
            // The class is only read when a file-name character is there for it to match.
            for (size_t position = 0; position < length; position++) {
                if (reachable[position]) {
                    error("matchFilenamePattern: missing ]");
                }
            }
            return false;
        }
        std::fill(next.begin(), next.end(), 0);
        if (token.kind == PatternToken::STAR) {
            bool reached = false;
            for (size_t position = 0; position <= length; position++) {
                reached = reached || reachable[position];
                next[position] = reached;
            }
        } else {
            for (size_t position = 0; position < length; position++) {
                if (reachable[position] && token.matches(filename[position])) {
                    next[position + 1] = 1;
                }
            }
        }
        reachable.swap(next);
    }
    return reachable[length] != 0;
}

std::string promptUserForFile(std::ifstream& stream, const std::string& prompt, const std::string& reprompt) {
    return promptForOpenableFile(stream, prompt, reprompt, "Input file: ");
}

std::string promptUserForFile(std::ofstream& stream, const std::string& prompt, const std::string& reprompt) {
    return promptForOpenableFile(stream, prompt, reprompt, "Output file: ");
}

std::string promptUserForFile(const std::string& prompt, const std::string& reprompt) {
    std::ifstream stream;
    std::string name = promptForOpenableFile(stream, prompt, reprompt, "Input file: ");
    stream.close();
    return name;
}

std::string openFileDialog(std::ifstream& stream) {
    return openFileDialog(stream, "", "");
}

std::string openFileDialog(std::ifstream& stream, const std::string& title) {
    return openFileDialog(stream, title, "");
}

std::string openFileDialog(std::ifstream& stream, const std::string& title, const std::string& path) {
    return openStreamFromDialog(stream, title, "load", path);
}

std::string openFileDialog(std::ofstream& stream) {
    return openFileDialog(stream, "", "");
}

std::string openFileDialog(std::ofstream& stream, const std::string& title) {
    return openFileDialog(stream, title, "");
}

std::string openFileDialog(std::ofstream& stream, const std::string& title, const std::string& path) {
    return openStreamFromDialog(stream, title, "save", path);
}

std::string openFileDialog(const std::string& title, const std::string& path) {
    return platform::file_openFileDialog(title, "load", path);
}
