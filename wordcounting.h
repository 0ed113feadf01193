#pragma once
// The word-count program's counting: words are the pieces of a line between single blanks, so a doubled or
// leading blank yields an empty piece. The set takes every piece, the empty one included; the counts take
// only the non-empty ones.

#include <string>

#include "map.h"
#include "set.h"
#include "stringlib.h"
#include "vector.h"

inline void generateUniqueWords(Set<std::string>& uniqueWords, const Vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const std::string& word : stringSplit(line, " ", -1)) {
            uniqueWords.add(word);
        }
    }
}

inline void generateWordCounts(Map<std::string, int>& wordCounts, const Vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const std::string& word : stringSplit(line, " ", -1)) {
            if (!word.empty()) {
                ++wordCounts[word];
            }
        }
    }
}
