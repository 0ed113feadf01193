// The text area, driven from the program thread as a program drives it; toolkit state is read and toolkit
// events are sent on the GUI thread.
#include "gtextarea.h"
#include "gtextarea_internal.h"

#include "errormessage.h"
#include "gtextresources.h"
#include "guitest.h"
#include "testwindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// On the GUI thread with every queued append in the document, as the area's own operations see it.
QTextEdit* editOf(const GTextArea& area) {
    auto* edit = static_cast<_Internal_QTextEdit*>(area.getWidget());
    if (GThread::iAmRunningOnTheQtGuiThread()) {
        edit->commitAppends();
    }
    return edit;
}

// Shows the toolkit widget as a window of its own, as a container would show it; events flow only then.
void show(GTextArea& area) {
    testwindows::showAsWindow(area);
}

struct Fragment {
    std::string text;
    QColor color;
    int weight;
    bool ownFamilyOrSize;
};

std::vector<Fragment> fragmentsOf(const GTextArea& area) {
    return guitest::onGui([&] {
        std::vector<Fragment> fragments;
        const QTextDocument* document = editOf(area)->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                fragments.push_back({fragment.text().toStdString(), format.foreground().color(),
                                     format.fontWeight(),
                                     format.hasProperty(QTextFormat::FontFamily) ||
                                         format.hasProperty(QTextFormat::FontPointSize)});
            }
        }
        return fragments;
    });
}

void sendKey(QWidget* widget, QEvent::Type type, int key, const QString& text) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// A PNG of the given size, as bytes.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TEST(GTextAreaConstruction, StartsHiddenNamedAfterItsIdWithUndoOffAndTabTyped) {
    GTextArea area("hello");
    EXPECT_EQ(area.getType(), "GTextArea");
    EXPECT_FALSE(area.isVisible());
    EXPECT_EQ(area.getText(), "hello");
    EXPECT_TRUE(area.isEditable());
    EXPECT_TRUE(area.isLineWrap());
    EXPECT_TRUE(area.isContextMenuEnabled());
    guitest::onGui([&] {
        QTextEdit* edit = editOf(area);
        EXPECT_EQ(edit->objectName().toStdString(), "_Internal_QTextEdit_" + std::to_string(area.getID()));
        EXPECT_FALSE(edit->document()->isUndoRedoEnabled());
        EXPECT_FALSE(edit->tabChangesFocus());
        EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
        EXPECT_EQ(static_cast<_Internal_QWidget*>(static_cast<_Internal_QTextEdit*>(edit)),
                  area.getInternalWidget());
    });
}

TEST(GTextAreaConstruction, RowsAndColumnsAreCellsOfTheCurrentFont) {
    GTextArea empty(0, 0);
    EXPECT_EQ(empty.getPreferredSize(), GDimension(0, 0));

    GTextArea area(4, 10);
    const GDimension cell = area.getRowColumnSize();
    const QFont font = guitest::onGui([&] { return editOf(area)->font(); });
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(cell.getWidth(), metrics.horizontalAdvance("mmmmmmmmmm") / 10.0);
    EXPECT_DOUBLE_EQ(cell.getHeight(), metrics.lineSpacing() + 2);
    const int width = static_cast<int>(10 * cell.getWidth());
    const int height = static_cast<int>(4 * cell.getHeight());
    EXPECT_EQ(area.getSize(), GDimension(width, height));
    EXPECT_EQ(area.getPreferredSize(), GDimension(width, height));
    EXPECT_EQ(area.getColumns(), static_cast<int>(width / cell.getWidth()));
    EXPECT_EQ(area.getRows(), static_cast<int>(height / cell.getHeight()));

    // Measured afresh: a bigger font makes bigger cells, so the same width holds fewer columns.
    area.setFont("Monospace-30");
    EXPECT_GT(area.getRowColumnSize().getWidth(), cell.getWidth());
    area.setColumns(3);
    EXPECT_EQ(area.getWidth(), static_cast<int>(3 * area.getRowColumnSize().getWidth()));
    EXPECT_EQ(area.getHeight(), height);
    area.setRows(2);
    EXPECT_EQ(area.getHeight(), static_cast<int>(2 * area.getRowColumnSize().getHeight()));
}

TEST(GTextAreaConstruction, NegativeSizesAndPositionsRaiseBeforeAnythingChanges) {
    GTextArea area(3, 3);
    area.setText("abc");
    const GDimension size = area.getSize();
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { area.setRows(-1); }, "GTextArea::setRows: value must be non-negative but was -1"},
        {[&] { area.setColumns(-2); }, "GTextArea::setColumns: value must be non-negative but was -2"},
        {[&] { area.setRowsColumns(1, -1); },
         "GTextArea::setRowsColumns: columns must be non-negative but was -1"},
        {[&] { area.select(-1, 1); }, "GTextArea::select: startIndex must be non-negative but was -1"},
        {[&] { area.select(0, -1); }, "GTextArea::select: length must be non-negative but was -1"},
        {[&] { area.setCursorPosition(-3); },
         "GTextArea::setCursorPosition: index must be non-negative but was -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageOf(c.call), c.message);
    }
    EXPECT_EQ(area.getSize(), size);
    EXPECT_EQ(area.getSelectionStart(), -1);
}

TEST(GTextAreaAppending, FormattedAppendsKeepColourAndWeightPerFragmentInTheWidgetsFont) {
    GTextArea area;
    area.setFont("Serif-14");
    const QFont widgetFont = guitest::onGui([&] { return editOf(area)->font(); });
    area.appendFormattedText("out ", "red");
    area.appendFormattedText("typed", "#0000FF", "*-*-Bold");
    area.appendFormattedText(" err", "#80008000", "Monospaced-30");  // alpha dropped; family and size unused
    area.appendText("!");                                            // continues in the last format
    area.appendFormattedText("?");                                   // so does an unformatted append

    const std::vector<Fragment> fragments = fragmentsOf(area);
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(fragments[0].text, "out ");
    EXPECT_EQ(fragments[0].color, QColor(255, 0, 0));
    EXPECT_EQ(fragments[0].weight, QFont::Normal);
    EXPECT_EQ(fragments[1].text, "typed");
    EXPECT_EQ(fragments[1].color, QColor(0, 0, 255));
    EXPECT_EQ(fragments[1].weight, QFont::Bold);
    EXPECT_EQ(fragments[2].text, " err!?");
    EXPECT_EQ(fragments[2].color, QColor(0, 128, 0));
    EXPECT_EQ(fragments[2].color.alpha(), 255);
    EXPECT_EQ(fragments[2].weight, widgetFont.weight());
    for (const Fragment& fragment : fragments) {
        // No fragment carries a family or size of its own: all show in the widget's font.
        EXPECT_FALSE(fragment.ownFamilyOrSize) << fragment.text;
    }
    EXPECT_EQ(area.getText(), "out typed err!?");
    EXPECT_EQ(area.getCursorPosition(), 15);
    EXPECT_EQ(area.getSelectionLength(), 0);
}

TEST(GTextAreaAppending, ARejectedColourRaisesAndAppendsNothing) {
    GTextArea area("abc");
    area.setCursorPosition(1);
    EXPECT_EQ(messageOf([&] { area.appendFormattedText("x", "notacolor"); }),
              "GColor::convertColorToRGB: Undefined color - \"notacolor\"");
    EXPECT_EQ(area.getText(), "abc");
    EXPECT_EQ(area.getCursorPosition(), 1);
}

TEST(GTextAreaAppending, AppendsFromTheProgramThreadChangeTheDocumentOnTheGuiThreadInOrder) {
    GTextArea area;
    show(area);
    std::atomic<int> changesOffTheGuiThread{0};
    area.setTextChangeListener([&] {
        if (!GThread::iAmRunningOnTheQtGuiThread()) {
            changesOffTheGuiThread++;
        }
    });
    std::string expected;
    for (int i = 0; i < 200; i++) {
        const std::string line = "line " + std::to_string(i) + "\n";
        if (i % 2 == 0) {
            area.appendFormattedText(line, "blue");
        } else {
            area.appendText(line);
        }
        expected += line;
    }
    EXPECT_EQ(area.getText(), expected);
    EXPECT_EQ(changesOffTheGuiThread.load(), 0);
}

// A program printing line after line: the lines reach the document in a few large edits, yet every append
// fires its own "textchange" in order, as its text goes in, and the toolkit's own change signal adds none.
TEST(GTextAreaAppending, ABurstOfAppendsGoesInInFewEditsWithOneTextchangeEach) {
    const int LINES = 3000;
    GTextArea area;
    show(area);
    int toolkitChanges = 0;  // GUI thread only
    QMetaObject::Connection counting = guitest::onGui(
        [&] { return QObject::connect(editOf(area), &QTextEdit::textChanged, [&] { toolkitChanges++; }); });
    std::vector<int> heard;  // GUI thread only: the line each event found at the document's end
    area.setTextChangeListener([&] {
        // Straight from the toolkit, which puts nothing queued in first; the last block is the empty one
        // after the line end.
        const QTextDocument* document = static_cast<QTextEdit*>(area.getWidget())->document();
        heard.push_back(document->lastBlock().previous().text().section(' ', 1, 1).toInt());
    });
    std::string expected;
    for (int i = 0; i < LINES; i++) {
        const std::string line = "line " + std::to_string(i) + "\n";
        if (i % 3 == 0) {
            area.appendText(line);
        } else {
            area.appendFormattedText(line, i % 3 == 1 ? "red" : "", i % 3 == 2 ? "*-*-Bold" : "");
        }
        expected += line;
    }
    EXPECT_EQ(area.getText(), expected);
    guitest::onGui([&] { QObject::disconnect(counting); });
    ASSERT_EQ(heard.size(), static_cast<size_t>(LINES));
    for (int i = 0; i < LINES; i++) {
        ASSERT_EQ(heard[i], i) << "event " << i;
    }
    EXPECT_LT(toolkitChanges, LINES / 3);
    EXPECT_EQ(area.getCursorPosition(), static_cast<int>(expected.size()));
    EXPECT_FALSE(area.getSelectionLength());
}

// Nobody listening, appends in the same format go into the document together: the document comes out the
// same, fragment by fragment, as when a listener makes them go in one by one.
TEST(GTextAreaAppending, AppendsNobodyHearsComeOutAsTheyDoOneByOne) {
    struct Append {
        const char* text;
        const char* color;
        const char* font;
        bool plain;  // appendText rather than appendFormattedText
    };
    const Append appends[] = {
        {"a", "red", "", false},  {"b", "red", "", false},          {"c", "", "", true},
        {"d\n", "", "", false},   {"e", "blue", "*-*-Bold", false}, {"f", "blue", "*-*-Bold", false},
        {"g", "blue", "", false}, {"h\n", "#0000FF", "", false},    {"i", "", "", true},
        {"j", "red", "", false}};
    const auto fill = [&appends](GTextArea& area) {
        show(area);
        for (int round = 0; round < 50; round++) {
            for (const Append& append : appends) {
                if (append.plain) {
                    area.appendText(append.text);
                } else {
                    area.appendFormattedText(append.text, append.color, append.font);
                }
            }
        }
        return fragmentsOf(area);
    };
    GTextArea heard;
    int textChanges = 0;  // GUI thread only
    heard.setTextChangeListener([&textChanges] { textChanges++; });
    GTextArea unheard;
    const std::vector<Fragment> oneByOne = fill(heard);
    const std::vector<Fragment> together = fill(unheard);
    EXPECT_EQ(textChanges, 50 * static_cast<int>(std::size(appends)));
    EXPECT_EQ(unheard.getText(), heard.getText());
    ASSERT_EQ(together.size(), oneByOne.size());
    for (size_t i = 0; i < together.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i].text, oneByOne[i].text);
        EXPECT_EQ(together[i].color, oneByOne[i].color);
        EXPECT_EQ(together[i].weight, oneByOne[i].weight);
    }
    EXPECT_EQ(unheard.getCursorPosition(), heard.getCursorPosition());
}

// Listeners that call back into the area while the appends are going in: every getter sees every append
// called before it, the listener's own changes land in the order of the calls, and each append still fires
// exactly once.
TEST(GTextAreaAppending, ListenersThatCallBackSeeEveryEarlierAppendAndChangesStayInCallOrder) {
    struct Case {
        const char* name;
        std::function<void(GTextArea&, int)> onChange;  // called with the number of events heard so far
        std::string want;
        int events;
    };
    const Case cases[] = {
        {"reads", [](GTextArea& area, int) { area.getText(); }, "a\nb\nc\n", 3},
        {"appends once",
         [](GTextArea& area, int heard) {
             if (heard == 1) {
                 area.appendText("from listener\n");
             }
         },
         "a\nb\nc\nfrom listener\n", 4},
        {"clears",
         [](GTextArea& area, int heard) {
             if (heard == 2) {
                 area.clearText();  // called after all three appends: it clears all three
             }
         },
         "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GTextArea area;
        show(area);
        int heard = 0;
        std::string seenByFirst;
        area.setTextChangeListener([&] {
            heard++;
            if (heard == 1) {
                seenByFirst = area.getText();
            }
            c.onChange(area, heard);
        });
        guitest::onGui([&] {  // all three queued before any goes in, as a program faster than the loop
            area.appendText("a\n");
            area.appendText("b\n");
            area.appendText("c\n");
        });
        EXPECT_EQ(area.getText(), c.want);
        EXPECT_EQ(heard, c.events);
        // Called from the first listener, after the program had called all three.
        EXPECT_EQ(seenByFirst, "a\nb\nc\n");
    }
}

// Typing and the program's other changes still fire through the toolkit's signal, once each; appends that a
// destroyed area left queued still reach the widget it leaves behind, firing nothing.
TEST(GTextAreaAppending, TypingFiresOnceAndQueuedAppendsOutliveTheArea) {
    QWidget* host = testwindows::openWindow(300, 200);
    int heard = 0;
    QTextEdit* edit = nullptr;
    auto* area = new GTextArea("", host);
    guitest::onGui([&] {
        edit = editOf(*area);
        edit->show();
    });
    area->setVisible(true);
    area->setTextChangeListener([&] { heard++; });
    guitest::onGui([&] { sendKey(edit, QEvent::KeyPress, Qt::Key_Q, "q"); });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(area->getText(), "q");
    guitest::onGui([&] {
        area->appendText("\nqueued");  // queued for the event loop's next turn ...
        delete area;                   // ... which comes only after the area is gone
    });
    EXPECT_TRUE(guitest::waitUntil(
        [&] { return guitest::onGui([&] { return edit->toPlainText() == QStringLiteral("q\nqueued"); }); }));
    EXPECT_EQ(heard, 1);
    testwindows::closeWindow(host);
}

// Each paragraph's direction as the toolkit lays it out: left-to-right, or right-to-left when its text is.
std::vector<Qt::LayoutDirection> directionsOf(const GTextArea& area) {
    return guitest::onGui([&] {
        std::vector<Qt::LayoutDirection> directions;
        const QTextDocument* document = editOf(area)->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            directions.push_back(block.textDirection());
        }
        return directions;
    });
}

TEST(GTextAreaAppending, ParagraphsTakeTheDirectionOfTheirOwnTextBeforeAndAfterClearing) {
    using Directions = std::vector<Qt::LayoutDirection>;
    const Qt::LayoutDirection ltr = Qt::LeftToRight;
    const Qt::LayoutDirection rtl = Qt::RightToLeft;
    GTextArea area;
    show(area);
    area.appendText("hello\n");
    area.appendFormattedText("12 \u05e9\u05dc\u05d5\u05dd\n", "red");  // Hebrew after digits
    area.appendText("world");
    EXPECT_EQ(directionsOf(area), (Directions{ltr, rtl, ltr}));

    area.clearText();
    area.appendText("plain\n");
    area.appendText("\u0645\u0631\u062d\u0628\u0627");  // Arabic
    EXPECT_EQ(directionsOf(area), (Directions{ltr, rtl}));

    area.setText("\u05e9\u05dc\u05d5\u05dd\nplain");
    EXPECT_EQ(directionsOf(area), (Directions{rtl, ltr}));
}

// Right-to-left text that a listener puts in through the widget itself while the appends' edit is open
// turns its paragraph right-to-left too, though the appends' own texts are all left-to-right.
TEST(GTextAreaAppending, RightToLeftTextAListenerInsertsMidEditStillSetsItsDirection) {
    using Directions = std::vector<Qt::LayoutDirection>;
    GTextArea area;
    show(area);
    int heard = 0;  // GUI thread only
    area.setTextChangeListener([&] {
        if (++heard == 1) {
            QTextCursor end(static_cast<QTextEdit*>(area.getWidget())->document());
            end.movePosition(QTextCursor::End);
            end.insertText("\u05e9\u05dc\u05d5\u05dd\n");
        }
    });
    guitest::onGui([&] {  // both in one edit, the listener's insert between them
        area.appendText("hello\n");
        area.appendText("world");
    });
    EXPECT_EQ(area.getText(), "hello\n\u05e9\u05dc\u05d5\u05dd\nworld");
    EXPECT_EQ(directionsOf(area), (Directions{Qt::LeftToRight, Qt::RightToLeft, Qt::LeftToRight}));
}

TEST(GTextAreaAppending, HtmlAppendsJoinTheDocumentAndRichTextIsDetected) {
    GTextArea area;
    area.setText("<b>bold</b> start");
    EXPECT_EQ(area.getText(), "bold start");
    EXPECT_EQ(fragmentsOf(area).front().weight, QFont::Bold);
    area.appendHtml("<i>more</i>");
    EXPECT_NE(area.getText().find("more"), std::string::npos);
    EXPECT_NE(area.getHtml().find("font-style:italic"), std::string::npos);

    area.setText("plain\nlines  <kept>");
    EXPECT_EQ(area.getText(), "plain\nlines  <kept>");
    area.setHtml("<p>one</p><p>two</p>");
    EXPECT_EQ(area.getText(), "one\ntwo");
    area.clearText();
    EXPECT_EQ(area.getText(), "");
}

TEST(GTextAreaCursor, PositionsCountCharactersNotBytes) {
    GTextArea area;
    area.setText(u8"h\u00e9llo\nw\u00f6rld \u20ac\U0001F600!");
    EXPECT_EQ(area.getSelectionStart(), -1);
    EXPECT_EQ(area.getSelectionEnd(), -1);
    EXPECT_EQ(area.getSelectionLength(), 0);
    EXPECT_EQ(area.getSelectedText(), "");

    area.setCursorPosition(5);
    area.setCursorPosition(2, true);
    EXPECT_EQ(area.getCursorPosition(), 2);
    EXPECT_EQ(area.getSelectionStart(), 2);
    EXPECT_EQ(area.getSelectionEnd(), 5);
    EXPECT_EQ(area.getSelectionLength(), 3);
    EXPECT_EQ(area.getSelectedText(), "llo");

    // Selections run by cursor steps, one per visible character: the emoji at 13 and 14 is one step.
    struct Case {
        int start;
        int length;
        const char* want;
        int end;
    };
    const Case cases[] = {
        {0, 2, u8"h\u00e9", 2},             // a two-byte character stays whole
        {4, 3, u8"o\nw", 7},                // the line break is one character
        {6, 7, u8"w\u00f6rld \u20ac", 13},  // a three-byte one too
        {12, 2, u8"\u20ac\U0001F600", 15},  // a four-byte one takes two positions
        {13, 100, u8"\U0001F600!", 16},     // stops at the end of the document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        area.select(c.start, c.length);
        EXPECT_EQ(area.getSelectedText(), c.want);
        EXPECT_EQ(area.getSelectionStart(), c.start);
        EXPECT_EQ(area.getSelectionEnd(), c.end);
    }
    // An end inside the emoji's two positions: the text still holds the whole character, never half of it.
    area.setCursorPosition(14);
    area.setCursorPosition(16, true);
    EXPECT_EQ(area.getSelectedText(), u8"\U0001F600!");
    area.setCursorPosition(12);
    area.setCursorPosition(14, true);
    EXPECT_EQ(area.getSelectedText(), u8"\u20ac\U0001F600");
    area.clearSelection();
    EXPECT_EQ(area.getSelectionLength(), 0);
    EXPECT_EQ(area.getCursorPosition(), 14);

    area.selectAll();
    EXPECT_EQ(area.getSelectedText(), area.getText());
    area.moveCursorToStart();
    EXPECT_EQ(area.getCursorPosition(), 0);
    EXPECT_EQ(area.getSelectionLength(), 0);
    area.moveCursorToEnd();
    EXPECT_EQ(area.getCursorPosition(), 16);
}

TEST(GTextAreaSettings, EditableWrapPlaceholderAndScrollingReachTheWidget) {
    GTextArea area(3, 20);
    area.setEditable(false);
    area.setLineWrap(false);
    area.setPlaceholder("type here");
    EXPECT_FALSE(area.isEditable());
    EXPECT_FALSE(area.isLineWrap());
    EXPECT_EQ(area.getPlaceholder(), "type here");
    guitest::onGui([&] {
        EXPECT_TRUE(editOf(area)->isReadOnly());
        EXPECT_EQ(editOf(area)->lineWrapMode(), QTextEdit::NoWrap);
    });
    area.setLineWrap(true);
    EXPECT_TRUE(area.isLineWrap());

    std::string many;
    for (int i = 0; i < 100; i++) {
        many += "line\n";
    }
    area.setText(many);
    area.scrollToBottom();
    const auto bar = [&] {
        return guitest::onGui([&] {
            QScrollBar* scroll = editOf(area)->verticalScrollBar();
            return std::make_pair(scroll->value(), scroll->maximum());
        });
    };
    EXPECT_GT(bar().second, 0);
    EXPECT_EQ(bar().first, bar().second);
    area.scrollToTop();
    EXPECT_EQ(bar().first, 0);
}

TEST(GTextAreaEvents, TextChangesFireTextchangeThenStatechangeOnlyWhileShown) {
    GTextArea area;
    std::vector<std::string> heard;
    area.setEventListener("statechange", [&](GEvent event) { heard.push_back(event.getName()); });
    area.setTextChangeListener([&](GEvent event) {
        heard.push_back(event.getName() + ":" + event.getActionCommand());
        EXPECT_EQ(event.getEventClass(), KEY_EVENT);
        EXPECT_EQ(event.getEventType(), KEY_TYPED);
        EXPECT_EQ(event.getSource(), &area);
    });
    area.setActionCommand("doc");
    area.setText("hidden");
    EXPECT_TRUE(heard.empty());

    show(area);
    area.setText("a");
    EXPECT_EQ(heard, (std::vector<std::string>{"textchange:doc", "statechange"}));
    heard.clear();
    area.appendText("b");
    area.appendFormattedText("c", "red");
    area.clearText();
    EXPECT_EQ(heard.size(), 6u);

    area.removeTextChangeListener();
    heard.clear();
    area.setText("d");  // "statechange" alone hears nothing
    EXPECT_TRUE(heard.empty());
}

TEST(GTextAreaEvents, ScrollingFiresScrollWithTheNewValue) {
    GTextArea area(3, 20);
    show(area);
    std::string many;
    for (int i = 0; i < 50; i++) {
        many += "line\n";
    }
    area.setText(many);
    std::vector<double> values;
    area.setEventListener("scroll", [&](GEvent event) {
        EXPECT_EQ(event.getEventType(), SCROLL_SCROLLED);
        values.push_back(event.getY());
    });
    area.scrollToBottom();
    const int maximum = guitest::onGui([&] { return editOf(area)->verticalScrollBar()->maximum(); });
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), maximum);
}

TEST(GTextAreaEvents, AKeyListenerThatIgnoresTheKeyKeepsItOutOfTheDocument) {
    GTextArea area;
    show(area);
    std::vector<std::string> heard;
    area.setKeyListener([&](GEvent event) {
        heard.push_back(event.getName() + ":" + std::string(1, event.getKeyChar()));
        if (event.getKeyChar() == 'x') {
            event.ignore();
        }
    });
    guitest::onGui([&] {
        for (const char* letter : {"a", "x", "b"}) {
            sendKey(area.getWidget(), QEvent::KeyPress, Qt::Key_A + (letter[0] - 'a'), letter);
            sendKey(area.getWidget(), QEvent::KeyRelease, Qt::Key_A + (letter[0] - 'a'), letter);
        }
        sendKey(area.getWidget(), QEvent::KeyPress, Qt::Key_Tab, "\t");
    });
    EXPECT_EQ(area.getText(), "ab\t");
    EXPECT_EQ(heard.front(), "keypress:a");
    EXPECT_EQ(heard[1], "keyrelease:a");
    EXPECT_EQ(heard.size(), 7u);  // never "keytype"

    area.removeKeyListener();
    guitest::onGui([&] { sendKey(area.getWidget(), QEvent::KeyPress, Qt::Key_X, "x"); });
    EXPECT_EQ(area.getText(), "ab\tx");
}

TEST(GTextAreaEvents, MouseListenerHearsPressAndReleaseOnly) {
    GTextArea area("some text");
    show(area);
    area.setMouseListener([] {});
    EXPECT_TRUE(area.hasEventListener("mousepress"));
    EXPECT_TRUE(area.hasEventListener("mouserelease"));
    EXPECT_FALSE(area.hasEventListener("click"));

    std::vector<std::string> heard;
    area.setMouseListener([&](GEvent event) {
        heard.push_back(event.getName() + "@" + std::to_string(static_cast<int>(event.getX())));
    });
    guitest::onGui([&] {
        QWidget* viewport = editOf(area)->viewport();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(12, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"mousepress@12", "mouserelease@12"}));
    area.removeMouseListener();
    EXPECT_FALSE(area.hasEventListener("mousepress"));
}

TEST(GTextAreaEvents, ContextMenuRequestsAreAcceptedOrPassedOnNeverShown) {
    GTextArea area("text");
    show(area);
    const auto requestAccepted = [&] {
        return guitest::onGui([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
            event.setAccepted(false);
            static_cast<_Internal_QTextEdit*>(editOf(area))->contextMenuEvent(&event);
            return event.isAccepted() && QApplication::activePopupWidget() == nullptr;
        });
    };
    EXPECT_TRUE(requestAccepted());
    area.setContextMenuEnabled(false);
    EXPECT_FALSE(area.isContextMenuEnabled());
    EXPECT_FALSE(requestAccepted());
}

TEST(GTextAreaEvents, ADestroyedAreaLeavesAPlainEditorThatFiresNothing) {
    QWidget* host = testwindows::openWindow();
    int heard = 0;
    QTextEdit* edit = nullptr;
    {
        GTextArea area("", host);
        edit = editOf(area);
        guitest::onGui([&] { edit->show(); });
        area.setTextChangeListener([&] { heard++; });
        area.setKeyListener([&] { heard++; });
    }
    guitest::onGui([&] {
        sendKey(edit, QEvent::KeyPress, Qt::Key_Q, "q");
        edit->append("more");
    });
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(guitest::onGui([&] { return edit->toPlainText().toStdString(); }), "q\nmore");
    testwindows::closeWindow(host);
}

// ---- HTML resources ----

class GTextAreaResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_folder.isValid());
        _smallPng = path("small.png");
        QFile small(_smallPng);
        ASSERT_TRUE(small.open(QIODevice::WriteOnly));
        small.write(pngBytes(3, 2));
        small.close();

        _fifo = path("fifo.png");
        ASSERT_EQ(::mkfifo(_fifo.toLocal8Bit().constData(), 0600), 0);

        _hugeFile = path("huge.png");  // sparse: no disk space taken
        QFile huge(_hugeFile);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(GTextResources::MAX_RESOURCE_BYTES + 1));
        huge.close();

        _css = path("style.css");
        QFile css(_css);
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write("p { color: red; }");
        css.close();
    }

    QString path(const char* name) const { return _folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir _folder;
    QString _smallPng;
    QString _fifo;
    QString _hugeFile;
    QString _css;
};

// Every image named in HTML shown by the area, through the toolkit's own layout and painting: the size of
// the image the document ended up with.
TEST_F(GTextAreaResources, HtmlImagesLoadOnlyFromAllowedPlacesAndNeverBlockOrExhaustMemory) {
    const QSize broken = guitest::onGui([] {
        return GTextResources::load(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
            .value<QImage>()
            .size();
    });
    ASSERT_FALSE(broken.isEmpty());
    const QString dataUrl = "data:image/png;base64," + QString::fromLatin1(pngBytes(5, 4).toBase64());
    struct Case {
        QString src;
        QSize want;
    };
    const Case cases[] = {
        {"file://" + _smallPng, QSize(3, 2)},
        {_smallPng, QSize(3, 2)},
        {dataUrl, QSize(5, 4)},
        {":/qt-project.org/styles/commonstyle/images/file-16.png", QSize(16, 16)},
        {"file:///dev/zero", broken},
        {"/dev/zero", broken},
        {"file:///dev/urandom", broken},
        {"file://" + _fifo, broken},
        {_fifo, broken},
        {"file://" + _hugeFile, broken},
        {"http://127.0.0.1:9/none.png", broken},
        {path("missing.png"), broken},
        {"data:image/png;base64,notanimage", broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src.toStdString());
        GTextArea area(4, 20);
        show(area);
        area.setText("<p>before <img src='" + c.src.toStdString() + "'> after</p>");
        const QSize loaded = guitest::onGui([&] {
            QTextEdit* edit = editOf(area);
            edit->document()->size();  // lays the document out, which loads its images
            edit->viewport()->grab();  // and paints it
            return edit->document()
                ->resource(QTextDocument::ImageResource, QUrl(c.src))
                .value<QImage>()
                .size();
        });
        EXPECT_EQ(loaded, c.want);
        EXPECT_EQ(area.getText(), "before \xEF\xBF\xBC after");  // the image is one object character
    }
}

TEST_F(GTextAreaResources, StyleSheetsAndTheGuardsOwnAnswersFollowTheSameRules) {
    guitest::onGui([&] {
        const QUrl base = QUrl::fromLocalFile(_folder.path() + "/");
        struct Case {
            int type;
            QUrl name;
            QVariant want;
        };
        const Case cases[] = {
            {QTextDocument::StyleSheetResource, QUrl("style.css"), QString("p { color: red; }")},
            {QTextDocument::StyleSheetResource, QUrl::fromLocalFile(_fifo), QString("")},
            {QTextDocument::StyleSheetResource, QUrl("file:///dev/zero"), QString("")},
            {QTextDocument::HtmlResource, QUrl("style.css"), QByteArray("p { color: red; }")},
            {QTextDocument::HtmlResource, QUrl("data:text/plain,a%20b"), QByteArray("a b")},
            {QTextDocument::HtmlResource, QUrl("https://example.com/"), QByteArray("")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.toString().toStdString());
            const QVariant got = GTextResources::load(c.type, c.name, base);
            EXPECT_FALSE(got.isNull());  // a null answer would let the toolkit read the file itself
            EXPECT_EQ(got, c.want);
        }
        EXPECT_FALSE(GTextResources::readAllowed(QUrl::fromLocalFile(_hugeFile)).has_value());
        EXPECT_EQ(GTextResources::readAllowed(QUrl::fromLocalFile(_smallPng))->size(), pngBytes(3, 2).size());
    });

    GTextArea area;
    show(area);
    area.setHtml("<html><head><link rel='stylesheet' href='file://" + _fifo.toStdString() +
                 "'></head><body><p>styled</p></body></html>");
    EXPECT_EQ(area.getText(), "styled");
}

TEST_F(GTextAreaResources, AnImageOfMorePixelsThanTheCapIsNotDecoded) {
    // One bit per pixel and a single colour: a few kilobytes of PNG that decode to more pixels than allowed.
    QImage big(6000, 6000, QImage::Format_Mono);
    big.fill(0);
    ASSERT_GT(static_cast<qint64>(big.width()) * big.height(), GTextResources::MAX_IMAGE_PIXELS);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(big.save(&buffer, "PNG"));
    const QString url = "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
    const QSize size = guitest::onGui(
        [&] { return GTextResources::load(QTextDocument::ImageResource, QUrl(url)).value<QImage>().size(); });
    EXPECT_EQ(size, QSize(16, 16));  // the broken-image icon
}
