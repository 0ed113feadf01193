#pragma once
// Runs a call and answers the message of the ErrorException it raised, or "<no error>".

#include <functional>
#include <string>

#include "errorexception.h"

inline std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ErrorException& ex) {
        return ex.what();
    }
    return "<no error>";
}

// The two lines every iterator raises once its collection changed behind it.
inline const std::string kModified =
    "A collection was modified during iteration, which invalidates operation.\n"
    "Do not modify a collection within a for-each loop!";
