#pragma once
// Helpers that treat a text as lines, for comparing texts loosely and showing them: split into lines and
// join again, indent, drop blank lines, shorten to a number of lines or columns, measure, and make control
// bytes visible. A line ends at a line feed; carriage returns are dropped wherever they stand when a text is
// split into lines or measured. Lengths are in bytes; white space and case are ASCII only.

#include <string>

#include "vector.h"

namespace stringutils {

// The lines of the text. Lines ended by a line feed lose their trailing white space; an unterminated last
// line is kept as it is; a final line feed gives no empty last line; an empty text gives one empty line.
Vector<std::string> explodeLines(const std::string& s);
std::string implode(const Vector<std::string>& lines, const std::string& delimiter);

std::string trimR(const std::string& s);
std::string toLowerCase(const std::string& s);
// Every white-space byte left out and every other byte lower-cased.
std::string stripWhitespace(const std::string& s);
// Each run of blanks (byte 32 only) shortened to one.
std::string collapseSpaces(const std::string& s);
// The lines that are not blank, without trailing white space, joined with line feeds.
std::string removeBlankLines(const std::string& s);
std::string makeSloppy(const std::string& s);
// Every line, empty ones too, after count blanks, joined with line feeds.
std::string indent(const std::string& s, int count);

int height(const std::string& s);  // the number of lines; 0 for an empty text
int width(const std::string& s);   // the length of the longest line, trailing white space counted
// The positions up to the shorter length at which the texts differ.
int charsDifferent(const std::string& s1, const std::string& s2);

// One character quoted ('a', ' ', '\n'), or "???" for a character with no readable form.
std::string toPrintable(int ch);
// The text with \0 \b \t \n \f \r written as escapes and every other control byte, and every byte of 0x80
// and above, written as a backslash and its value in decimal.
std::string toPrintable(const std::string& s);

// At most height lines, then, when the suffix is not empty and lines were cut, a line of the suffix and
// " (N line(s) truncated)". A negative height counts as 0.
std::string trimToHeight(const std::string& s, int height, const std::string& suffix);
// Every line longer than width bytes cut to width bytes and followed by the suffix. A negative width counts
// as 0.
std::string trimToWidth(const std::string& s, int width, const std::string& suffix);
std::string trimToSize(const std::string& s, int width, int height, const std::string& suffix);
// The first length bytes and the suffix when the text is longer, else the text. A negative length counts as
// 0.
std::string truncate(const std::string& s, int length, const std::string& suffix);

}  // namespace stringutils
