#pragma once
// The library's one exception type, and `error`, through which every misuse and failed operation is reported.

#include <exception>
#include <ostream>
#include <string>

class ErrorException : public std::exception {
public:
    explicit ErrorException(std::string message);
    ~ErrorException() noexcept override;

    const char* what() const noexcept override;
    virtual std::string getKind() const;
    virtual std::string getMessage() const;
    void setKind(const std::string& kind);

private:
    std::string _kind = "error";
    std::string _message;
};

std::ostream& operator<<(std::ostream& out, const ErrorException& ex);

// Throws an ErrorException holding a copy of the message; prints nothing.
[[noreturn]] void error(const std::string& message);
