#pragma once
// The small toolkit-side helpers that the console's output, line editing and input files share: the text
// area's editor, the character format of a kind of text, and the end of a carriage-return pair when an
// input line joins the transcript. Library sources of the console only.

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

// Under the output mutex, when an input line joins the transcript: a piece printed after it is no longer the
// line end that the stream cut off a return just before, so it must not be merged into that return.
inline void endCarriageReturnPairs(bool (&afterCarriageReturn)[2]) {
    afterCarriageReturn[0] = afterCarriageReturn[1] = false;
}

}  // namespace consolewindow
}  // namespace veltramlib
