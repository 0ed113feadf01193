// The word-count program: asks for text files by name, counts their distinct words and lists the counts of
// the first ten in key order, until an empty name (or the end of the input) ends the dialogue.

#include "console.h"
#include "consoleinput.h"
#include "errorexception.h"
#include "fileutils.h"
#include "map.h"
#include "set.h"
#include "vector.h"
#include "wordcounting.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>

int studentMain();
void uniqueWordProgram();

int studentMain() {
    uniqueWordProgram();
    std::cout << "All done!" << std::endl;
    return 0;
}

void uniqueWordProgram() {
    // The dash in the welcome is an en dash, written as its UTF-8 bytes.
    std::cout << "Welcome to the world's most unique program! (Ha \xE2\x80\x93 get it?)" << std::endl;
    std::cout << "This program leverages the power of ADTs to find the number of \n"
                 "unique words contained within a file!"
              << std::endl;
    std::cout << "Sit back and watch the power of ADTs at work!" << std::endl;
    std::cout << std::endl;

    while (true) {
        std::string filename;
        try {
            filename = getLine("Please enter the filename you would like to process: ");
        } catch (const ErrorException&) {
            // The end of the input ends the dialogue like an empty name; any other error is not ours.
            if (!std::cin.eof()) {
                throw;
            }
            break;
        }
        if (filename.empty()) {
            break;
        }

        std::ifstream input;
        if (!openFile(input, filename)) {
            std::cout << "Could not open file, please enter another filename." << std::endl;
            continue;
        }
        Vector<std::string> lines;
        readEntireFile(input, lines);

        Set<std::string> uniqueWords;
        generateUniqueWords(uniqueWords, lines);
        std::cout << "That file contained " << uniqueWords.size() << " unique words. Wow!" << std::endl
                  << std::endl;

        Map<std::string, int> wordCounts;
        generateWordCounts(wordCounts, lines);
        std::cout << "Here are the word counts for the first 10 words (alphabetically) in the file: "
                  << std::endl;
        // A file with fewer than ten counted words lists all of them.
        Vector<std::string> keys = wordCounts.keys();
        for (const std::string& word : keys.subList(0, std::min(10, keys.size()))) {
            std::cout << word << ": " << wordCounts[word] << std::endl << std::endl;
        }
    }
}
