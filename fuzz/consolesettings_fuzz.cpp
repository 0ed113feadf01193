// The console's settings file on arbitrary text: parsed, applied to setters that refuse as the console's
// own may, and read back from a private file of this user.
#include "settingsfile.h"
#include "errorexception.h"

#include "fuzzfiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int applied = 0;
    const consolesettings::SettingsTarget target{
        [&applied](const std::string& font) {
            applied++;
            if (font.find('!') != std::string::npos) {
                error("setFont: refused");
            }
        },
        [&applied](const std::string&) { applied++; },
        [&applied](const std::string&) { applied++; },
    };
    const Vector<consolesettings::Setting> settings = consolesettings::parseSettings(text);
    consolesettings::applySettings(settings, target);

    const TemporaryFile file(text);
    const bool loaded = consolesettings::loadSettingsFile(file.path(), target);
    if (loaded != (static_cast<long>(text.size()) <= consolesettings::SIZE_LIMIT)) {
        abort();
    }
    return 0;
}
