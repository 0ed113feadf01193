#pragma once
// Plain string calls over the standard regular expressions (ECMAScript grammar, case-sensitive), each
// compiling its pattern afresh. A malformed pattern raises the standard library's std::regex_error.
//
// The standard engine matches by recursion, one level per repeated character, so a single long match (for
// example "[0-9]+" over one run of digits) overflows the stack, which no handler can catch. On an 8 MB stack
// an optimised build (x86-64, libstdc++ 12) handles single matches of up to about 25,000 characters and
// crashes from about 26,400; with AddressSanitizer the limit falls to about 5,900. Texts of any length made
// of shorter matches are fine. Keep single matches below that, or call on a thread with a larger stack.

#include <string>

#include "vector.h"

// True when the pattern matches some part of the text (a search, not a whole-text match).
bool regexMatch(const std::string& s, const std::string& regexp);

// The number of matches the standard iterator visits: non-overlapping, and an empty match at each position
// where nothing longer matches, the end of the text included.
int regexMatchCount(const std::string& s, const std::string& regexp);

// One entry per match: the 1-based number of the line (counting line feeds) on which the match begins.
// The vector is cleared first, so a malformed pattern leaves it empty.
void regexMatchCountWithLines(const std::string& s, const std::string& regexp, Vector<int>& linesOut);
// The same line numbers as "1, 2, 3" (empty for no match); returns their count. The text is left unchanged
// when the pattern is malformed.
int regexMatchCountWithLines(const std::string& s, const std::string& regexp, std::string& linesOut);

// Replaces the first match (limit 1) or every match (limit 0 or below) with the ECMAScript format rules
// ($1, $&, $`, $', $$). A limit of 2 or more raises, after the pattern has been compiled.
std::string regexReplace(const std::string& s, const std::string& regexp, const std::string& replacement,
                         int limit);
