/*
 * Pins the string library: conversions between text and numbers, searching, case, trimming,
 * splitting, joining, replacing, padding, and HTML and URL coding. Most tests are tables whose
 * rows go through both the copying function and its in-place or single-character partner, so that
 * the two cannot drift apart. Failure cases compare the full message, including the function name
 * and the offending text. Bytes of 0x80 and above appear throughout, because the functions work on
 * bytes and treat just ASCII as letters or white space.
 */
#include "stringlib.h"

#include "errorexception.h"

#include <gtest/gtest.h>

#include "decimalcommalocale.h"
#include "errormessage.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

TEST(StringToNumber, AcceptsTrimmedWholeValues) {
    struct Case {
        const char* text;
        int radix;
        long want;
    };
    // Radix 8, 10 and 16 are taken as given. With the other radixes here the prefix decides:
    // "0x1A" with radix 7 is read as hexadecimal, 16 + 10 = 26, "017" with radix 3 as octal, 8 + 7
    // = 15, and "101" with radix 2 as plain decimal 101. White space around the number is ignored,
    // and the last two rows are the limits of a 32-bit int.
    const Case cases[] = {
        {" 42 ", 10, 42},
        {"\t-17\n", 10, -17},
        {"+5", 10, 5},
        {"ff", 16, 255},
        {"0x1A", 16, 26},
        {"17", 8, 15},
        {"0x1A", 7, 26},
        {"017", 3, 15},
        {"101", 2, 101},
        {"0X1f", 36, 31},
        {"2147483647", 10, 2147483647L},
        {"-2147483648", 10, -2147483647L - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " radix " + std::to_string(c.radix));
        EXPECT_TRUE(stringIsInteger(c.text, c.radix));
        EXPECT_EQ(stringToInteger(c.text, c.radix), c.want);
        EXPECT_EQ(stringToLong(c.text, c.radix), c.want);
    }
    // The largest value of a 64-bit long, which is the size this test relies on.
    EXPECT_EQ(stringToLong("9223372036854775807"), std::numeric_limits<long>::max());
    EXPECT_EQ(stringToLong("-1", 10), -1L);
}

TEST(StringToNumber, RejectsPartialEmptyAndOutOfRangeTextQuotingItUntrimmed) {
    // The whole trimmed text has to be a number: trailing letters, an inner space, a bare "0x" and
    // a second sign all fail. 2147483648 is one more than an int can hold.
    const char* bad[] = {"42abc", "", "   ", "4 2", "2147483648", "12.5", "0x", "--1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(stringIsInteger(text));
        EXPECT_EQ(messageOf([&] { stringToInteger(text); }),
                  std::string("stringToInteger: Illegal integer format: \"") + text + "\"");
    }
    // The text is quoted as it was passed in, with its outer spaces, although parsing trims them.
    EXPECT_EQ(messageOf([] { stringToInteger(" 4 2 "); }),
              "stringToInteger: Illegal integer format: \" 4 2 \"");
    // 8 is not an octal digit.
    EXPECT_FALSE(stringIsInteger("8", 8));
    EXPECT_FALSE(stringIsLong("9223372036854775808"));
    // The value that was too large for the int form fits in a long, so the two tests answer
    // differently for the same text.
    EXPECT_TRUE(stringIsLong("2147483648"));
    EXPECT_EQ(messageOf([] { stringToLong(" abc"); }), "stringToLong: Illegal long format \" abc\"");
}

TEST(StringToNumber, RadixOfZeroOrBelowRaisesWithTheCallersName) {
    EXPECT_EQ(messageOf([] { stringToInteger("1", 0); }), "stringToInteger: Illegal radix: 0");
    EXPECT_EQ(messageOf([] { stringToLong("1", -3); }), "stringToLong: Illegal radix: -3");
    // The stringIs functions answer false for bad text, but a bad radix is a mistake of the caller
    // and raises even here, under the name of the function that was called.
    EXPECT_EQ(messageOf([] { stringIsInteger("12", -2); }), "stringIsInteger: Illegal radix: -2");
    EXPECT_EQ(messageOf([] { stringIsLong("12", 0); }), "stringIsLong: Illegal radix: 0");
    EXPECT_EQ(messageOf([] { integerToString(1, 0); }), "integerToString: Illegal radix: 0");
    EXPECT_EQ(messageOf([] { longToString(1, -1); }), "longToString: Illegal radix: -1");
}

TEST(StringToReal, ParsesWholeRealsOnly) {
    EXPECT_DOUBLE_EQ(stringToReal("1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(stringToDouble(" -2.5 "), -2.5);
    EXPECT_DOUBLE_EQ(stringToReal(".5"), 0.5);
    EXPECT_TRUE(stringIsReal("7"));
    EXPECT_TRUE(stringIsDouble("1E-5"));
    // "1e" lacks the digits of its exponent, "1,5" uses a comma, and "1e999" is too large for a
    // double and is rejected instead of becoming infinity.
    for (const char* text : {"1.5.2", "", "1e", "abc", "1,5", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(stringIsReal(text));
        EXPECT_EQ(messageOf([&] { stringToReal(text); }),
                  std::string("stringToReal: Illegal floating-point format (") + text + ")");
    }
}

TEST(StringToBool, TakesDigitsOnlyExactAndWordsAfterTrimming) {
    struct Case {
        const char* text;
        bool want;
    };
    // The words are trimmed before they are compared and the digits are not: " true " is accepted,
    // but " 1 " is in the list of failures below.
    const Case cases[] = {{"true", true},     {"1", true},      {" true ", true},
                          {"\tfalse", false}, {"false", false}, {"0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(stringToBool(c.text), c.want);
        EXPECT_EQ(std::stob(c.text), c.want);
    }
    // Case matters, and neither a longer nor a shortened word is accepted.
    for (const char* text : {"yes", " 1 ", "0 ", "", "True", "truex", "tru"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf([&] { stringToBool(text); }),
                  std::string("stringToBool: Illegal bool format (") + text + ")");
    }
    EXPECT_TRUE(stringIsBool("true"));
    EXPECT_TRUE(stringIsBool("false"));
    // stringIsBool is narrower than stringToBool: it refuses " true" and "1", which stringToBool
    // converts. A false answer therefore does not mean that the conversion would raise.
    EXPECT_FALSE(stringIsBool(" true"));
    EXPECT_FALSE(stringIsBool("1"));
}

TEST(StringToChar, TakesTheOneByteLeftAfterTrimming) {
    EXPECT_EQ(stringToChar("  x\t"), 'x');
    // One byte counts as one character whatever its value.
    EXPECT_EQ(std::stoc("\xE9"), '\xE9');
    const std::string message = "stringToChar: string must contain exactly 1 non-whitespace character";
    EXPECT_EQ(messageOf([] { stringToChar("xy"); }), message);
    EXPECT_EQ(messageOf([] { stringToChar("   "); }), message);
    // Trimming takes white space off the ends alone, so three bytes are left and the text is
    // refused.
    EXPECT_EQ(messageOf([] { std::stoc("x y"); }), message);
}

TEST(DigitConversions, MapDigitsAndReportOthersInDecimal) {
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(charToInteger(integerToChar(i)), i);
    }
    EXPECT_EQ(messageOf([] { charToInteger('x'); }),
              "charToInteger: character is not numeric: 'x' (ASCII value 120)");
    // With a signed char the byte 0xE9 is 233 - 256 = -23, and the message shows that signed
    // value.
    EXPECT_EQ(messageOf([] { charToInteger('\xE9'); }),
              "charToInteger: character is not numeric: '\xE9' (ASCII value -23)");
    EXPECT_EQ(messageOf([] { integerToChar(10); }), "integerToChar: number must be between 0-9: 10");
    EXPECT_EQ(messageOf([] { integerToChar(-1); }), "integerToChar: number must be between 0-9: -1");
}

TEST(NumberToString, WritesTheRadixOrDecimal) {
    struct Case {
        long value;
        int radix;
        const char* asInt;
        const char* asLong;
    };
    // Radix 8 and 16 are honoured and the others here fall back to decimal, so 255 with radix 2
    // stays "255". Negative numbers show their two's complement bits in hexadecimal and octal: -1
    // gives 8 digits f as a 32-bit int and 16 as a 64-bit long. In decimal the minus sign is kept.
    const Case cases[] = {
        {255, 16, "ff", "ff"},
        {255, 8, "377", "377"},
        {255, 2, "255", "255"},
        {255, 10, "255", "255"},
        {-1, 16, "ffffffff", "ffffffffffffffff"},
        {-1, 8, "37777777777", "1777777777777777777777"},
        {-42, 10, "-42", "-42"},
        {-42, 3, "-42", "-42"},
        {0, 16, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " radix " + std::to_string(c.radix));
        EXPECT_EQ(integerToString(static_cast<int>(c.value), c.radix), c.asInt);
        EXPECT_EQ(longToString(c.value, c.radix), c.asLong);
    }
    EXPECT_EQ(integerToString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(longToString(std::numeric_limits<long>::min()), "-9223372036854775808");
}

TEST(NumberToString, RealsUseSixSignificantDigitsAndUpperCase) {
    struct Case {
        double value;
        const char* want;
    };
    // Plain notation is used while the decimal exponent lies between -4 and 5, so 100000 and
    // 0.0001 are written out, while 1000000 and 0.00001 switch to an exponent. Trailing zeros are
    // dropped, and the sign of a NaN is not shown.
    const Case cases[] = {
        {3.14159265, "3.14159"},
        {100000, "100000"},
        {1000000, "1E+06"},
        {0.00001, "1E-05"},
        {0.0001, "0.0001"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1e20, "1E+20"},
        {-1.5e-300, "-1.5E-300"},
        {0.0, "0"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
        {-std::nan(""), "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(realToString(c.value), c.want);
        EXPECT_EQ(doubleToString(c.value), c.want);
    }
}

TEST(NumberToString, NumbersIgnoreTheProcessLocale) {
    DecimalCommaLocale german;
    if (!german.active()) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    // Writing and reading both keep the point while the locale asks for a comma, and whole numbers
    // get no grouping marks.
    EXPECT_EQ(realToString(2.5), "2.5");
    EXPECT_DOUBLE_EQ(stringToReal("2.5"), 2.5);
    EXPECT_FALSE(stringIsReal("2,5"));
    EXPECT_EQ(integerToString(1234567), "1234567");
}

TEST(ToString, BoolCharAndPointerForms) {
    EXPECT_EQ(boolToString(true), "true");
    EXPECT_EQ(boolToString(false), "false");
    // The argument becomes a bool first, so each nonzero number counts as true.
    EXPECT_EQ(boolToString(2), "true");
    EXPECT_EQ(boolToString(0), "false");
    EXPECT_EQ(charToString('A'), "A");
    // Without overloads for bool and char these two would be promoted to int and give "1" and
    // "65".
    EXPECT_EQ(std::to_string(true), "true");
    EXPECT_EQ(std::to_string('A'), "A");
    EXPECT_EQ(std::to_string(65), "65");  // the standard int form is untouched
    EXPECT_EQ(pointerToString(nullptr), "nullptr");
    EXPECT_EQ(std::to_string(static_cast<void*>(nullptr)), "nullptr");
    EXPECT_EQ(pointerToString(reinterpret_cast<void*>(0x7f00ab)), "0x7f00ab");
    int local = 0;
    const std::string address = std::to_string(static_cast<void*>(&local));
    EXPECT_EQ(address.substr(0, 2), "0x");
    // Reads the text back as a number, as the address of a local differs from run to run.
    EXPECT_EQ(std::stoul(address, nullptr, 16), reinterpret_cast<std::uintptr_t>(&local));
}

TEST(StringSearch, FindsFromTheStartOrBackwards) {
    EXPECT_EQ(stringIndexOf("banana", "an"), 1);
    EXPECT_EQ(stringIndexOf("banana", "an", 2), 3);
    EXPECT_EQ(stringIndexOf("banana", 'n', 3), 4);
    EXPECT_EQ(stringIndexOf("banana", "x"), -1);
    // An empty text is found at the start index itself, up to and including the length: in "abc"
    // index 3 succeeds and 4 gives -1.
    EXPECT_EQ(stringIndexOf("abc", "", 2), 2);
    EXPECT_EQ(stringIndexOf("abc", "", 3), 3);
    EXPECT_EQ(stringIndexOf("abc", "", 4), -1);
    // A start index outside the text yields -1 and no error.
    EXPECT_EQ(stringIndexOf("abc", 'a', -1), -1);
    EXPECT_EQ(stringIndexOf("abc", 'c', 4), -1);

    EXPECT_EQ(stringLastIndexOf("banana", "an"), 3);
    // The index is the last place where a match may begin. "an" occurs at 1 and 3, so starting
    // from 2 gives 1 and starting from 3 gives 3.
    EXPECT_EQ(stringLastIndexOf("banana", "an", 2), 1);
    EXPECT_EQ(stringLastIndexOf("banana", "an", 3), 3);
    EXPECT_EQ(stringLastIndexOf("banana", 'a', 99), 5);
    EXPECT_EQ(stringLastIndexOf("banana", 'b', 0), 0);
    EXPECT_EQ(stringLastIndexOf("banana", "nab"), -1);
    EXPECT_EQ(stringLastIndexOf("abc", "", 1), 1);
    // A negative index searches from the end, unlike stringIndexOf, which finds nothing then. An
    // index past the end is treated as the end.
    EXPECT_EQ(stringLastIndexOf("abc", "", -5), 3);
    EXPECT_EQ(stringLastIndexOf("abc", "", 9), 3);

    EXPECT_TRUE(stringContains("banana", "nan"));
    EXPECT_TRUE(stringContains("banana", ""));
    EXPECT_TRUE(stringContains("banana", 'b'));
    EXPECT_FALSE(stringContains("", 'b'));
}

TEST(StringSearch, PrefixSuffixAndCaselessEquality) {
    // An empty text has no first character to compare, so the character form answers false, while
    // an empty prefix matches any text.
    EXPECT_FALSE(startsWith("", 'a'));
    EXPECT_TRUE(startsWith("abc", 'a'));
    EXPECT_TRUE(startsWith("abc", ""));
    EXPECT_TRUE(startsWith("abc", "ab"));
    // A prefix longer than the text is simply not found.
    EXPECT_FALSE(startsWith("ab", "abc"));
    EXPECT_FALSE(endsWith("", 'c'));
    EXPECT_TRUE(endsWith("abc", 'c'));
    EXPECT_TRUE(endsWith("abc", "bc"));
    EXPECT_TRUE(endsWith("abc", ""));
    EXPECT_FALSE(endsWith("bc", "abc"));
    EXPECT_TRUE(equalsIgnoreCase("ABC", "abc"));
    EXPECT_FALSE(equalsIgnoreCase("ab", "abc"));
    EXPECT_FALSE(equalsIgnoreCase("\xC9", "\xE9"));  // Latin-1 letters are not letters here
}

TEST(StringCase, MapsOnlyAsciiLetters) {
    // The bytes C3 89 are one accented letter in UTF-8. Both have to pass through unchanged, or
    // the text would no longer be valid UTF-8.
    const std::string mixed = "Hello, W\xC3\x89rld 9!";
    EXPECT_EQ(toLowerCase(mixed), "hello, w\xC3\x89rld 9!");
    EXPECT_EQ(toUpperCase(mixed), "HELLO, W\xC3\x89RLD 9!");
    std::string inPlace = mixed;
    toLowerCaseInPlace(inPlace);
    EXPECT_EQ(inPlace, toLowerCase(mixed));
    // Starts from the lower-cased text and must still equal the upper-cased original, since
    // lowering loses nothing but the case.
    toUpperCaseInPlace(inPlace);
    EXPECT_EQ(inPlace, toUpperCase(mixed));
    EXPECT_EQ(toLowerCase('Q'), 'q');
    EXPECT_EQ(toUpperCase('q'), 'Q');
    EXPECT_EQ(toUpperCase('\xE9'), '\xE9');
}

TEST(StringTrim, RemovesAsciiWhiteSpaceOnly) {
    struct Case {
        std::string text, both, start, end;
    };
    // Vertical tab, form feed and carriage return count as white space along with space, tab and
    // newline. White space inside the text stays.
    const Case cases[] = {
        {"\t x \n", "x", "x \n", "\t x"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"a b", "a b", "a b", "a b"},
        {"\v\f\r a \r\f\v", "a", "a \r\f\v", "\v\f\r a"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // a byte of 0x80 or above is never white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trim(c.text), c.both);
        EXPECT_EQ(trimStart(c.text), c.start);
        EXPECT_EQ(trimEnd(c.text), c.end);
        std::string s = c.text;
        trimInPlace(s);
        EXPECT_EQ(s, c.both);
        // Each in-place call changes s, so it is reset before the next one.
        s = c.text;
        trimStartInPlace(s);
        EXPECT_EQ(s, c.start);
        s = c.text;
        trimEndInPlace(s);
        EXPECT_EQ(s, c.end);
    }
}

TEST(StringSplit, KeepsInnerEmptyPiecesAndDropsTheTrailingOne) {
    struct Case {
        std::string text, delimiter;
        int limit;
        std::vector<std::string> want;
    };
    // The limit counts the cuts, not the pieces: with limit 1 "a,b,,c," gives "a" and the
    // untouched rest "b,,c,". Zero makes no cut and -1 sets no limit. One empty piece at the end
    // is dropped, so ",," gives two empty pieces instead of three, and an empty text gives none.
    const Case cases[] = {
        {"a,b,,c,", ",", -1, {"a", "b", "", "c"}},
        {"a,b,,c,", ",", 1, {"a", "b,,c,"}},
        {"a,b,,c,", ",", 2, {"a", "b", ",c,"}},
        {"a,b,,c,", ",", 0, {"a,b,,c,"}},
        {"a,b", ",", 9, {"a", "b"}},
        {"a,", ",", 1, {"a"}},
        {",a", ",", -1, {"", "a"}},
        {",,", ",", -1, {"", ""}},
        {"a  b ", " ", -1, {"a", "", "b"}},
        {"a--b----c", "--", -1, {"a", "b", "", "c"}},
        {"abc", "abcd", -1, {"abc"}},
        {"", ",", -1, {}},
        {"", ",", 0, {}},
        {"a,b", "", -1, {"a,b"}},  // an empty delimiter would be found at the same place for ever
        {"", "", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" at \"" + c.delimiter + "\" limit " + std::to_string(c.limit));
        const Vector<std::string> pieces = stringSplit(c.text, c.delimiter, c.limit);
        EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.want);
        // A delimiter of one character also goes through the char overload, which must give the
        // same pieces.
        if (c.delimiter.size() == 1) {
            const Vector<std::string> byChar = stringSplit(c.text, c.delimiter[0], c.limit);
            EXPECT_EQ(std::vector<std::string>(byChar.begin(), byChar.end()), c.want);
        }
    }
}

TEST(StringJoin, PutsTheDelimiterBetweenEachTwo) {
    EXPECT_EQ(stringJoin(Vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(stringJoin(Vector<std::string>{"a", "", "c"}, '|'), "a||c");
    EXPECT_EQ(stringJoin(Vector<std::string>{"only"}, ", "), "only");
    EXPECT_EQ(stringJoin(Vector<std::string>{}, ", "), "");
    // Joining restores the text because it does not end in a delimiter. From "a," the split drops
    // the last empty piece, so joining would give "a".
    const std::string text = ",x,,y";
    EXPECT_EQ(stringJoin(stringSplit(text, ','), ','), text);
}

TEST(StringReplace, ReplacesFromTheLeftNeverSearchingInsertedText) {
    struct Case {
        std::string text, old, replacement;
        int limit;
        std::string want;
        int count;
    };
    // Both 0 and -1 mean no limit here, whereas a limit of 0 stops stringSplit from cutting at
    // all. The search resumes behind the inserted text: in "aaa" each "a" becomes "aa", giving six
    // letters after 3 replacements, or five after 2. Matches do not overlap, so "aaaa" holds "aa"
    // twice.
    const Case cases[] = {
        {"aaa", "a", "aa", -1, "aaaaaa", 3},
        {"aaa", "a", "aa", 2, "aaaaa", 2},
        {"aaa", "a", "aa", 0, "aaaaaa", 3},
        {"abcabc", "bc", "", -1, "aa", 2},
        {"aaaa", "aa", "b", -1, "bb", 2},
        {"abc", "x", "y", -1, "abc", 0},
        {"abc", "", "y", -1, "abc", 0},  // an empty old text would be found at the same place for ever
        {"", "", "y", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.old + " / " + std::to_string(c.limit));
        EXPECT_EQ(stringReplace(c.text, c.old, c.replacement, c.limit), c.want);
        std::string s = c.text;
        // The in-place form returns how many replacements were made and leaves the result in s.
        EXPECT_EQ(stringReplaceInPlace(s, c.old, c.replacement, c.limit), c.count);
        EXPECT_EQ(s, c.want);
    }
    EXPECT_EQ(stringReplace("banana", 'a', 'o'), "bonono");
    EXPECT_EQ(stringReplace("banana", 'a', 'o', 2), "bonona");
    std::string s = "banana";
    // Replacing a character with itself still counts each occurrence.
    EXPECT_EQ(stringReplaceInPlace(s, 'a', 'a'), 3);
    EXPECT_EQ(stringReplaceInPlace(s, 'x', 'y', 1), 0);
}

TEST(StringPad, FillsToTheLengthAndNeverCuts) {
    EXPECT_EQ(padLeft("7", 3, '0'), "007");
    EXPECT_EQ(padRight("7", 3, '.'), "7..");
    EXPECT_EQ(padLeft("ab", 4), "  ab");
    EXPECT_EQ(padLeft("1234", 3, ' '), "1234");
    EXPECT_EQ(padRight("1234", 4), "1234");
    // A length below the current one, even a negative one, returns the text as it is.
    EXPECT_EQ(padLeft("x", -5), "x");
}

TEST(HtmlCoding, CodesTheFourSpecialBytesAndDecodesAmpersandLast) {
    EXPECT_EQ(htmlEncode("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e'f");
    // The ampersand of an existing entity is encoded as well, which is what lets decoding restore
    // the original text.
    EXPECT_EQ(htmlEncode("&lt;"), "&amp;lt;");
    for (const char* text : {"a&b<c>d\"e'f", "&lt;&amp;", "&&;;<<", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(htmlDecode(htmlEncode(text)), text);
    }
    // The ampersand must be decoded last. Were it first, "&amp;lt;" would turn into "&lt;" and
    // then into "<", undoing two levels of coding at once.
    EXPECT_EQ(htmlDecode("&amp;lt;"), "&lt;");
    // The apostrophe is left alone in both directions, so "&apos;" stays as it is, and so does an
    // ampersand that starts no known entity.
    EXPECT_EQ(htmlDecode("&lt;b&gt; &quot;x&quot; &amp;amp; &apos; &"), "<b> \"x\" &amp; &apos; &");
}

TEST(UrlCoding, EncodesEveryByteAndDecodesItBack) {
    // A space becomes a plus sign, as in HTML form data, and the tilde is kept.
    EXPECT_EQ(urlEncode("a b&c~"), "a+b%26c~");
    EXPECT_EQ(urlEncode("*-._~Az09"), "*-._~Az09");
    EXPECT_EQ(urlEncode("\n\xC3\xA9"), "%0A%C3%A9");
    // Escapes with lower-case hexadecimal digits are accepted, although encoding writes upper-case
    // ones.
    EXPECT_EQ(urlDecode("a+b%26c%7e"), "a b&c~");
    // Holds each byte value once, including 0, so code that stopped at a null byte would fail the
    // round trip.
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    EXPECT_EQ(urlDecode(urlEncode(every)), every);
    std::string s = every;
    urlEncodeInPlace(s);
    EXPECT_EQ(s, urlEncode(every));
    // At this point s holds the encoded text, and decoding it must bring back all 256 bytes.
    urlDecodeInPlace(s);
    EXPECT_EQ(s, every);
}

TEST(UrlCoding, DecodingRejectsBrokenEscapesAndStrayBytesWithoutChangingTheArgument) {
    const std::string invalid = "urlDecode: Invalid percent-encoding";
    // An escape needs two hexadecimal digits: the first two texts end too early, and the others
    // have a wrong digit in the first or the second place.
    for (const char* text : {"ab%4", "ab%", "%g0", "%0g"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf([&] { urlDecode(text); }), invalid);
    }
    EXPECT_EQ(messageOf([] { urlDecode("a b"); }), "urlDecode: Unexpected character in string: 32 ( )");
    // Decoding goes from left to right and reports the first byte it cannot accept, here the
    // equals sign and not the later 0xE9.
    EXPECT_EQ(messageOf([] { urlDecode("x=\xE9"); }), "urlDecode: Unexpected character in string: 61 (=)");
    EXPECT_EQ(messageOf([] { urlDecode("\xE9"); }), "urlDecode: Unexpected character in string: -23 (\xE9)");
    std::string s = "ok%2";
    EXPECT_THROW(urlDecodeInPlace(s), ErrorException);
    // The argument may be overwritten after the whole text has been decoded and not before, so the
    // valid start "ok" and the broken escape are both still there.
    EXPECT_EQ(s, "ok%2");
}
