#pragma once
// The character format of each kind of text in the console, which its output, line editing and input files
// share. Library sources of the console only.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <string>

namespace veltramlib {
namespace consolewindow {

inline QTextCharFormat formatOf(const std::string& color, bool bold) {
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(QString::fromStdString(color))));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

}  // namespace consolewindow
}  // namespace veltramlib
