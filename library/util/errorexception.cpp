/*
 * Carries an error's text from the point of failure to a handler: error() throws the exception,
 * which owns its message and a separate kind that starts as "error" and can be changed later.
 */
#include "errorexception.h"

#include <utility>

ErrorException::ErrorException(std::string message) : _message(std::move(message)) {}

ErrorException::~ErrorException() noexcept = default;

// The pointer refers to the exception's own string, so it must not be used after the exception is
// gone.
const char* ErrorException::what() const noexcept {
    return _message.c_str();
}

std::string ErrorException::getKind() const {
    return _kind;
}

std::string ErrorException::getMessage() const {
    return _message;
}

void ErrorException::setKind(const std::string& kind) {
    _kind = kind;
}

std::ostream& operator<<(std::ostream& out, const ErrorException& ex) {
    return out << "ErrorException: " << ex.what();
}

void error(const std::string& message) {
    throw ErrorException(message);
}
