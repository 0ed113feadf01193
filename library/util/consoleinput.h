#pragma once
// Prompting input on the standard streams: each function writes its prompt to standard output, reads whole
// lines from standard input and asks again (with a re-prompt on standard error) until a line holds a value of
// the wanted kind. At the end of the input each raises its own end-of-input error instead of asking again.
// An empty prompt writes nothing before the first read and the function's default prompt after a rejected
// line; an empty re-prompt stands for the function's default re-prompt.

#include <istream>
#include <string>

// Appends one blank to a non-empty prompt that does not already end in white space.
void appendSpace(std::string& prompt);

// The next whole line without its line end; no trimming.
std::string getLine(const std::string& prompt = "");
void getLine(const std::string& prompt, std::string& out);
// One line from the given stream, with no prompt.
void getLine(std::istream& input, std::string& out);

// A decimal int with an optional sign, with blanks allowed around it.
int getInteger(const std::string& prompt = "", const std::string& reprompt = "");
// Asks until the integer lies in [min, max]; with min > max no value is ever accepted.
int getIntegerBetween(const std::string& prompt, int min, int max);

// Any real form that stream extraction accepts (fixed or with an exponent), with blanks allowed around it.
double getReal(const std::string& prompt = "", const std::string& reprompt = "");
double getDouble(const std::string& prompt = "", const std::string& reprompt = "");
double getRealBetween(const std::string& prompt, double min, double max);
double getDoubleBetween(const std::string& prompt, double min, double max);

// A line of exactly one byte (a blank counts; a multi-byte UTF-8 character does not).
char getChar(const std::string& prompt = "", const std::string& reprompt = "");

// True for a line starting with Y or y, false for N or n; the rest of the line is ignored. An empty line
// takes the default answer's text instead.
bool getYesOrNo(const std::string& prompt = "", const std::string& reprompt = "",
                const std::string& defaultAnswer = "");
