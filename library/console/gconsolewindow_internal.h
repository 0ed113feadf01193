#pragma once
// The small toolkit-side helpers that the console's output, line editing and input files share: the text
// area's editor and the character format of a kind of text. Library sources of the console only.

#include "gtextarea.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextEdit>

#include <string>

namespace veltramlib {
namespace consolewindow {

inline QTextEdit* editorOf(GTextArea* area) {
    return static_cast<QTextEdit*>(area->getWidget());
}

inline QTextCharFormat formatOf(const std::string& color, bool bold) {
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(QString::fromStdString(color))));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

}  // namespace consolewindow
}  // namespace veltramlib
