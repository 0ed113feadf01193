#pragma once
// Argument checks run at the top of public operations. A failing check raises one message composed of the
// caller's name, ": ", the value's name and a detail text; a passing check does nothing, not even put its
// message together: the names are only viewed (a literal costs no allocation) and the numbers are formatted
// once a check has failed, so a check may sit in a per-pixel or per-cell loop.

#include <string>
#include <string_view>

namespace require {

void require(bool test, std::string_view caller = "", std::string_view details = "");

void inRange(int value, int min, int max, std::string_view caller = "", std::string_view valueName = "",
             std::string_view details = "");
void inRange(double value, double min, double max, std::string_view caller = "",
             std::string_view valueName = "", std::string_view details = "");

void inRange2D(int x, int y, int maxX, int maxY, std::string_view caller = "",
               std::string_view xValueName = "", std::string_view yValueName = "",
               std::string_view details = "");
void inRange2D(int x, int y, int minX, int minY, int maxX, int maxY, std::string_view caller = "",
               std::string_view xValueName = "", std::string_view yValueName = "",
               std::string_view details = "");
void inRange2D(double x, double y, double maxX, double maxY, std::string_view caller = "",
               std::string_view xValueName = "", std::string_view yValueName = "",
               std::string_view details = "");
void inRange2D(double x, double y, double minX, double minY, double maxX, double maxY,
               std::string_view caller = "", std::string_view xValueName = "",
               std::string_view yValueName = "", std::string_view details = "");

void nonEmpty(const std::string& str, std::string_view caller = "", std::string_view valueName = "",
              std::string_view details = "");

void nonNegative(int value, std::string_view caller = "", std::string_view valueName = "",
                 std::string_view details = "");
void nonNegative(long value, std::string_view caller = "", std::string_view valueName = "",
                 std::string_view details = "");
void nonNegative(double value, std::string_view caller = "", std::string_view valueName = "",
                 std::string_view details = "");

void nonNegative2D(int x, int y, std::string_view caller = "", std::string_view xValueName = "",
                   std::string_view yValueName = "", std::string_view details = "");
void nonNegative2D(double x, double y, std::string_view caller = "", std::string_view xValueName = "",
                   std::string_view yValueName = "", std::string_view details = "");

void nonNull(const void* ptr, std::string_view caller = "", std::string_view valueName = "",
             std::string_view details = "");

void positive(int value, std::string_view caller = "", std::string_view valueName = "",
              std::string_view details = "");
void positive(double value, std::string_view caller = "", std::string_view valueName = "",
              std::string_view details = "");

// Composes the message from its pieces and raises it; never returns.
[[noreturn]] void _errorMessage(std::string_view caller, std::string_view valueName,
                                std::string_view details);

}  // namespace require
