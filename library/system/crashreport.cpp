/*
 * Turns a crash into a report on standard error. describeException names an escaped exception in
 * two strings, and writeReport lays out the text once for two sinks: reportFatalEvent writes
 * through std::cerr, reportFatalEventSignalSafe through bare write calls. The signal-safe path
 * cannot ask the toolkit for the application name, so it reads a fixed buffer that
 * rememberApplicationName must have filled beforehand.
 */
#include "crashreport.h"

#include "errorexception.h"
#include "stringlib.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iostream>
#include <typeinfo>

#include <unistd.h>

namespace {

const char* const UNKNOWN_EXCEPTION_MESSAGE = "An exception was thrown during program execution";
const char* const UNKNOWN_EXCEPTION_DETAILS = "(details of exception unknown)";

// The application name, kept where a signal handler can read it without allocating.
char rememberedApplicationName[256] = "";

// The string is made on first use and never deleted, so the name can still be read while static
// objects are being destroyed at exit.
std::string& programName() {
    static std::string& name = *new std::string();
    return name;
}

// ---- the report, written the same way to either sink ----

// Writes straight to the process's standard error: the only output a signal handler may do.
struct FileDescriptorSink {
    // One write call may take only part of the text, so the loop goes on from where it stopped. An
    // error or a zero result drops the rest, since there is nowhere left to report it.
    void write(const char* text, size_t length) {
        while (length > 0) {
            const ssize_t written = ::write(STDERR_FILENO, text, length);
            if (written <= 0) {
                return;
            }
            text += written;
            length -= static_cast<size_t>(written);
        }
    }
    void endLine() { write("\n", 1); }
};

struct ErrorStreamSink {
    void write(const char* text, size_t length) {
        std::cerr.write(text, static_cast<std::streamsize>(length));
    }
    void endLine() { std::cerr << std::endl; }
};

template <typename Sink>
void writeText(Sink& sink, const char* text) {
    sink.write(text, std::strlen(text));
}

// Both sinks need only write and endLine. Nothing here may allocate or lock, because the signal
// handler's report runs through the same code; the texts must not be null.
template <typename Sink>
void writeReport(Sink& sink, const char* applicationName, const char* message, const char* details) {
    sink.endLine();
    writeText(sink, "*** VELTRAM LIBRARY");
    sink.endLine();
    writeText(sink, "*** The ");
    writeText(sink, applicationName);
    writeText(sink, " program has terminated unexpectedly (crashed)");
    sink.endLine();
    writeText(sink, "*** ");
    writeText(sink, message);
    sink.endLine();
    sink.endLine();
    writeText(sink, "    ");
    // Indents each line of the details without copying them: "a\nb" comes out as "    a" and "
    // b". Empty details still give one line of four blanks.
    for (const char* line = details;;) {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) {
            writeText(sink, line);
            break;
        }
        sink.write(line, static_cast<size_t>(end - line));
        sink.endLine();
        writeText(sink, "    ");
        line = end + 1;
    }
    sink.endLine();
    sink.endLine();
    writeText(sink, "*** To get more information about a program crash,");
    sink.endLine();
    writeText(sink, "*** run your program again under the debugger.");
    sink.endLine();
    sink.endLine();
}

}  // namespace

namespace exceptions {

std::string getProgramName() {
    return programName();
}

// Reports read the remembered copy, so a name set here shows up there only after the next
// rememberApplicationName.
void setProgramName(const char* name) {
    programName() = name == nullptr ? "" : name;
}

void describeException(std::exception_ptr exception, std::string& message, std::string& details) {
    message = UNKNOWN_EXCEPTION_MESSAGE;
    details = UNKNOWN_EXCEPTION_DETAILS;
    if (!exception) {
        return;
    }
    // Rethrowing is the way to learn the type behind an exception_ptr. The handlers for strings
    // and numbers change only the details and keep the general message: a thrown 42 gives "int
    // exception 42".
    try {
        std::rethrow_exception(exception);
    } catch (const ErrorException& ex) {
        message = "A fatal error was reported:";
        details = ex.what();
    } catch (const std::exception& ex) {
        message = "A C++ standard exception was thrown during program execution";
        const char* rawName = typeid(ex).name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(rawName, nullptr, nullptr, &status);
        // If demangling fails, the raw type name stands in. A std::runtime_error("bad") reads
        // "std::runtime_error bad".
        details = std::string(status == 0 && demangled != nullptr ? demangled : rawName) + " " + ex.what();
        // The demangled name is allocated with malloc, hence free, which also accepts null.
        std::free(demangled);
    } catch (const std::string& text) {
        details = text;
    } catch (const char* text) {
        details = text == nullptr ? "" : text;
    } catch (int number) {
        details = "int exception " + std::to_string(number);
    } catch (double number) {
        details = "double exception " + realToString(number);
    } catch (...) {
        message = "An unexpected exception was thrown during program execution";
    }
}

void flushProgramOutput() {
    std::cout.flush();
    std::fflush(stdout);  // output written through the C library, or with the streams unsynchronised
}

void reportFatalEvent(const std::string& message, const std::string& details) {
    flushProgramOutput();
    std::string applicationName = rememberedApplicationName;
    if (QCoreApplication::instance() != nullptr) {
        applicationName = QCoreApplication::applicationName().toStdString();
    }
    ErrorStreamSink sink;
    writeReport(sink, applicationName.c_str(), message.c_str(), details.c_str());
    std::cerr.flush();
}

void rememberApplicationName() {
    const std::string name = QCoreApplication::instance() != nullptr
                                 ? QCoreApplication::applicationName().toStdString()
                                 : programName();
    // Copies at most 255 characters, so the last byte stays zero and ends a longer name. strncpy
    // fills the rest with zeros, leaving nothing of an earlier name.
    std::strncpy(rememberedApplicationName, name.c_str(), sizeof(rememberedApplicationName) - 1);
}

void reportFatalEventSignalSafe(const char* message, const char* details) {
    FileDescriptorSink sink;
    writeReport(sink, rememberedApplicationName, message, details);
}

}  // namespace exceptions
