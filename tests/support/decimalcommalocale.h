#pragma once
// A test fixture piece: switches the C library's locale (LC_ALL) to one that writes a decimal comma, for
// the life of the object, so tests can show that the library's number texts ignore the process locale.
// When the machine has only the locale sources, the locale is compiled into a private folder once.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        _saved = old ? old : "C";
        _active = select() || (compileIntoPrivateFolder() && select());
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, _saved.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // True when the locale is in force and really writes 0.5 as "0,5".
    bool active() const { return _active; }

private:
    static bool select() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            return false;
        }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        return std::string(probe) == "0,5";
    }

    static bool compileIntoPrivateFolder() {
        static const bool compiled = [] {
            char folder[] = "/tmp/veltram-locale-XXXXXX";
            if (mkdtemp(folder) == nullptr) {
                return false;
            }
            const std::string command =
                std::string("localedef -i de_DE -f UTF-8 ") + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                return false;
            }
            setenv("LOCPATH", folder, 1);
            return true;
        }();
        return compiled;
    }

    std::string _saved;
    bool _active = false;
};
