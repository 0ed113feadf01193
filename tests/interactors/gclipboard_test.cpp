/*
 * Checks which key presses count as copy, cut or paste, and which errors the clipboard functions
 * raise. Key events are built by hand and given straight to the three predicates, so no window or
 * event loop takes part. Errors are turned into text by messageOf, and their beginning must name
 * the function that raised them. The last test needs a process without an application object and
 * skips itself otherwise.
 */
#include "gclipboard.h"

#include <gtest/gtest.h>

#include "errormessage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <string>

namespace {

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kMeta = Qt::MetaModifier;
const Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// One key press and the three answers expected for it. The answers are independent: Control, Shift
// and Insert together count as copy and as paste.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool copy, cut, paste;
};

// Calls a predicate with a null event and returns the error text. The leading "::" is needed
// because this function hides the global messageOf of the same name, and the lambda does not fit
// its own parameter.
std::string messageOf(bool (*test)(QKeyEvent*)) {
    return ::messageOf([test] { test(nullptr); });
}

}  // namespace

// Control (the Mac's Command key, as the toolkit maps it) or Meta with the letter; Shift with Delete or
// Insert.
TEST(GClipboardKeys, TellCopyCutAndPasteByKeyAndModifiers) {
    const KeyCase cases[] = {
        // key, modifiers, then copy, cut, paste
        {Qt::Key_C, kCtrl, true, false, false},
        {Qt::Key_C, kMeta, true, false, false},
        {Qt::Key_C, kCtrl | kShift, true, false, false},  // other modifiers do not matter
        {Qt::Key_C, kNone, false, false, false},
        {Qt::Key_C, kAlt, false, false, false},
        {Qt::Key_C, kShift, false, false, false},
        {Qt::Key_Insert, kCtrl, true, false, false},
        {Qt::Key_Insert, kMeta, true, false, false},
        {Qt::Key_Insert, kShift, false, false, true},
        {Qt::Key_Insert, kCtrl | kShift, true, false, true},
        {Qt::Key_Insert, kNone, false, false, false},
        {Qt::Key_X, kCtrl, false, true, false},
        {Qt::Key_X, kMeta | kAlt, false, true, false},
        {Qt::Key_X, kCtrl | kShift, false, true, false},
        {Qt::Key_X, kShift, false, false, false},
        {Qt::Key_Delete, kShift, false, true, false},
        {Qt::Key_Delete, kCtrl | kShift, false, true, false},
        {Qt::Key_Delete, kCtrl, false, false, false},
        {Qt::Key_Delete, kNone, false, false, false},
        {Qt::Key_V, kCtrl, false, false, true},
        {Qt::Key_V, kMeta, false, false, true},
        {Qt::Key_V, kAlt, false, false, false},
        {Qt::Key_Z, kCtrl, false, false, false},
    };
    for (const KeyCase& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        // Key codes and modifier flags use separate bits, so joined they form one key sequence,
        // and a failing row is reported by its shortcut, such as "Ctrl+C".
        SCOPED_TRACE(QKeySequence(c.key | static_cast<int>(c.modifiers)).toString().toStdString());
        EXPECT_EQ(GClipboard::isCopy(&event), c.copy);
        EXPECT_EQ(GClipboard::isCut(&event), c.cut);
        EXPECT_EQ(GClipboard::isPaste(&event), c.paste);
    }
}

TEST(GClipboardKeys, NullEventNamesTheTest) {
    // rfind with position 0 looks at the start of the text alone, so a result of 0 means "begins
    // with".
    EXPECT_EQ(messageOf(GClipboard::isCopy).rfind("GClipboard::isCopy", 0), 0u);
    EXPECT_EQ(messageOf(GClipboard::isCut).rfind("GClipboard::isCut", 0), 0u);
    const std::string paste = messageOf(GClipboard::isPaste);
    EXPECT_EQ(paste.rfind("GClipboard::isPaste", 0), 0u) << paste;
    EXPECT_NE(paste.find("event"), std::string::npos) << paste;
}

TEST(GClipboardText, WithoutAnApplicationRaisesTheClipboardError) {
    // With an application object the clipboard exists and no error would come, so the test is
    // skipped rather than failed.
    if (QCoreApplication::instance() != nullptr) {
        GTEST_SKIP() << "an application object exists in this process";
    }
    const std::string set = ::messageOf([] { GClipboard::set("x"); });
    EXPECT_EQ(set.rfind("GClipboard::set", 0), 0u) << set;
    EXPECT_NE(set.find("clipboard"), std::string::npos) << set;
    const std::string get = ::messageOf([] { GClipboard::get(); });
    EXPECT_EQ(get.rfind("GClipboard::get", 0), 0u) << get;
}
