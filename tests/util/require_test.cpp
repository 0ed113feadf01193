/*
 * Pins the wording of the errors raised by the argument checks and the behaviour of the exception
 * that carries them. Most cases sit in one table of calls that must fail; messageOf runs each call
 * and its message is compared as a whole, so names, spacing and number format are all part of the
 * contract. Passing values, NaN and a locale with a decimal comma are covered separately.
 */
#include "errorexception.h"
#include "require.h"

#include <gtest/gtest.h>

#include "decimalcommalocale.h"
#include "errormessage.h"

#include <functional>
#include <sstream>
#include <string>

TEST(ErrorException, HoldsMessageAndKindAndPrintsWithPrefix) {
    ErrorException ex("Vector::get: bad");
    EXPECT_EQ(ex.getKind(), "error");
    EXPECT_EQ(ex.getMessage(), "Vector::get: bad");
    EXPECT_STREQ(ex.what(), "Vector::get: bad");
    // Changing the kind does not change the printed form: the prefix below stays "ErrorException:
    // ". The prefix is added by the stream operator alone, as what() and getMessage() return the
    // bare text.
    ex.setKind("fatal");
    EXPECT_EQ(ex.getKind(), "fatal");
    std::ostringstream out;
    out << ex;
    EXPECT_EQ(out.str(), "ErrorException: Vector::get: bad");

    EXPECT_EQ(messageOf([] { error(""); }), "");
    // The exception derives from std::exception, so a general handler catches it too.
    EXPECT_THROW(error("x"), std::exception);
}

TEST(Require, ComposesEveryCheckMessage) {
    struct Case {
        const char* label;
        // Each lambda has its own type, and std::function lets them share one table.
        std::function<void()> call;
        const char* want;
    };
    // A typed null pointer; another row passes a bare nullptr, so nonNull has to accept both.
    const int* nothing = nullptr;
    // A message is the caller, a colon, the value's name and the details. An empty caller drops
    // the colon too, and custom details replace the standard wording right after the name. The 2D
    // checks without minimums start at (0,0) and test x first: (12,30) against (9,9) blames "row"
    // though both are out, while (3,12) blames "col". Doubles print with six decimals. Negative
    // zero is not positive and prints as -0.000000. A range from 9 to 0 holds no value, so 5 fails
    // it.
    const Case cases[] = {
        {"nonNull", [&] { require::nonNull(nothing, "GFont::boldFont", "interactor"); },
         "GFont::boldFont: interactor must be non-null"},
        {"inRange double", [] { require::inRange(1.5, 0.0, 1.0, "GObject::setOpacity"); },
         "GObject::setOpacity: value must be between 0.000000 and 1.000000 inclusive but was 1.500000"},
        {"inRange int below", [] { require::inRange(-1, 0, 9, "C::op", "index"); },
         "C::op: index must be between 0 and 9 inclusive but was -1"},
        {"inRange int above", [] { require::inRange(10, 0, 9, "C::op", "index"); },
         "C::op: index must be between 0 and 9 inclusive but was 10"},
        {"inRange empty range", [] { require::inRange(5, 9, 0, "C::op"); },
         "C::op: value must be between 9 and 0 inclusive but was 5"},
        {"nonEmpty default name", [] { require::nonEmpty("", "C::op"); }, "C::op: string must not be empty"},
        {"nonNegative int", [] { require::nonNegative(-3, "C::op", "count"); },
         "C::op: count must be non-negative but was -3"},
        {"nonNegative long", [] { require::nonNegative(-4L, "C::op"); },
         "C::op: value must be non-negative but was -4"},
        {"nonNegative double", [] { require::nonNegative(-1.0, "GInteractor::setSize", "width"); },
         "GInteractor::setSize: width must be non-negative but was -1.000000"},
        {"nonNegative2D y", [] { require::nonNegative2D(1, -2, "C::op", "x", "y"); },
         "C::op: y must be non-negative but was -2"},
        {"positive int", [] { require::positive(0, "C::op", "size"); },
         "C::op: size must be positive but was 0"},
        {"positive negative zero", [] { require::positive(-0.0, "C::op"); },
         "C::op: value must be positive but was -0.000000"},
        {"custom details replace own", [] { require::nonNull(nullptr, "C::op", "widget", " is gone"); },
         "C::op: widget is gone"},
        {"empty caller", [] { require::positive(-1, "", "n"); }, "n must be positive but was -1"},
        {"require leaves the value name out",
         [] { require::require(false, "C::op", "max (1) is less than min"); },
         "C::op: max (1) is less than min"},
        {"require without details", [] { require::require(false, "C::op"); }, "C::op"},
        {"2D x first", [] { require::inRange2D(12, 30, 9, 9, "G::set", "row", "col"); },
         "G::set: row must be between (0,0)-(9,9) inclusive but was (12,30)"},
        {"2D y", [] { require::inRange2D(3, 12, 9, 9, "G::set", "row", "col"); },
         "G::set: col must be between (0,0)-(9,9) inclusive but was (3,12)"},
        {"2D with minimums", [] { require::inRange2D(0, 0, 1, 1, 5, 5, "G::set"); },
         "G::set: value must be between (1,1)-(5,5) inclusive but was (0,0)"},
        {"2D double", [] { require::inRange2D(0.5, 2.0, 1.0, 1.0, "G::set"); },
         "G::set: value must be between (0.000000,0.000000)-(1.000000,1.000000) inclusive but was "
         "(0.500000,2.000000)"},
        {"2D custom details for both",
         [] { require::inRange2D(4, 12, 9, 9, "G::set", "row", "col", " is off"); }, "G::set: col is off"},
        {"names from strings",
         [] { require::inRange(7, 0, 5, std::string("G::") + "get", std::string("i")); },
         "G::get: i must be between 0 and 5 inclusive but was 7"},
        {"message alone", [] { require::_errorMessage("C::op", "", ""); }, "C::op"},
    };
    for (const Case& c : cases) {
        // Adds the label to a failure report, since the rows share one assertion.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(messageOf(c.call), c.want);
    }
}

TEST(Require, PassingChecksDoNothingAndNaNFails) {
    // Both ends of a range belong to it, and the caller's name may be left out.
    EXPECT_NO_THROW(require::inRange(0, 0, 9));
    EXPECT_NO_THROW(require::inRange(9, 0, 9));
    // Negative zero compares equal to 0, so it passes here although `positive` rejects it.
    EXPECT_NO_THROW(require::nonNegative(-0.0));
    EXPECT_NO_THROW(require::require(true));
    EXPECT_NO_THROW(require::inRange2D(9, 9, 9, 9));
    // Comparisons such as < and >= are false for NaN. A check must therefore demand that the value
    // lies inside the range; one that looked for a value below the minimum or above the maximum
    // would let NaN through. The same goes for a NaN bound.
    const double nan = 0.0 / 0.0;
    EXPECT_THROW(require::inRange(nan, 0.0, 1.0), ErrorException);
    EXPECT_THROW(require::nonNegative(nan), ErrorException);
    EXPECT_THROW(require::inRange(0.5, nan, 1.0), ErrorException);
}

TEST(Require, NumbersIgnoreTheProcessLocale) {
    // Declared outside the block so that the text composed under the other locale can be compared
    // after that locale object is gone.
    std::string message;
    {
        DecimalCommaLocale decimalComma;
        // Without such a locale the check would pass and prove nothing, so the test is reported as
        // skipped.
        if (!decimalComma.active()) {
            GTEST_SKIP() << "no locale with a decimal comma can be made here";
        }
        message = messageOf([] { require::inRange(1.5, 0.0, 1.0, "C::op"); });
    }
    EXPECT_EQ(message, "C::op: value must be between 0.000000 and 1.000000 inclusive but was 1.500000");
}
