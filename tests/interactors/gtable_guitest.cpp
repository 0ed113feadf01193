// The table: cell values and their index checks, resizing, headers, the style layers and the table events
// driven by the toolkit's own key and mouse events. Test bodies run on the program thread.
#include "gtable.h"
#include "gtable_internal.h"

#include "errormessage.h"
#include "gclipboard.h"
#include "gcolor.h"
#include "gfont.h"
#include "gcontainer.h"
#include "geventqueue.h"
#include "guitest.h"
#include "testwindows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QTableWidget>

#include <mutex>
#include <string>
#include <vector>

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A table shown in a top-level window of its own, as a window region would place it: events of a hidden
// table are dropped. The table goes before its window, which owns its toolkit widget.
class ShownTable {
public:
    explicit ShownTable(int rows, int columns) : _window(testwindows::openWindow(500, 400)) {
        table = std::make_unique<GTable>(rows, columns, 0, 0, _window);
        guitest::onGui([this] {
            // The window has no layout for the table, so its place is set by hand. A child added
            // to a window that is already open also stays hidden until it is shown explicitly.
            toolkit()->setGeometry(0, 0, 480, 380);
            toolkit()->show();
        });
    }
    ~ShownTable() {
        table.reset();
        testwindows::closeWindow(_window);
    }
    QTableWidget* toolkit() const { return static_cast<QTableWidget*>(table->getWidget()); }

    std::unique_ptr<GTable> table;

private:
    QWidget* _window;
};

// What a listener heard, in order; listeners run on the GUI thread.
struct Heard {
    // Only the parts that differ from event to event are kept here; the log holds the whole of the
    // latest event separately.
    std::string name;
    int row;
    int column;
    // Needed by ElementsAre, which compares what was heard with the expected list entry by entry.
    bool operator==(const Heard& other) const {
        return name == other.name && row == other.row && column == other.column;
    }
};

// Lets a failed expectation print entries as tableupdate(1,2) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << heard.name << "(" << heard.row << "," << heard.column << ")";
}

// Collects events written on the GUI thread and read on the program thread, so each access to the
// members holds the mutex. The listeners keep a pointer to the log, which ties its use to the time
// the table is firing.
class EventLog {
public:
    // Listens under every name the table fires, "tableeditcancel" included.
    void listenTo(GTable& table) {
        for (const char* name : {"tableupdate", "tableselect", "tableeditbegin", "tablereplacebegin",
                                 "tableeditcancel", "tablecut", "tablecopy", "tablepaste"}) {
            table.setEventListener(name, [this](GEvent event) { add(event); });
        }
    }
    void add(const GEvent& event) {
        std::lock_guard<std::mutex> guard(_mutex);
        _heard.push_back({event.getName(), event.getRow(), event.getColumn()});
        // The complete event is kept so that a test can look at its type, source or action
        // command, which Heard leaves out.
        _last = event;
    }
    // Hands over what was heard and leaves the log empty, so that the next expectation covers only
    // what happened in between. Swapping does both under one lock, and no event can slip in
    // between them.
    std::vector<Heard> take() {
        std::lock_guard<std::mutex> guard(_mutex);
        std::vector<Heard> heard;
        heard.swap(_heard);
        return heard;
    }
    // Copies without emptying, for polling: a waiting loop can look repeatedly and the events are
    // still there to be taken.
    std::vector<Heard> peek() {
        std::lock_guard<std::mutex> guard(_mutex);
        return _heard;
    }
    // Not affected by take(), which is why the tests can take the list first and then examine its
    // final event.
    GEvent last() {
        std::lock_guard<std::mutex> guard(_mutex);
        return _last;
    }

private:
    std::mutex _mutex;
    std::vector<Heard> _heard;
    GEvent _last;
};

// Sends a press and a release straight to the target, so it needs no keyboard focus. The send
// returns after the event has been handled, and the effects handled directly can be checked right
// after the call. The text matters for typed letters, as that is what goes into an editor.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString()) {
    guitest::onGui([&] {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    });
}

void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at) {
    // The last but one argument lists the buttons still down: none on a release, the left one
    // otherwise. The position is relative to the viewport, not to the table with its headers.
    QMouseEvent event(type, at, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

QPoint cellCentre(QTableWidget* table, int row, int column) {
    // The rectangle comes in viewport coordinates, the same ones sendMouse expects. Neither helper
    // changes threads, so both are called from within a GUI call.
    return table->visualRect(table->model()->index(row, column)).center();
}

void clickCell(QTableWidget* table, int row, int column) {
    guitest::onGui([&] {
        const QPoint at = cellCentre(table, row, column);
        sendMouse(table->viewport(), QEvent::MouseButtonPress, at);
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, at);
    });
}

// Repeats the order in which the toolkit reports a real double click: press, release, double
// click, release. The first press is what selects the cell before the second one opens its editor.
void doubleClickCell(QTableWidget* table, int row, int column) {
    guitest::onGui([&] {
        const QPoint at = cellCentre(table, row, column);
        sendMouse(table->viewport(), QEvent::MouseButtonPress, at);
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, at);
        sendMouse(table->viewport(), QEvent::MouseButtonDblClick, at);
        sendMouse(table->viewport(), QEvent::MouseButtonRelease, at);
    });
}

QVariant role(const GTable& table, int row, int column, int dataRole) {
    return guitest::onGui([&] {
        // A table widget has items only where one was made. A missing item and an item without
        // this role both give an invalid QVariant, so comparing with QVariant() means "nothing was
        // set here".
        const QTableWidgetItem* item = static_cast<QTableWidget*>(table.getWidget())->item(row, column);
        return item != nullptr ? item->data(dataRole) : QVariant();
    });
}

// 0xRRGGBB of a cell's background brush, -1 when the cell has none.
int background(const GTable& table, int row, int column) {
    // Validity is asked first, because converting an empty variant would quietly give a default
    // brush with a colour. The -1 cannot be mistaken for a colour, as those run from 0 to
    // 0xFFFFFF.
    const QVariant brush = role(table, row, column, Qt::BackgroundRole);
    return brush.isValid() ? GColor::convertQColorToRGB(brush.value<QBrush>().color()) : -1;
}

// The same reading for the text brush, with -1 again for a cell that has none.
int foreground(const GTable& table, int row, int column) {
    const QVariant brush = role(table, row, column, Qt::ForegroundRole);
    return brush.isValid() ? GColor::convertQColorToRGB(brush.value<QBrush>().color()) : -1;
}

std::vector<std::string> headerLabels(const GTable& table) {
    return guitest::onGui([&] {
        auto* widget = static_cast<QTableWidget*>(table.getWidget());
        std::vector<std::string> labels;
        for (int column = 0; column < widget->columnCount(); column++) {
            const QTableWidgetItem* header = widget->horizontalHeaderItem(column);
            // Without a header item the toolkit draws a number of its own. The marker keeps that
            // case apart from a label the table has set.
            labels.push_back(header != nullptr ? header->text().toStdString() : "<none>");
        }
        return labels;
    });
}

int tableWidgetCount() {
    return guitest::onGui([] {
        int count = 0;
        // The list also holds hidden and parentless widgets, so a table abandoned by a failing
        // constructor would be counted.
        for (QWidget* widget : QApplication::allWidgets()) {
            count += qobject_cast<QTableWidget*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    });
}

// Plain RGB with no alpha part, in the form the colour helpers above return.
const int RED = 0xFF0000;
const int GREEN = 0x00FF00;
const int BLUE = 0x0000FF;

}  // namespace

TEST(GTableNames, ColumnLettersCountOnPastZ) {
    // The letters have no zero digit, so 26 is AA and not BA. One letter covers 26 columns and two
    // cover 676 more, 702 together, which makes index 701 the last two-letter name, ZZ. A negative
    // index gives an empty name.
    const std::pair<int, const char*> cases[] = {{0, "A"},    {25, "Z"},    {26, "AA"}, {27, "AB"},
                                                 {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(GTable::toExcelColumnName(column), letters) << column;
    }
}

TEST(GTableCells, ValuesByRowAndColumnWithIndexErrors) {
    GTable table(3, 2);
    EXPECT_EQ(table.getType(), "GTable");
    EXPECT_EQ(table.numRows(), 3);
    EXPECT_EQ(table.numCols(), 2);
    EXPECT_EQ(table.height(), 3);
    EXPECT_EQ(table.width(), 2);
    EXPECT_EQ(table.get(2, 1), "");  // never written

    // The accented letter takes more than one byte in UTF-8. It must survive the way into the
    // toolkit's string and back.
    table.set(2, 1, "héllo");
    table.set(0, 0, "top");
    EXPECT_EQ(table.get(2, 1), "héllo");
    EXPECT_EQ(guitest::onGui([&] {
                  return static_cast<QTableWidget*>(table.getWidget())->item(2, 1)->text().toStdString();
              }),
              "héllo");
    table.clearCell(0, 0);
    EXPECT_EQ(table.get(0, 0), "");

    // Rows are numbered from 0, so 3 is the first one outside a table of three. The message has to
    // name both the operation and the offending index.
    EXPECT_THAT(messageOf([&] { table.get(3, 0); }), AllOf(HasSubstr("GTable::get"), HasSubstr("row")));
    EXPECT_THAT(messageOf([&] { table.get(0, 2); }), AllOf(HasSubstr("GTable::get"), HasSubstr("column")));
    EXPECT_THAT(messageOf([&] { table.set(-1, 0, "x"); }), HasSubstr("GTable::set"));
    EXPECT_THAT(messageOf([&] { table.clearCellFormatting(0, 5); }),
                HasSubstr("GTable::clearCellFormatting"));
    EXPECT_THAT(messageOf([&] { table.setRowBackground(3, RED); }),
                AllOf(HasSubstr("GTable::setRowBackground"), HasSubstr("row")));
    EXPECT_THAT(messageOf([&] { table.setColumnFont(2, "Serif-12"); }),
                AllOf(HasSubstr("GTable::setColumnFont"), HasSubstr("column")));
    EXPECT_EQ(messageOf([&] { table.setColumnWidth(0, -1); }),
              "GTable::setColumnWidth: width cannot be negative");
    // The check is made on the uncut number: -0.5 would become 0 if its fraction were dropped
    // first.
    EXPECT_EQ(messageOf([&] { table.setRowHeight(0, -0.5); }),
              "GTable::setRowHeight: height cannot be negative");
    EXPECT_THAT(messageOf([&] { table.setRowHeight(7, 10); }), HasSubstr("GTable::setRowHeight"));
    // The text forms of these two check the index before the colour; the others convert first.
    EXPECT_THAT(messageOf([&] { table.setCellForeground(9, 9, "no such colour"); }),
                HasSubstr("GTable::setCellForeground"));
    EXPECT_THAT(messageOf([&] { table.setCellBackground(9, 9, "no such colour"); }), HasSubstr("GColor"));

    EXPECT_FALSE(table.inTableBounds(3, 0));
    EXPECT_FALSE(table.inTableBounds(0, -1));
    EXPECT_TRUE(table.inTableBounds(2, 1));
    // A refused call changed nothing.
    EXPECT_EQ(table.get(2, 1), "héllo");
    EXPECT_EQ(role(table, 0, 0, Qt::BackgroundRole), QVariant());
}

TEST(GTableCells, FillWritesEveryCellAndClearEmptiesThemKeepingTheSize) {
    GTable table(2, 3);
    table.fill("x");
    for (int row = 0; row < 2; row++) {
        for (int column = 0; column < 3; column++) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_EQ(table.get(row, column), "x");
        }
    }
    // One cell is coloured so that clear() can be seen to drop formatting as well as text, while
    // the dimensions stay.
    table.setCellBackground(1, 1, RED);
    table.clear();
    EXPECT_EQ(table.numRows(), 2);
    EXPECT_EQ(table.numCols(), 3);
    EXPECT_EQ(table.get(1, 1), "");
    EXPECT_EQ(role(table, 1, 1, Qt::BackgroundRole), QVariant());
}

TEST(GTableConstruction, RefusedSizesRaiseBeforeAnyToolkitTableExists) {
    // Other tables may exist in the process, so the test compares the count with its own start
    // value and not with zero.
    const int before = tableWidgetCount();
    EXPECT_THAT(messageOf([] { GTable table(-1, 2); }),
                AllOf(HasSubstr("GTable::constructor"), HasSubstr("rows")));
    EXPECT_THAT(messageOf([] { GTable table(1, -2); }), HasSubstr("columns"));
    // The third and fourth arguments are the size in pixels; a negative one is refused like a
    // negative count.
    EXPECT_THAT(messageOf([] { GTable table(1, 1, -5, 0); }), HasSubstr("width"));
    EXPECT_THAT(messageOf([] { GTable table(1, 1, 0, -5); }), HasSubstr("height"));
    EXPECT_EQ(tableWidgetCount(), before);

    GTable table(1, 1);
    EXPECT_FALSE(table.isVisible());
    EXPECT_EQ(guitest::onGui([&] { return table.getWidget()->objectName().toStdString(); }),
              "_Internal_QTableWidget_" + std::to_string(table.getID()));
    EXPECT_EQ(guitest::onGui([&] { return static_cast<QTableWidget*>(table.getWidget())->selectionMode(); }),
              QAbstractItemView::SingleSelection);
}

TEST(GTableResize, KeepsTheValuesThatStayAndDropsTheRest) {
    GTable table(2, 2);
    table.set(0, 0, "a");
    table.set(1, 1, "d");
    table.resize(3, 4);
    EXPECT_EQ(table.numRows(), 3);
    EXPECT_EQ(table.numCols(), 4);
    EXPECT_EQ(table.get(0, 0), "a");
    EXPECT_EQ(table.get(1, 1), "d");
    EXPECT_EQ(table.get(2, 3), "");

    table.resize(1, 1);  // (1, 1) goes with its value
    EXPECT_EQ(table.get(0, 0), "a");
    EXPECT_THAT(messageOf([&] { table.get(1, 1); }), HasSubstr("GTable::get"));
    table.resize(2, 2);
    // The cell at (1, 1) exists again but starts empty: its old "d" was discarded when the table
    // shrank.
    EXPECT_EQ(table.get(1, 1), "");

    EXPECT_THAT(messageOf([&] { table.resize(-1, 3); }),
                AllOf(HasSubstr("GTable::resize"), HasSubstr("rows")));
    EXPECT_THAT(messageOf([&] { table.resize(3, -1); }), HasSubstr("columns"));
    // The product is 10,000,000,000 cells, beyond what an int can count, so the request is refused
    // instead of attempted.
    EXPECT_THAT(messageOf([&] { table.resize(100000, 100000); }), HasSubstr("GTable::resize"));
    // After three refused calls the table and the toolkit widget must still agree on two rows.
    EXPECT_EQ(table.numRows(), 2);
    EXPECT_EQ(guitest::onGui([&] { return static_cast<QTableWidget*>(table.getWidget())->rowCount(); }), 2);

    table.resize(0, 0);
    // Zero rows and columns are a legal size, but then no position is inside, not even (0, 0).
    EXPECT_EQ(table.numRows(), 0);
    EXPECT_FALSE(table.inTableBounds(0, 0));
}

TEST(GTableHeaders, LettersNumbersOrNone) {
    GTable table(3, 2);
    EXPECT_EQ(table.getColumnHeaderStyle(), GTable::COLUMN_HEADER_NONE);
    EXPECT_TRUE(table.rowColumnHeadersVisible());  // the toolkit's own until a style is set

    table.setColumnHeaderStyle(GTable::COLUMN_HEADER_LETTERS);
    EXPECT_THAT(headerLabels(table), ElementsAre("A", "B"));
    // Columns added by a resize are labelled in the current style without the style being set
    // again.
    table.resize(3, 4);
    EXPECT_THAT(headerLabels(table), ElementsAre("A", "B", "C", "D"));
    table.resize(3, 28);
    EXPECT_EQ(headerLabels(table)[26], "AA");
    EXPECT_EQ(headerLabels(table)[27], "AB");

    table.setColumnHeaderStyle(GTable::COLUMN_HEADER_NUMBERS);
    // Numbered headers start at 0, matching the column indexes, so the last of 28 columns is "27".
    EXPECT_EQ(headerLabels(table)[0], "0");
    EXPECT_EQ(headerLabels(table)[27], "27");
    EXPECT_TRUE(table.rowColumnHeadersVisible());
    table.clear();  // the toolkit drops the labels; they are put back
    EXPECT_EQ(headerLabels(table)[27], "27");

    // The style was already reported as none at the start, with headers visible. Setting it
    // explicitly is what hides both headers.
    table.setColumnHeaderStyle(GTable::COLUMN_HEADER_NONE);
    EXPECT_FALSE(table.rowColumnHeadersVisible());
    EXPECT_TRUE(guitest::onGui([&] {
        auto* widget = static_cast<QTableWidget*>(table.getWidget());
        // Asks for the hidden flag and not for visibility: this table is not on the screen, so its
        // headers would count as invisible in either case.
        return widget->horizontalHeader()->isHidden() && widget->verticalHeader()->isHidden();
    }));
    // Visibility can be switched back on separately, whatever the style says.
    table.setRowColumnHeadersVisible(true);
    EXPECT_TRUE(table.rowColumnHeadersVisible());
}

TEST(GTableHeaders, AStyleOutsideTheListIsKeptAndHeadsWithNumbers) {
    GTable table(2, 3);
    for (const int value : {3, 7, 8, -1, 1 << 20}) {
        SCOPED_TRACE(value);
        // Going back to letters first means that the numbers found below come from this round's
        // value and not from the one before.
        table.setColumnHeaderStyle(GTable::COLUMN_HEADER_LETTERS);
        table.setColumnHeaderStyle(static_cast<GTable::ColumnHeaderStyle>(value));
        EXPECT_EQ(static_cast<int>(table.getColumnHeaderStyle()), value);
        EXPECT_THAT(headerLabels(table), ElementsAre("0", "1", "2"));
        EXPECT_TRUE(table.rowColumnHeadersVisible());
    }
}

TEST(GTableStyles, ColumnOverRowOverTableOverDefaultForNewCellsWhileTheLastWriteWinsOnOldOnes) {
    GTable table(2, 2);
    table.setRowBackground(1, RED);
    table.setColumnBackground(0, BLUE);
    EXPECT_EQ(background(table, 1, 0), BLUE);  // the later write
    EXPECT_EQ(background(table, 1, 1), RED);
    // The row's recorded colour is already red, but the call must still write its cells, because
    // the column has painted over one of them.
    table.setRowBackground(1, RED);
    EXPECT_EQ(background(table, 1, 0), RED);  // the later write again

    table.resize(4, 3);
    EXPECT_EQ(background(table, 3, 0), BLUE);  // a new row: the column's
    EXPECT_EQ(background(table, 1, 2), RED);   // a new column in a styled row: the row's
    // Row 3, column 1 has no row or column setting, so it shows what a new cell gets by default.
    // The two checks below confirm it is the same elsewhere and is not red.
    const int defaultBackground = background(table, 3, 1);
    EXPECT_EQ(defaultBackground, background(table, 2, 2));
    EXPECT_NE(defaultBackground, RED);

    table.resize(1, 3);  // row 1's record outlives the row
    table.resize(2, 3);
    // This cell was red when it was dropped. Existing cells show their latest write, while a
    // recreated one is built from the records, where the column has precedence over the row.
    EXPECT_EQ(background(table, 1, 0), BLUE);  // the merge: the column wins over the row
    EXPECT_EQ(background(table, 1, 1), RED);

    table.setForeground(GREEN);  // table-wide, under rows and columns that set none
    table.resize(3, 3);
    // Each property is looked up separately: the new row's text colour comes from the table and
    // its background in column 0 from the column.
    EXPECT_EQ(foreground(table, 2, 1), GREEN);
    EXPECT_EQ(background(table, 2, 0), BLUE);
}

TEST(GTableStyles, TableWideSettingsOverrideRowsAndColumnsAndReachLaterCells) {
    GTable table(2, 2);
    table.setRowBackground(0, RED);
    table.setColumnBackground(1, BLUE);
    table.setColumnForeground(1, RED);
    // Writes the existing cells and also forgets the row and column backgrounds. Otherwise later
    // cells would bring back the old red and blue.
    table.setBackground(GREEN);
    for (int row = 0; row < 2; row++) {
        for (int column = 0; column < 2; column++) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_EQ(background(table, row, column), GREEN);
        }
    }
    // The widget's own palette is not the cells'.
    EXPECT_NE(table.getBackgroundInt(), GREEN);
    table.resize(3, 3);
    // Column 1 had been blue and row 0 red. Both new cells come out green, so the table-wide value
    // is the one on record.
    EXPECT_EQ(background(table, 2, 1), GREEN);
    EXPECT_EQ(background(table, 0, 2), GREEN);
    EXPECT_EQ(foreground(table, 2, 1), RED);  // only the background was unset in the column

    table.setColor("blue");
    EXPECT_EQ(foreground(table, 0, 0), BLUE);
    table.setHorizontalAlignment(ALIGN_RIGHT);
    // Only the horizontal part is given by the caller; the cell centres its text vertically in
    // addition.
    EXPECT_EQ(role(table, 1, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    table.setFont("Monospaced-bold-17");
    // Fonts are compared in their text form, which covers what this library can express and skips
    // the toolkit's other font attributes.
    EXPECT_EQ(GFont::toFontString(role(table, 2, 2, Qt::FontRole).value<QFont>()), table.getFont());
    EXPECT_EQ(role(table, 2, 2, Qt::FontRole).value<QFont>().pointSize(), 17);
}

TEST(GTableStyles, DefaultFormattingComesFromThePaletteAndFontAndClearingRestoresIt) {
    GTable table(3, 3);
    // The nine original cells carry no formatting of their own, while the seven added by the
    // resize get the defaults written into them. The loop below tells the two kinds apart.
    table.resize(4, 4);
    // Palette colours depend on the platform and its theme, so the expected values are read from
    // this very widget.
    const auto palette = guitest::onGui([&] { return table.getWidget()->palette(); });
    const int base = GColor::convertQColorToRGB(palette.color(QPalette::Base));
    const int text = GColor::convertQColorToRGB(palette.color(QPalette::Text));
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            if (row < 3 && column < 3) {
                EXPECT_EQ(role(table, row, column, Qt::BackgroundRole), QVariant());  // old cells untouched
                continue;
            }
            EXPECT_EQ(background(table, row, column), base);
            EXPECT_EQ(foreground(table, row, column), text);
            EXPECT_EQ(role(table, row, column, Qt::TextAlignmentRole).toInt(),
                      int(Qt::AlignLeft | Qt::AlignVCenter));
            EXPECT_EQ(GFont::toFontString(role(table, row, column, Qt::FontRole).value<QFont>()),
                      table.getFont());
        }
    }

    table.setRowBackground(1, RED);
    table.setCellForeground(1, 1, "#00ff00");
    table.clearCellFormatting(1, 1);  // the default even in a styled row
    // Clearing writes the default into the cell. It does not fall back to the red recorded for its
    // row.
    EXPECT_EQ(background(table, 1, 1), base);
    EXPECT_EQ(foreground(table, 1, 1), text);

    table.setColumnBackground(0, BLUE);
    table.clearFormatting();
    EXPECT_EQ(background(table, 1, 0), base);
    // The new row crosses column 0, which was blue. Had the column's record survived, that blue
    // would appear here.
    table.resize(5, 4);  // the row and column settings are forgotten
    EXPECT_EQ(background(table, 4, 0), base);
}

TEST(GTableStyles, CellWritesFormatOneCellOnlyAndKeepItsText) {
    GTable table(2, 2);
    table.setCellBackground(0, 1, "#80ff0000");  // alpha dropped: cells are opaque
    table.setCellForeground(0, 1, BLUE);
    table.setCellAlignment(0, 1, ALIGN_CENTER);
    table.setCellFont(0, 1, "Serif-italic-15");
    // Formatting had to create an item for a cell that was never written, and that item must not
    // bring any text.
    EXPECT_EQ(table.get(0, 1), "");
    EXPECT_EQ(background(table, 0, 1), RED);
    EXPECT_EQ(
        guitest::onGui([&] { return role(table, 0, 1, Qt::BackgroundRole).value<QBrush>().color().alpha(); }),
        255);
    EXPECT_EQ(foreground(table, 0, 1), BLUE);
    EXPECT_EQ(role(table, 0, 1, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    const QFont font = role(table, 0, 1, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.pointSize(), 15);
    EXPECT_EQ(role(table, 1, 1, Qt::BackgroundRole), QVariant());
    table.resize(3, 2);  // nothing was recorded for the row or column
    // A setting for one cell is no setting for its column, so the new row does not inherit the
    // red.
    EXPECT_NE(background(table, 2, 1), RED);
}

TEST(GTableStyles, AnArgbColourIsRememberedByItsRgbPart) {
    // 0xFF00FF00 is negative as an int; it must not count as "no colour" in the row's record.
    GTable table(2, 1);
    // As an int this is -16711936. A record that treats negative numbers as unset would lose the
    // colour, so the alpha part has to go before it is stored.
    table.setRowBackground(1, static_cast<int>(0xFF00FF00u));
    table.setColumnForeground(0, "#8000ff00");
    EXPECT_EQ(background(table, 1, 0), GREEN);
    table.resize(2, 2);
    // The existing cell could be right without any record. The added column and then the added row
    // show that the colour was also remembered.
    EXPECT_EQ(background(table, 1, 1), GREEN);
    table.resize(3, 2);
    EXPECT_EQ(foreground(table, 2, 0), GREEN);
}

TEST(GTableSelection, NothingSelectedAnswersMinusOne) {
    GTable table(2, 2);
    EXPECT_EQ(table.getSelectedCell(), GridLocation(-1, -1));
    EXPECT_FALSE(table.hasSelectedCell());
    EXPECT_EQ(table.getSelectedCellValue(), "");
    // With nothing selected there is no cell to write to, so the call does nothing and raises no
    // error.
    table.setSelectedCellValue("ignored");
    EXPECT_EQ(table.get(0, 0), "");

    table.set(1, 0, "here");
    table.select(1, 0);
    // The start value differs from the -1 that means "none", so the check proves that both
    // variables were written.
    int row = -5;
    int column = -5;
    table.getSelectedCell(row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(table.getSelectedCellValue(), "here");
    table.setSelectedCellValue("there");
    EXPECT_EQ(table.get(1, 0), "there");
    table.clearSelection();
    EXPECT_FALSE(table.hasSelectedCell());
}

TEST(GTableSizes, WidthsAndHeightsFollowTheToolkit) {
    ShownTable shown(3, 2);
    GTable& table = *shown.table;
    table.setRowHeight(1, 40.7);
    // Heights are whole pixels and the fraction is dropped, so 40.7 is stored as 40.
    EXPECT_EQ(table.getRowHeight(1), 40);
    // The columns stretch to share the width: whatever the toolkit decides is what the getter answers.
    auto toolkitWidths = [&] {
        return guitest::onGui([&] {
            return std::vector<int>{shown.toolkit()->columnWidth(0), shown.toolkit()->columnWidth(1)};
        });
    };
    // Column widths settle while the event loop runs, so the getter is compared repeatedly until
    // both sides agree. The width above 0 rules out agreement before the first layout.
    EXPECT_TRUE(guitest::waitUntil([&] {
        const std::vector<int> widths = toolkitWidths();
        return widths[0] > 0 && table.getColumnWidth(0) == widths[0] && table.getColumnWidth(1) == widths[1];
    }));
    // Resizes the toolkit widget behind the wrapper's back. The getter must follow, so it cannot
    // rely on widths remembered from before.
    guitest::onGui([&] { shown.toolkit()->resize(240, 380); });
    EXPECT_TRUE(guitest::waitUntil([&] {
        const std::vector<int> widths = toolkitWidths();
        return table.getColumnWidth(0) == widths[0] && table.getColumnWidth(1) == widths[1];
    }));
    table.resize(3, 3);
    EXPECT_TRUE(guitest::waitUntil([&] {
        return table.getColumnWidth(2) == guitest::onGui([&] { return shown.toolkit()->columnWidth(2); });
    }));
}

TEST(GTableEditing, EditableSwitchesTheEditTriggers) {
    GTable table(1, 1);
    EXPECT_TRUE(table.isEditable());
    table.setEditable(false);
    EXPECT_FALSE(table.isEditable());
    // Being editable is held in the toolkit's trigger flags, and zero means that no user action
    // opens an editor.
    EXPECT_EQ(
        guitest::onGui([&] { return int(static_cast<QTableWidget*>(table.getWidget())->editTriggers()); }),
        0);
    table.setEditable(true);
    EXPECT_TRUE(table.isEditable());
    EXPECT_EQ(
        guitest::onGui([&] { return int(static_cast<QTableWidget*>(table.getWidget())->editTriggers()); }),
        27);
}

TEST(GTableEvents, ProgramWritesAndSelectionsFireWithTheirCell) {
    ShownTable shown(3, 3);
    GTable& table = *shown.table;
    table.setActionCommand("grid");
    EventLog log;
    log.listenTo(table);

    // A write from the program fires just like one by the user, so a listener that writes cells
    // itself causes further events.
    table.set(1, 2, "v");
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 1, 2}));
    // Taking the list does not clear the latest event, so its other fields can still be read here.
    const GEvent update = log.last();
    EXPECT_EQ(update.getClass(), TABLE_EVENT);
    EXPECT_EQ(update.getType(), TABLE_UPDATED);
    EXPECT_EQ(update.getActionCommand(), "grid");
    EXPECT_EQ(update.getSource(), &table);

    table.select(1, 2);
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableselect", 1, 2}));
    EXPECT_EQ(log.last().getType(), TABLE_SELECTED);
    // A selection that goes away has no cell to report, and so nothing fires.
    table.clearSelection();
    EXPECT_TRUE(log.take().empty());

    table.setRowForeground(0, RED);  // one update for each cell written
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 0, 0}, Heard{"tableupdate", 0, 1},
                                        Heard{"tableupdate", 0, 2}));

    // Events are dropped while the table is hidden, but the write itself is still carried out.
    table.setVisible(false);  // a hidden table's events are dropped
    table.set(0, 0, "quiet");
    EXPECT_TRUE(log.take().empty());
}

TEST(GTableEvents, TheTableListenerHearsEverythingButEditCancel) {
    GTable table(1, 1);
    // One listener is registered under eight names at once. The cancel event is left out and has
    // to be asked for by its own name.
    table.setTableListener([] {});
    for (const char* name : {"table", "tableupdate", "tableselect", "tableeditbegin", "tablereplacebegin",
                             "tablecut", "tablecopy", "tablepaste"}) {
        EXPECT_TRUE(table.hasEventListener(name)) << name;
    }
    EXPECT_FALSE(table.hasEventListener("tableeditcancel"));
    // Removing takes back the general name along with the specific ones.
    table.removeTableListener();
    EXPECT_FALSE(table.hasEventListener("tableupdate"));
    EXPECT_FALSE(table.hasEventListener("table"));
}

TEST(GTableEvents, DeleteAndClipboardKeysOnTheSelectedCell) {
    ShownTable shown(2, 2);
    GTable& table = *shown.table;
    QTableWidget* widget = shown.toolkit();
    table.set(0, 0, "first");
    table.set(1, 1, "second");
    EventLog log;
    log.listenTo(table);

    pressKey(widget, Qt::Key_Delete);  // nothing selected: the toolkit's alone
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(table.get(0, 0), "first");

    table.select(0, 0);
    // Discards the event of the selection, so that the next check sees only what the key causes.
    log.take();
    pressKey(widget, Qt::Key_Delete);
    EXPECT_EQ(table.get(0, 0), "");
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 0, 0}));

    table.select(1, 1);
    log.take();
    // The text is the control character that Ctrl with this letter produces on a keyboard. The
    // events come in the order update, then cut, so a listener for the cut already finds the cell
    // empty.
    pressKey(widget, Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_EQ(GClipboard::get(), "second");
    EXPECT_EQ(table.get(1, 1), "");
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 1, 1}, Heard{"tablecut", 1, 1}));
    EXPECT_EQ(log.last().getType(), TABLE_CUT);

    // The cut left the selection in place, so the paste goes back into the same cell.
    pressKey(widget, Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(table.get(1, 1), "second");
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 1, 1}, Heard{"tablepaste", 1, 1}));

    // The toolkit's current cell is (0, 0) from nowhere in particular; the copy is of the selected cell.
    table.set(0, 0, "elsewhere");
    // NoUpdate moves the current cell without changing the selection, so that the two can differ.
    guitest::onGui([&] { widget->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate); });
    table.select(1, 1);
    log.take();
    // Known different content makes the check meaningful: "second" is on the clipboard from the
    // cut and would otherwise pass without a copy.
    GClipboard::set("stale");
    pressKey(widget, Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_EQ(GClipboard::get(), "second");
    // A copy changes no cell, so no update accompanies it.
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tablecopy", 1, 1}));

    pressKey(widget, Qt::Key_Delete, Qt::ShiftModifier);  // a cut key, but Delete clears without copying
    EXPECT_EQ(table.get(1, 1), "");
    EXPECT_EQ(GClipboard::get(), "second");
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 1, 1}));
}

TEST(GTableEvents, EditorsOpenedByDoubleClickAndTypingAndClosedByEscapeOrCommit) {
    ShownTable shown(2, 2);
    GTable& table = *shown.table;
    QTableWidget* widget = shown.toolkit();
    EventLog log;
    log.listenTo(table);
    // Asked afresh at each use, because the editor is a new widget for each edit and null when
    // none is open. The cast reaches the accessor of the table's internal widget class.
    auto editor = [&] {
        return guitest::onGui([&] { return static_cast<_Internal_QTableWidget*>(widget)->getEditor(); });
    };

    doubleClickCell(widget, 1, 0);
    ASSERT_NE(editor(), nullptr);
    // The first press selects the cell and the double click then opens the editor, which gives the
    // two events in this order.
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableselect", 1, 0}, Heard{"tableeditbegin", 1, 0}));
    EXPECT_EQ(log.last().getType(), TABLE_EDIT_BEGIN);
    // The key goes to the editor, which has the keyboard during an edit, and not to the table.
    pressKey(editor(), Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableeditcancel", 1, 0}));
    EXPECT_EQ(log.last().getType(), TABLE_EDIT_CANCEL);

    // A letter typed on the current cell replaces its text.
    clickCell(widget, 0, 1);
    // The click has fired a selection that is of no interest here.
    log.take();
    pressKey(widget, Qt::Key_Q, Qt::NoModifier, "q");
    ASSERT_NE(editor(), nullptr);
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tablereplacebegin", 0, 1}));
    EXPECT_EQ(log.last().getType(), TABLE_REPLACE_BEGIN);

    // The program may write into the open editor; Return commits it.
    table.setEditorValue(0, 1, "typed");
    // The lambda enters onGui again while already on the GUI thread, so such nested calls have to
    // run in place instead of waiting for that thread.
    EXPECT_EQ(guitest::onGui([&] { return qobject_cast<QLineEdit*>(editor())->text().toStdString(); }),
              "typed");
    pressKey(editor(), Qt::Key_Return);
    EXPECT_TRUE(guitest::waitUntil([&] { return log.peek().size() >= 2; }));  // the commit is queued
    // The cancel event also follows a successful commit. It reports that the editor closed, and
    // the update before it tells that the text was accepted.
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableupdate", 0, 1}, Heard{"tableeditcancel", 0, 1}));
    EXPECT_EQ(table.get(0, 1), "typed");

    // While an editor is open the clipboard keys are the editor's.
    doubleClickCell(widget, 0, 1);
    ASSERT_NE(editor(), nullptr);
    log.take();
    // Sent to the table itself while the editor is open. The table must leave the key alone, or it
    // would clear the cell under the user's edit.
    pressKey(widget, Qt::Key_Delete);
    EXPECT_EQ(table.get(0, 1), "typed");
    EXPECT_TRUE(log.take().empty());
}

TEST(GTableEvents, WithoutAListenerAWriteReachesTheQueueOnlyWhileTheProgramAsksForTableEvents) {
    ShownTable shown(3, 2);
    GTable& table = *shown.table;
    // The class asked for last decides what is queued. Nothing is waiting yet, so the call answers
    // at once with a null event.
    EXPECT_EQ(getNextEvent(TABLE_EVENT).getEventClass(), NULL_EVENT);  // asks for table events from now on
    table.set(2, 1, "queued");
    const GEvent update = getNextEvent(TABLE_EVENT);
    EXPECT_EQ(update.getType(), TABLE_UPDATED);
    EXPECT_EQ(update.getName(), "tableupdate");
    EXPECT_EQ(update.getRow(), 2);
    EXPECT_EQ(update.getColumn(), 1);
    EXPECT_EQ(update.getSource(), &table);

    EXPECT_EQ(getNextEvent(ACTION_EVENT).getEventClass(), NULL_EVENT);  // no longer asks for table events
    table.set(0, 0, "unheard");
    // Asking again does not bring back the write made in the meantime: it was dropped when it
    // happened, although the cell did change.
    EXPECT_EQ(getNextEvent(TABLE_EVENT).getEventClass(), NULL_EVENT);
    EXPECT_EQ(table.get(0, 0), "unheard");
}

TEST(GTableEvents, ADestroyedTableLeavesAToolkitWidgetThatFiresNothing) {
    QWidget* window = testwindows::openWindow();
    QTableWidget* widget = nullptr;
    EXPECT_EQ(getNextEvent(TABLE_EVENT).getEventClass(), NULL_EVENT);  // table events are queued from now on
    {
        GTable table(2, 2, 0, 0, window);
        // Kept for use after the scope. The window is the widget's parent and owns it, so it
        // outlives the table object.
        widget = static_cast<QTableWidget*>(table.getWidget());
        guitest::onGui([&] { widget->show(); });
        table.select(0, 0);
    }
    // Empties the queue of the selection event and whatever else came before, so that a later
    // event can only stem from the leftover widget.
    while (getNextEvent(TABLE_EVENT).getEventClass() != NULL_EVENT) {
        // what the table fired while it lived
    }
    // Detached: the keys are the toolkit's own and the changes reach no owner.
    pressKey(widget, Qt::Key_Delete);
    // Changes an item through the toolkit directly, which raises its change signal. With the owner
    // gone, that signal must not be passed on to a destroyed object.
    guitest::onGui([&] { widget->setItem(1, 1, new QTableWidgetItem("x")); });
    EXPECT_EQ(guitest::onGui([&] { return widget->item(1, 1)->text().toStdString(); }), "x");
    EXPECT_EQ(getNextEvent(TABLE_EVENT).getEventClass(), NULL_EVENT);
    getNextEvent(ACTION_EVENT);  // stops asking for table events
    testwindows::closeWindow(window);
}

TEST(GTableContainers, APlacedTableIsShownAndKeepsItsHiddenHeaders) {
    GContainer container;
    testwindows::showAsWindow(container);
    GTable table(2, 2);
    table.setColumnHeaderStyle(GTable::COLUMN_HEADER_NONE);
    // Adding shows the table. Showing must not bring back the headers that the style has hidden.
    container.add(&table);
    EXPECT_TRUE(table.isVisible());
    EXPECT_FALSE(table.rowColumnHeadersVisible());
    EventLog log;
    log.listenTo(table);
    // Works only because the container has made the table visible: the same selection on a hidden
    // table would fire nothing.
    table.select(0, 1);
    EXPECT_THAT(log.take(), ElementsAre(Heard{"tableselect", 0, 1}));
    // Removing hides the table but does not destroy it, so it can still be asked for its state.
    container.remove(&table);
    EXPECT_FALSE(table.isVisible());
}
