#pragma once
// The comparison window: the expected text on the left and the actual text on the right, each with line
// numbers, and below them the comparison's report with its quoted lines coloured (expected green, actual
// red). Scrolling either upper text scrolls the other to the same place; Escape hides the window.
//
// The comparison is made on the calling thread; the window is built on the GUI thread while the caller
// waits, and lives as long as the process: the object only records the widgets it made, and neither it nor
// the window is ever destroyed by the library. It opens at the top of each text. A text too large to lay
// out in one go is shown a part at a time, in turns of the event loop, so the GUI thread is never busy
// with it for long; a text of a hundred lines or so is complete when the window opens.

#include <string>

#include "ggenericinteractor.h"

class GTextArea;
class GWindow;
class QSplitter;

class GDiffGui {
public:
    static const std::string COLOR_EXPECTED;
    static const std::string COLOR_EXPECTED_DARK_MODE;
    static const std::string COLOR_STUDENT;
    static const std::string COLOR_STUDENT_DARK_MODE;
    static const std::string COLOR_LINE_NUMBERS;
    static const std::string COLOR_LINE_NUMBERS_DARK_MODE;
    // Line numbers are always shown.
    static const bool LINE_NUMBERS;

    // Opens a new window comparing the texts with the comparison flags (see diff.h) and returns once it is
    // on the screen (its text perhaps still going in). The last flag is accepted and has no effect.
    static void showDialog(const std::string& name1, const std::string& text1, const std::string& name2,
                           const std::string& text2, int diffFlags = 0, bool showCheckBoxes = false);

    GDiffGui(const std::string& name1, const std::string& text1, const std::string& name2,
             const std::string& text2, int diffFlags = 0, bool showCheckBoxes = false);
    // Forgets the widgets; destroys none of them and leaves the window as it is.
    virtual ~GDiffGui();

    // Fills the area with the text's lines, each after its number (none for the first line, the title)
    // padded to the width of the largest, and control characters shown as escapes. GUI thread.
    void setupLeftRightText(GTextArea* textArea, const std::string& text);
    // Appends the report's lines to the report area, the quoted expected and actual lines in their
    // colours. GUI thread.
    void setupDiffText(const std::string& diffs);
    // Gives the other upper area the vertical scroll position of the left one (true) or the right one
    // (false), within the other's range.
    void syncScrollBars(bool leftToRight);

private:
    GWindow* _window = nullptr;
    QSplitter* _leftRightSplitter = nullptr;
    QSplitter* _topBottomSplitter = nullptr;
    GTextArea* _textAreaLeft = nullptr;
    GTextArea* _textAreaRight = nullptr;
    GTextArea* _textAreaBottom = nullptr;
    GGenericInteractor<QSplitter>* _leftRightInteractor = nullptr;
    GGenericInteractor<QSplitter>* _topBottomInteractor = nullptr;
};
