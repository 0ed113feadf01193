// The comparison window: the three panes' text and colours, Escape, and the scroll synchronisation.

#include "gdiffgui.h"

#include "consolesettings.h"
#include "guitest.h"
#include "gwindow.h"
#include "stringlib.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pointers stay null for whatever openDiff could not find, and the toolkit owns the widgets. left
// and right are filled together, after window and bottom, so a test that checks left for null also
// knows that a window and its two-part upper splitter were found.
struct DiffWindow {
    QWidget* window = nullptr;
    QTextEdit* left = nullptr;
    QTextEdit* right = nullptr;
    QTextEdit* bottom = nullptr;
};

// Opens a comparison window and finds its toolkit parts: the window that was not there before, its
// vertical splitter (upper splitter, then the report) and the upper splitter's two areas.
DiffWindow openDiff(const std::string& expected, const std::string& actual, int flags = 0) {
    // The snapshot has to be taken before the new window opens. Windows from earlier tests, hidden
    // or still showing, carry the same title, so the title alone could pick an old one. Widgets
    // may be touched on the GUI thread alone, hence onGui around each access.
    const QSet<QWidget*> before = guitest::onGui([] {
        const QWidgetList list = QApplication::topLevelWidgets();
        return QSet<QWidget*>(list.begin(), list.end());
    });
    GDiffGui::showDialog("Expected Output", expected, "Your Output", actual, flags, false);
    return guitest::onGui([&before] {
        DiffWindow found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (before.contains(widget) || widget->windowTitle() != "Compare Output") {
                continue;
            }
            // findChildren searches the whole tree, so it returns the nested upper splitter as
            // well as the outer one. The orientation tells them apart: the outer one is vertical
            // and holds the upper splitter at 0 and the report at 1.
            for (QSplitter* splitter : widget->findChildren<QSplitter*>()) {
                if (splitter->orientation() == Qt::Vertical && splitter->count() == 2) {
                    auto* upper = qobject_cast<QSplitter*>(splitter->widget(0));
                    found.window = widget;
                    found.bottom = qobject_cast<QTextEdit*>(splitter->widget(1));
                    // qobject_cast yields null for a widget of another type, so a changed layout
                    // shows up as a null pointer in the test's assertion and not as a crash here.
                    if (upper != nullptr && upper->count() == 2) {
                        found.left = qobject_cast<QTextEdit*>(upper->widget(0));
                        found.right = qobject_cast<QTextEdit*>(upper->widget(1));
                    }
                }
            }
        }
        return found;
    });
}

// toPlainText joins the document's blocks with "\n", so an expected text that ends in "\n" also
// states that the document ends with an empty block.
std::string plainText(QTextEdit* edit) {
    return guitest::onGui([edit] { return edit->toPlainText().toStdString(); });
}

// Each run of one colour on the line, as "colour:text".
std::vector<std::string> coloredRuns(QTextEdit* edit, int line) {
    return guitest::onGui([edit, line] {
        std::vector<std::string> runs;
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back(fragment.charFormat().foreground().color().name().toStdString() + ":" +
                           fragment.text().toStdString());
        }
        return runs;
    });
}

// The default text colour depends on the theme, so it is read from the area's palette at run time
// instead of being written into the expectations.
std::string textColorOf(QTextEdit* edit) {
    return guitest::onGui(
        [edit] { return edit->palette().color(edit->foregroundRole()).name().toStdString(); });
}

std::string mode(const std::string& light, const std::string& dark) {
    return GWindow::chooseLightDarkModeColor(light, dark);
}

}  // namespace

TEST(GDiffGui, ShowsNumberedTextsAndAColouredReport) {
    const DiffWindow diff = openDiff("a\nb\n", "a\nx\n");
    ASSERT_NE(diff.left, nullptr);
    ASSERT_NE(diff.right, nullptr);
    ASSERT_NE(diff.bottom, nullptr);
    EXPECT_TRUE(guitest::onGui([&] { return diff.window->isVisible(); }));
    EXPECT_EQ(guitest::onGui([&] { return diff.window->size(); }), QSize(800, 600));
    for (QTextEdit* area : {diff.left, diff.right, diff.bottom}) {
        EXPECT_TRUE(guitest::onGui([&] { return area->isVisible(); }));
    }

    // With two lines the number column is one digit wide, followed by two spaces; the title has no
    // number and gets three spaces in its place, so it lines up with the text below.
    EXPECT_EQ(plainText(diff.left), "   Expected Output:\n1  a\n2  b\n");
    EXPECT_EQ(plainText(diff.right), "   Your Output:\n1  a\n2  x\n");
    EXPECT_EQ(plainText(diff.bottom), "Differences:\nLine 2 does not match\nEXPECTED < b\nSTUDENT  > x\n");

    const std::string numbers = mode("#888888", "#aaaaaa");
    const std::string text = textColorOf(diff.left);
    // The title's blank number column is a run of its own in the number colour, which shows that
    // the prefix and the text are coloured separately even where no number stands.
    EXPECT_EQ(coloredRuns(diff.left, 0),
              (std::vector<std::string>{numbers + ":   ", text + ":Expected Output:"}));
    EXPECT_EQ(coloredRuns(diff.left, 2), (std::vector<std::string>{numbers + ":2  ", text + ":b"}));

    const std::string reportText = textColorOf(diff.bottom);
    EXPECT_EQ(coloredRuns(diff.bottom, 1), std::vector<std::string>{reportText + ":Line 2 does not match"});
    EXPECT_EQ(coloredRuns(diff.bottom, 2),
              std::vector<std::string>{mode("#009900", "#55ff44") + ":EXPECTED < b"});
    EXPECT_EQ(coloredRuns(diff.bottom, 3),
              std::vector<std::string>{mode("#bb0000", "#f47862") + ":STUDENT  > x"});
}

TEST(GDiffGui, TheNumberColumnCountsTheTitleLineAndControlCharactersShowAsEscapes) {
    // Nine lines and the title make ten, so the left column is two digits wide and 1 becomes " 1".
    // Eight lines and the title make nine, so the right column stays at one digit. Each side gets
    // its own width.
    const DiffWindow nine = openDiff("1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\n5\n6\n7\n8\n");
    ASSERT_NE(nine.left, nullptr);
    EXPECT_EQ(plainText(nine.left),
              "    Expected Output:\n 1  1\n 2  2\n 3  3\n 4  4\n 5  5\n 6  6\n 7  7\n 8  8\n 9  9\n");
    EXPECT_EQ(plainText(nine.right), "   Your Output:\n1  1\n2  2\n3  3\n4  4\n5  5\n6  6\n7  7\n8  8\n");

    // The two bytes of the UTF-8 "é", 0xc3 and 0xa9, are escaped one by one as decimal numbers,
    // \195 and \169, while a tab becomes \t. The report below uses the same escapes as the panes.
    const DiffWindow escaped = openDiff("tab\there\n", "caf\xc3\xa9\n");
    ASSERT_NE(escaped.left, nullptr);
    EXPECT_EQ(plainText(escaped.left), "   Expected Output:\n1  tab\\there\n");
    EXPECT_EQ(plainText(escaped.right), "   Your Output:\n1  caf\\195\\169\n");
    EXPECT_EQ(plainText(escaped.bottom),
              "Differences:\nLine 1 does not match\nEXPECTED < tab\\there\nSTUDENT  > caf\\195\\169\n");
}

TEST(GDiffGui, EqualTextsReportNoDifferencesInTheAreasOwnColour) {
    const DiffWindow diff = openDiff("same\n", "same\n");
    ASSERT_NE(diff.bottom, nullptr);
    EXPECT_EQ(plainText(diff.bottom), "Differences:\nNo differences found\n");
    EXPECT_EQ(coloredRuns(diff.bottom, 1),
              std::vector<std::string>{textColorOf(diff.bottom) + ":No differences found"});
}

TEST(GDiffGui, EscapeInATextAreaOrOnTheWindowHidesIt) {
    // Each pass opens a window of its own, because the first pass leaves its window hidden.
    for (int target = 0; target < 2; target++) {
        SCOPED_TRACE(target == 0 ? "text area" : "window");
        const DiffWindow diff = openDiff("a\n", "b\n");
        ASSERT_NE(diff.right, nullptr);
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the visibility can be checked straight afterwards.
        guitest::onGui([&] {
            QWidget* receiver = target == 0 ? static_cast<QWidget*>(diff.right) : diff.window;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            QApplication::sendEvent(receiver, &press);
        });
        EXPECT_FALSE(guitest::onGui([&] { return diff.window->isVisible(); }));
    }
    // Other keys leave the window open.
    const DiffWindow diff = openDiff("a\n", "b\n");
    guitest::onGui([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(diff.left, &press);
    });
    EXPECT_TRUE(guitest::onGui([&] { return diff.window->isVisible(); }));
}

TEST(GDiffGui, ScrollingOneUpperAreaScrollsTheOtherAsFarAsItGoes) {
    std::string longText;
    std::string shortText;
    for (int i = 1; i <= 300; i++) {
        longText += "line " + std::to_string(i) + "\n";
        if (i <= 120) {
            shortText += "line " + std::to_string(i) + "\n";
        }
    }
    const DiffWindow diff = openDiff(longText, shortText);
    ASSERT_NE(diff.left, nullptr);
    // This reads a widget, so it is called inside onGui like everything else that does.
    auto scrollBar = [](QTextEdit* edit) { return edit->verticalScrollBar(); };
    // A scroll bar's maximum is 0 until the text has been laid out, and setValue would then clamp
    // every position to 0.
    ASSERT_TRUE(guitest::waitUntil(
        [&] { return guitest::onGui([&] { return scrollBar(diff.right)->maximum() > 0; }); }));
    const int rightMax = guitest::onGui([&] { return scrollBar(diff.right)->maximum(); });
    // The rest of the test needs the 300-line side to reach further than the 120-line side;
    // otherwise there is no position past the right area's end.
    ASSERT_GT(guitest::onGui([&] { return scrollBar(diff.left)->maximum(); }), rightMax);

    guitest::onGui([&] { scrollBar(diff.left)->setValue(5); });
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.right)->value(); }), 5);
    guitest::onGui([&] { scrollBar(diff.right)->setValue(7); });
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.left)->value(); }), 7);

    // Past the right area's end: the right one stops at its end and pulls the left one back to it.
    guitest::onGui([&] { scrollBar(diff.left)->setValue(scrollBar(diff.left)->maximum()); });
    // Setting the left bar to its maximum sends the right one the same value, which is clamped to
    // rightMax. That is a change for the right bar, so it passes rightMax back to the left.
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.right)->value(); }), rightMax);
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.left)->value(); }), rightMax);
    // From there on, with the right one already at its end, the left one moves alone.
    guitest::onGui([&] { scrollBar(diff.left)->setValue(rightMax + 3); });
    // A scroll bar signals only real changes. The right bar is asked for rightMax + 3, clamps it
    // to the rightMax it already has and stays silent, so nothing pulls the left one back.
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.left)->value(); }), rightMax + 3);
    EXPECT_EQ(guitest::onGui([&] { return scrollBar(diff.right)->value(); }), rightMax);
}

TEST(GDiffGui, OpensAtTheTopOfEveryAreaWithTheTitlesInView) {
    std::string expected;
    std::string actual;
    for (int i = 1; i <= 400; i++) {
        expected += "line " + std::to_string(i) + "\n";
        actual += (i % 10 == 0 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    const DiffWindow diff = openDiff(expected, actual);
    ASSERT_NE(diff.left, nullptr);
    for (QTextEdit* area : {diff.left, diff.right, diff.bottom}) {
        // Once laid out on the screen, each area is long enough to scroll, and shows its first line.
        ASSERT_TRUE(guitest::waitUntil(
            [&] { return guitest::onGui([&] { return area->verticalScrollBar()->maximum() > 0; }); }));
        EXPECT_EQ(guitest::onGui([&] { return area->verticalScrollBar()->value(); }), 0);
        // cursorRect is given in viewport coordinates, so a cursor at the document's start lies
        // inside the viewport's rectangle only while the first line is in view.
        EXPECT_TRUE(guitest::onGui([&] {
            const QRect first = area->cursorRect(QTextCursor(area->document()));
            return area->viewport()->rect().contains(first);
        }));
    }
}

TEST(GDiffGui, ALargeTextGoesInWholeAPartAtATimeAndTheTopStaysInView) {
    // Far more than one time slice lays out: the window opens with its top and fills in later turns.
    std::string expected;
    std::string actual;
    const int lines = 60000;
    for (int i = 1; i <= lines; i++) {
        expected += "expected line " + std::to_string(i) + " of the output\n";
        actual +=
            (i == lines ? "the last line differs" : "expected line " + std::to_string(i) + " of the output") +
            std::string("\n");
    }
    const DiffWindow diff = openDiff(expected, actual);
    ASSERT_NE(diff.left, nullptr);
    // Title, the numbered lines, and the empty block after the last line end.
    auto complete = [&] {
        // Both panes must reach 60002 blocks. The texts differ in their last line alone, so the
        // report's final line can appear only once the comparison has reached the end.
        return guitest::onGui([&] {
            return diff.left->document()->blockCount() == lines + 2 &&
                   diff.right->document()->blockCount() == lines + 2 &&
                   diff.bottom->toPlainText().endsWith("STUDENT  > the last line differs\n");
        });
    };
    ASSERT_TRUE(guitest::waitUntil(complete, 120000));
    // Block 0 is the title, so block number 60000 is the line numbered 60000, whose five digits
    // fill the column.
    EXPECT_EQ(
        guitest::onGui([&] { return diff.left->document()->findBlockByNumber(lines).text().toStdString(); }),
        std::to_string(lines) + "  expected line " + std::to_string(lines) + " of the output");
    // Seven spaces: five for the digits and two for the gap.
    EXPECT_EQ(
        guitest::onGui([&] { return diff.right->document()->findBlockByNumber(0).text().toStdString(); }),
        "       Your Output:");
    // Checked after the filling is complete, since text added in later turns must not drag the
    // view down with it.
    for (QTextEdit* area : {diff.left, diff.right, diff.bottom}) {
        EXPECT_EQ(guitest::onGui([&] { return area->verticalScrollBar()->value(); }), 0);
    }
}

// Past a height of lines the toolkit's layout of a further change never ends: an area stops short of it, with
// a last line that counts what it leaves out. A large font makes the height with few lines, however tall the
// machine's font draws them.
TEST(GDiffGui, AnAreaFullOfLinesSaysHowManyItLeavesOut) {
    // Set before the window opens, so that its areas are built with the large font; the line
    // spacing check below confirms that it took effect.
    setConsoleFont("Monospace-300");
    const int lines = 162000;  // 16 million pixels at the 100 or more of a 300-point line
    std::string expected;
    for (int i = 0; i < lines; i++) {
        expected += "x\n";
    }
    // Cutting the last two characters removes the final "x\n", and the replacement puts one line
    // back. Both texts keep 162000 lines and differ in the last one.
    const DiffWindow diff =
        openDiff(expected, expected.substr(0, expected.size() - 2) + "the last differs\n");
    ASSERT_NE(diff.left, nullptr);
    // The lines have to be too tall to fit: 162000 of them at more than 100 pixels exceed 16.2
    // million, above the 16.1 million allowed below. With a smaller font they might all fit and
    // the notice would not appear.
    ASSERT_GT(guitest::onGui([&] { return QFontMetricsF(diff.left->font()).lineSpacing(); }), 100);
    const std::string notice = " more lines are not shown: the window holds no more]\n";
    auto full = [&] {
        return endsWith(plainText(diff.left), notice) && endsWith(plainText(diff.right), notice);
    };
    ASSERT_TRUE(guitest::waitUntil(full, 120000));
    // Every line is either shown or counted: the title and the numbered lines.
    for (QTextEdit* area : {diff.left, diff.right}) {
        SCOPED_TRACE(area == diff.left ? "left" : "right");
        const std::string text = plainText(area);
        // No other line contains '[', so the last one opens the notice. The line ends before it
        // count the lines shown, title included, and stoll reads the number after it up to the
        // space.
        const size_t open = text.rfind('[');
        ASSERT_NE(open, std::string::npos);
        const long long shown = std::count(text.begin(), text.begin() + static_cast<long>(open), '\n');
        const long long left = std::stoll(text.substr(open + 1));
        // The sum must be 162001: were 150000 lines shown, the notice would have to say 12001.
        EXPECT_EQ(shown + left, lines + 1);
        EXPECT_LT(guitest::onGui([&] { return area->document()->size().height(); }), 16100000);
    }
    // The report is short and whole.
    EXPECT_TRUE(guitest::waitUntil(
        [&] { return endsWith(plainText(diff.bottom), "STUDENT  > the last differs\n"); }, 120000));
}
