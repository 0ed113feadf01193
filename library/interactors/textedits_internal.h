#pragma once
// Cursor and scroll steps shared by the widgets built on the toolkit's rich-text editor (the text area and
// the browser pane). GUI thread only.
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace veltramlib {
namespace textedits {

// Moves the editor's cursor without selecting; the view follows only where the caller asks for it.
inline void moveCursor(QTextEdit* edit, QTextCursor::MoveOperation where) {
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(where, QTextCursor::MoveAnchor);
    edit->setTextCursor(cursor);
}

// Both the value and the slider: a slider being dragged would otherwise put the old position back.
inline void scrollVertically(QTextEdit* edit, bool toBottom) {
    QScrollBar* bar = edit->verticalScrollBar();
    const int position = toBottom ? bar->maximum() : 0;
    bar->setValue(position);
    bar->setSliderPosition(position);
}

}  // namespace textedits
}  // namespace veltramlib
