/*
 * Keeps a toolkit table and a locked copy of its texts, sizes, selection and header state in step,
 * so that getters read the copy without going to the GUI thread. A setter checks its arguments on
 * the calling thread and then makes its change on the GUI thread. The toolkit's signals come back
 * to the handlers of the toolkit table, which update the copy first and then fire the table event,
 * so edits by the user and by the program take the same way. Once the owner is detached, those
 * handlers do nothing.
 */
#include "gtable.h"
#include "gtable_internal.h"

#include "gclipboard.h"
#include "gcolor.h"
#include "gevent.h"
#include "gfont.h"
#include "ginteractor_internal.h"
#include "gthread.h"
#include "qtalignment.h"
#include "require.h"
#include "widgetevents_internal.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QReadLocker>
#include <QStringList>
#include <QVariant>
#include <QWriteLocker>

#include <climits>
#include <map>

namespace {

// Every cell of a table is one item of the toolkit's model, so the cell count must fit an int.
void checkCellCount(const std::string& caller, int rows, int columns) {
    // One factor is widened before the multiplication, since the product of two ints can overflow:
    // 50000 rows by 50000 columns is 2500000000, more than INT_MAX (2147483647), and is refused
    // here.
    require::require(static_cast<long long>(rows) * columns <= INT_MAX, caller,
                     "a table holds at most " + std::to_string(INT_MAX) + " cells");
}

// Shared by setTableListener and removeTableListener, so that the names registered and the names
// removed stay the same.
const std::initializer_list<std::string> TABLE_EVENT_NAMES = {
    "table",    "tableupdate", "tableselect", "tableeditbegin", "tablereplacebegin",
    "tablecut", "tablecopy",   "tablepaste"};

}  // namespace

// ---- GTable: life ----

GTable::GTable(int rows, int columns, double width, double height, QWidget* parent) {
    // Checked before the toolkit table exists, so a refused table leaves nothing behind that could call
    // back into this half-made object.
    require::nonNegative2D(rows, columns, "GTable::constructor", "rows", "columns");
    require::nonNegative2D(width, height, "GTable::constructor", "width", "height");
    checkCellCount("GTable::constructor", rows, columns);
    // The copy gets its size before the toolkit table can report anything, because recordCellText
    // drops a text whose cell lies outside it.
    _cellTexts.resize(rows, columns);
    GThread::runOnQtGuiThread([this, rows, columns, parent]() {
        _iqtable = new _Internal_QTableWidget(this, rows, columns, getInternalParent(parent));
        _iqtable->setSelectionMode(QAbstractItemView::SingleSelection);
        _tableStyle = TableStyle::unset();
        // The toolkit table made its first rows and columns in its base constructor, before its
        // header signals were connected, so their sizes are read once here; later changes arrive
        // through the signals.
        recordSectionCount(Qt::Horizontal);
        recordSectionCount(Qt::Vertical);
        attachToolkitWidget(_iqtable);
    });
    setVisible(false);
}

GTable::~GTable() {
    releaseToolkitWidget();
    _iqtable = nullptr;
}

std::string GTable::getType() const {
    return "GTable";
}

QWidget* GTable::getWidget() const {
    return _iqtable;
}

_Internal_QWidget* GTable::getInternalWidget() const {
    return _iqtable;
}

void GTable::captureToolkitState() {
    GInteractor::captureToolkitState();
    // Without a toolkit table there is nothing to read, and the fields below keep their last
    // values.
    if (_iqtable == nullptr) {
        return;
    }
    // Any edit trigger at all counts as editable, so the answer follows the toolkit's setting and
    // not the last argument of setEditable.
    _editable = _iqtable->editTriggers() != QAbstractItemView::NoEditTriggers;
    // The headers' own setting: isVisible() would also answer false for every header of a hidden table.
    _headersVisible = !_iqtable->horizontalHeader()->isHidden() && !_iqtable->verticalHeader()->isHidden();
    // Single selection mode leaves at most one index in this list; (-1, -1) stands for an empty
    // one.
    const QModelIndexList selected = _iqtable->selectionModel()->selectedIndexes();
    _selectedCell = selected.isEmpty() ? GridLocation(-1, -1)
                                       : GridLocation(selected.first().row(), selected.first().column());
}

void GTable::recordCellText(int row, int column) {
    // A cell that was never given an item has a null one and reads as "". The text is fetched and
    // converted before the lock is taken, which keeps the lock short.
    const QTableWidgetItem* item = _iqtable->item(row, column);
    std::string text = item != nullptr ? item->text().toStdString() : "";
    QWriteLocker locker(lock());
    // resize() changes the toolkit's counts before it resizes the copy, so the two can differ for
    // a moment; a report for a cell outside the copy is dropped instead of written past its end.
    if (row >= 0 && row < _cellTexts.numRows() && column >= 0 && column < _cellTexts.numCols()) {
        _cellTexts[row][column] = std::move(text);
    }
}

void GTable::recordSelection() {
    QWriteLocker locker(lock());
    const QModelIndexList selected = _iqtable->selectionModel()->selectedIndexes();
    _selectedCell = selected.isEmpty() ? GridLocation(-1, -1)
                                       : GridLocation(selected.first().row(), selected.first().column());
}

void GTable::recordSectionSize(Qt::Orientation orientation, int section, int size) {
    QWriteLocker locker(lock());
    std::vector<int>& sizes = orientation == Qt::Horizontal ? _columnWidths : _rowHeights;
    // A size can be reported for a section the vector does not hold yet. Dropping it loses
    // nothing, since recordSectionCount reads every size afresh when the count changes.
    if (section >= 0 && section < static_cast<int>(sizes.size())) {
        sizes[section] = size;
    }
}

void GTable::recordSectionCount(Qt::Orientation orientation) {
    const QHeaderView* header =
        orientation == Qt::Horizontal ? _iqtable->horizontalHeader() : _iqtable->verticalHeader();
    std::vector<int> sizes(static_cast<size_t>(header->count()));
    for (int section = 0; section < header->count(); section++) {
        sizes[section] = header->sectionSize(section);
    }
    // Only the swap happens under the lock. The old vector ends up in sizes, which is declared
    // before the locker and so is freed after the lock is released.
    QWriteLocker locker(lock());
    (orientation == Qt::Horizontal ? _columnWidths : _rowHeights).swap(sizes);
}

// ---- GTable: checks ----

void GTable::checkColumn(std::string_view caller, int column) const {
    // With no columns the range is 0 to -1, so every column is refused.
    require::inRange(column, 0, numCols() - 1, caller, "column");
}

void GTable::checkIndex(std::string_view caller, int row, int column) const {
    int rows;
    int columns;
    {
        // Both counts come from one hold of the lock, so they belong to the same table size. The
        // lock is released before the check, which may raise.
        QReadLocker locker(lock());
        rows = _cellTexts.numRows();
        columns = _cellTexts.numCols();
    }
    require::inRange2D(row, column, rows - 1, columns - 1, caller, "row", "column");
}

void GTable::checkRow(std::string_view caller, int row) const {
    require::inRange(row, 0, numRows() - 1, caller, "row");
}

void GTable::changeCells(const std::function<void()>& change) {
    // set() and fill() pass lambdas that hold their text by reference, so this must not return
    // before the change has run.
    GThread::runOnQtGuiThread(change);
}

// ---- GTable: cell values ----

std::string GTable::get(int row, int column) const {
    checkIndex("GTable::get", row, column);
    QReadLocker locker(lock());
    // The table may have shrunk on the GUI thread since the check.
    if (row >= _cellTexts.numRows() || column >= _cellTexts.numCols()) {
        return "";
    }
    return _cellTexts[row][column];
}

void GTable::set(int row, int column, const std::string& value) {
    checkIndex("GTable::set", row, column);
    {
        QReadLocker locker(lock());
        // The table may have shrunk on the GUI thread since the check; the toolkit then ignores the write.
        if (row < _cellTexts.numRows() && column < _cellTexts.numCols() && _cellTexts[row][column] == value) {
            // Writing the text a cell already holds ends here, without a trip to the GUI thread
            // and without a "tableupdate" event.
            return;
        }
    }
    changeCells([this, row, column, &value]() {
        // The write goes through the model, so an item that is already there keeps its formatting.
        // The toolkit then emits cellChanged, and handleCellChange updates _cellTexts and fires
        // the event; that is why nothing is recorded here.
        QAbstractItemModel* model = _iqtable->model();
        model->setData(model->index(row, column), QString::fromStdString(value), Qt::EditRole);
    });
}

void GTable::clearCell(int row, int column) {
    // set() checks the index too, but its error would name GTable::set and not the method the
    // program called.
    checkIndex("GTable::clearCell", row, column);
    set(row, column, "");
}

void GTable::fill(const std::string& value) {
    // One hand-off for the whole table rather than one per cell.
    changeCells([this, &value]() {
        const QVariant text = QString::fromStdString(value);
        QAbstractItemModel* model = _iqtable->model();
        // The size is read once. Should the table shrink during the loop, index() gives an invalid
        // index for a lost cell and setData ignores it.
        const int rows = _iqtable->rowCount();
        const int columns = _iqtable->columnCount();
        for (int row = 0; row < rows; row++) {
            for (int column = 0; column < columns; column++) {
                // Each write reports itself as one made by set() does, so filling a table of 100
                // rows and 10 columns can fire up to 1000 "tableupdate" events.
                model->setData(model->index(row, column), text, Qt::EditRole);
            }
        }
    });
}

void GTable::clear() {
    changeToolkitWidget([this]() {
        // The toolkit reports this as a reset of its model and not cell by cell, so
        // handleCellChange does not run and the copied texts have to be emptied by hand below. The
        // row and column counts stay.
        _iqtable->clear();
        {
            QWriteLocker locker(lock());
            _cellTexts.resize(_cellTexts.numRows(), _cellTexts.numCols(), false);
        }
        updateColumnHeaders();
    });
}

int GTable::numRows() const {
    QReadLocker locker(lock());
    return _cellTexts.numRows();
}

int GTable::numCols() const {
    QReadLocker locker(lock());
    return _cellTexts.numCols();
}

int GTable::height() const {
    return numRows();
}

int GTable::width() const {
    return numCols();
}

bool GTable::inTableBounds(int row, int column) const {
    QReadLocker locker(lock());
    return row >= 0 && row < _cellTexts.numRows() && column >= 0 && column < _cellTexts.numCols();
}

void GTable::resize(int rows, int columns) {
    require::nonNegative2D(rows, columns, "GTable::resize", "rows", "columns");
    checkCellCount("GTable::resize", rows, columns);
    changeToolkitWidget([this, rows, columns]() {
        // Read before the counts change, because the loop below needs the old size to tell new
        // cells from old ones.
        const int oldRows = _iqtable->rowCount();
        const int oldColumns = _iqtable->columnCount();
        _iqtable->setRowCount(rows);
        _iqtable->setColumnCount(columns);
        {
            QWriteLocker locker(lock());
            _cellTexts.resize(rows, columns, true);
        }
        // Taking columns away leaves the remaining labels right; only added columns need a
        // heading.
        if (columns > oldColumns) {
            updateColumnHeaders();
        }
        if (rows < 1 || (rows <= oldRows && columns <= oldColumns)) {
            return;
        }
        ensureDefaultFormatting();  // the merge starts from it
        // Many new cells share a merged style; each font text becomes a toolkit font once.
        std::map<std::string, QVariant> fonts;
        for (int row = 0; row < rows; row++) {
            // A row that was there before gets only its added columns, a new row gets all of them.
            // Growing from 2 by 3 to 4 by 5 writes columns 3 and 4 of rows 0 and 1, and columns 0
            // to 4 of rows 2 and 3: 14 cells, the 20 of the new size less the 6 old ones.
            for (int column = row < oldRows ? oldColumns : 0; column < columns; column++) {
                applyStyleToCell(row, column, getMergedStyleForCell(row, column), &fonts);
            }
        }
    });
}

// ---- GTable: selection ----

GridLocation GTable::getSelectedCell() const {
    QReadLocker locker(lock());
    return _selectedCell;
}

void GTable::getSelectedCell(int& row, int& column) const {
    // One copy taken under the lock, so the row and the column belong to the same selection.
    // Separate calls of getSelectedRow and getSelectedColumn can straddle a change.
    const GridLocation cell = getSelectedCell();
    row = cell.row;
    column = cell.col;
}

int GTable::getSelectedRow() const {
    return getSelectedCell().row;
}

int GTable::getSelectedColumn() const {
    return getSelectedCell().col;
}

bool GTable::hasSelectedCell() const {
    const GridLocation cell = getSelectedCell();
    return cell.row >= 0 && cell.col >= 0;
}

std::string GTable::getSelectedCellValue() const {
    const GridLocation cell = getSelectedCell();
    // Tested before the call because get() raises for a cell outside the table, and the recorded
    // selection may be older than a shrink.
    if (cell.row < 0 || cell.col < 0 || !inTableBounds(cell.row, cell.col)) {
        return "";
    }
    return get(cell.row, cell.col);
}

void GTable::setSelectedCellValue(const std::string& value) {
    const GridLocation cell = getSelectedCell();
    if (cell.row >= 0 && cell.col >= 0 && inTableBounds(cell.row, cell.col)) {
        set(cell.row, cell.col, value);
    }
}

void GTable::select(int row, int column) {
    checkIndex("GTable::select", row, column);
    changeToolkitWidget([this, row, column]() {
        // Changes the selection but not the toolkit's current cell, so the CurrentChanged edit
        // trigger does not open an editor. The change comes back through handleSelectionChange,
        // which records the cell and fires "tableselect".
        _iqtable->selectionModel()->select(_iqtable->model()->index(row, column),
                                           QItemSelectionModel::ClearAndSelect);
    });
}

void GTable::clearSelection() {
    changeToolkitWidget([this]() { _iqtable->clearSelection(); });
}

// ---- GTable: editing, sizes, headers, focus ----

bool GTable::isEditable() const {
    QReadLocker locker(lock());
    return _editable;
}

void GTable::setEditable(bool editable) {
    // Current-cell change, double click, the edit key and any key.
    const QAbstractItemView::EditTriggers triggers =
        editable ? QAbstractItemView::EditTriggers(
                       QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
                 : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers);
    // _editable is not written here; captureToolkitState derives it from these triggers.
    changeToolkitWidget([this, triggers]() { _iqtable->setEditTriggers(triggers); });
}

void GTable::setEditorValue(int row, int column, const std::string& value) {
    checkIndex("GTable::setEditorValue", row, column);
    changeToolkitWidget([this, value]() {
        // The cast gives null when no editor is open and when the editor is not a line edit, and
        // then nothing happens. The new text reaches the cell only when the editor commits it.
        if (auto* lineEdit = qobject_cast<QLineEdit*>(_iqtable->getEditor())) {
            lineEdit->setText(QString::fromStdString(value));
        }
    });
}

int GTable::getColumnWidth(int column) const {
    checkColumn("GTable::getColumnWidth", column);
    QReadLocker locker(lock());
    // The widths follow the header's reports while checkColumn goes by the cell texts, so the two
    // can disagree for a moment during a resize; a column without a recorded width answers 0.
    return column < static_cast<int>(_columnWidths.size()) ? _columnWidths[column] : 0;
}

void GTable::setColumnWidth(int column, double width) {
    checkColumn("GTable::setColumnWidth", column);
    // Put this way round to refuse NaN as well: every ordered comparison with NaN is false, so
    // width < 0 would let it pass.
    if (!(width >= 0)) {
        error("GTable::setColumnWidth: width cannot be negative");
    }
    changeToolkitWidget([this, column, width]() { _iqtable->setColumnWidth(column, toWholePixels(width)); });
}

int GTable::getRowHeight(int row) const {
    checkRow("GTable::getRowHeight", row);
    QReadLocker locker(lock());
    return row < static_cast<int>(_rowHeights.size()) ? _rowHeights[row] : 0;
}

void GTable::setRowHeight(int row, double height) {
    checkRow("GTable::setRowHeight", row);
    // Refuses NaN too, as in setColumnWidth.
    if (!(height >= 0)) {
        error("GTable::setRowHeight: height cannot be negative");
    }
    changeToolkitWidget([this, row, height]() { _iqtable->setRowHeight(row, toWholePixels(height)); });
}

void GTable::autofitColumnWidths() {
    changeToolkitWidget([this]() { _iqtable->resizeColumnsToContents(); });
}

GTable::ColumnHeaderStyle GTable::getColumnHeaderStyle() const {
    QReadLocker locker(lock());
    return _columnHeaderStyle;
}

void GTable::setColumnHeaderStyle(ColumnHeaderStyle style) {
    {
        // Recorded before the labels are made, because updateColumnHeaders reads the style back
        // through getColumnHeaderStyle. The lock is given up first, since that getter takes it
        // again.
        QWriteLocker locker(lock());
        _columnHeaderStyle = style;
    }
    changeToolkitWidget([this, style]() {
        if (style == COLUMN_HEADER_NONE) {
            setRowColumnHeadersVisible(false);
            return;
        }
        updateColumnHeaders();
        _iqtable->horizontalHeader()->setVisible(true);
        _iqtable->verticalHeader()->setVisible(true);
    });
}

bool GTable::rowColumnHeadersVisible() const {
    QReadLocker locker(lock());
    return _headersVisible;
}

void GTable::setRowColumnHeadersVisible(bool visible) {
    changeToolkitWidget([this, visible]() {
        _iqtable->horizontalHeader()->setVisible(visible);
        _iqtable->verticalHeader()->setVisible(visible);
    });
}

void GTable::updateColumnHeaders() {
    const ColumnHeaderStyle style = getColumnHeaderStyle();
    if (style == COLUMN_HEADER_NONE) {
        return;  // the current labels stay
    }
    QStringList labels;
    const int columns = _iqtable->columnCount();
    labels.reserve(columns);
    for (int column = 0; column < columns; column++) {
        labels.append(QString::fromStdString(style == COLUMN_HEADER_LETTERS ? toExcelColumnName(column)
                                                                            : std::to_string(column)));
    }
    _iqtable->setHorizontalHeaderLabels(labels);
}

std::string GTable::toExcelColumnName(int column) {
    std::string name;
    if (column < 0) {
        return name;
    }
    while (true) {
        // Letters are found from the last to the first, so each goes in at the front.
        name.insert(name.begin(), static_cast<char>('A' + column % 26));
        if (column < 26) {
            return name;
        }
        // The 1 is taken off because these names have no zero digit: A is both the first letter
        // and the first of each longer group. For 701, the remainder 25 gives Z and 701 / 26 - 1 =
        // 25 gives another Z: "ZZ". Without the subtraction, 26 would come out as "BA" instead of
        // "AA".
        column = column / 26 - 1;
    }
}

void GTable::requestFocus() {
    // All on the GUI thread, so whether an editor is open cannot change between the look and the focus.
    changeToolkitWidget([this]() {
        // Read before the focus is given, so that an editor that was already open is left alone
        // afterwards.
        const bool wasEditing = _iqtable->isEditing();
        GInteractor::requestFocus();
        const GridLocation cell = getSelectedCell();
        if (!wasEditing && cell.row >= 0 && cell.col >= 0) {
            // A cell without an item gives null here, and there is nothing to close.
            if (QTableWidgetItem* item = _iqtable->item(cell.row, cell.col)) {
                _iqtable->closePersistentEditor(item);
            }
        }
    });
}

// ---- GTable: listeners ----

void GTable::setTableListener(GEventListener func) {
    setEventListeners(TABLE_EVENT_NAMES, func);
}

void GTable::setTableListener(GEventListenerVoid func) {
    setEventListeners(TABLE_EVENT_NAMES, func);
}

void GTable::removeTableListener() {
    removeEventListeners(TABLE_EVENT_NAMES);
}

// ---- _Internal_QItemDelegate ----

_Internal_QItemDelegate::_Internal_QItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* _Internal_QItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Remembered because the view does not hand out its open editor; isEditing() and
    // setEditorValue() depend on this pointer.
    _editor = editor;
    return editor;
}

void _Internal_QItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // A newer editor may have been made before an older one is destroyed; the end of the older one
    // must not make the table forget the newer.
    if (_editor == editor) {
        _editor = nullptr;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

QWidget* _Internal_QItemDelegate::getEditor() const {
    return _editor;
}

// ---- _Internal_QTableWidget ----

_Internal_QTableWidget::_Internal_QTableWidget(GTable* gtable, int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent), _gtable(gtable) {
    require::nonNull(gtable, "_Internal_QTableWidget::constructor");
    setObjectName(QString::fromStdString("_Internal_QTableWidget_" + std::to_string(gtable->getID())));
    // A child of the table, so that it goes with it; the view never deletes its delegate itself.
    _delegate = new _Internal_QItemDelegate(this);
    setItemDelegate(_delegate);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Connected once the base class has built the table, so the handlers do not hear of its first
    // rows and columns.
    connect(this, &QTableWidget::cellChanged, this, &_Internal_QTableWidget::handleCellChange);
    connect(this, &QTableWidget::cellDoubleClicked, this, &_Internal_QTableWidget::handleCellDoubleClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &_Internal_QTableWidget::handleSelectionChange);
    // Column widths and row heights change with the widget's size, the user's dragging and the program's
    // calls; the owner keeps them for its getters.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        const Qt::Orientation orientation = header->orientation();
        connect(header, &QHeaderView::sectionResized, this, [this, orientation](int section, int, int size) {
            if (_gtable != nullptr) {
                _gtable->recordSectionSize(orientation, section, size);
            }
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this, orientation](int, int) {
            if (_gtable != nullptr) {
                _gtable->recordSectionCount(orientation);
            }
        });
    }
}

_Internal_QTableWidget::~_Internal_QTableWidget() {
    // The toolkit table empties its model as it goes, and its headers and selection model report that
    // after this part of the object is gone: the handlers must not hear it.
    disconnect(horizontalHeader(), nullptr, this, nullptr);
    disconnect(verticalHeader(), nullptr, this, nullptr);
    disconnect(selectionModel(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

void _Internal_QTableWidget::detach() {
    // The toolkit parent owns this widget, so it can outlive the GTable. From here on the handlers
    // return early and keys get the toolkit's handling only.
    _gtable = nullptr;
}

QWidget* _Internal_QTableWidget::getEditor() const {
    return _delegate != nullptr ? _delegate->getEditor() : nullptr;
}

_Internal_QItemDelegate* _Internal_QTableWidget::getItemDelegate() const {
    return _delegate;
}

bool _Internal_QTableWidget::isEditing() const {
    return getEditor() != nullptr;
}

QSize _Internal_QTableWidget::sizeHint() const {
    return preferredSizeOr(QTableWidget::sizeHint());
}

void _Internal_QTableWidget::fireTableEvent(EventType eventType, const std::string& eventName, int row,
                                            int column) {
    // Built only for a listener or a program waiting for table events: a burst of writes that nobody
    // hears builds nothing.
    if (_gtable == nullptr || !_gtable->isAcceptingEvent(eventName)) {
        return;
    }
    GEvent tableEvent = widgetevents::ownerEvent(_gtable, TABLE_EVENT, eventType, eventName);
    // Both negative means that the caller named no cell, as for cut, copy and paste: the event
    // then carries the selected cell, or (-1, -1) if there is none.
    if (row < 0 && column < 0) {
        _gtable->getSelectedCell(row, column);
    }
    tableEvent.setRowAndColumn(row, column);
    _gtable->fireEvent(tableEvent);
}

void _Internal_QTableWidget::handleCellChange(int row, int column) {
    if (_gtable == nullptr) {
        return;
    }
    _gtable->recordCellText(row, column);  // first, so that a listener reads the new text
    fireTableEvent(TABLE_UPDATED, "tableupdate", row, column);
}

void _Internal_QTableWidget::handleCellDoubleClick(int /*row*/, int /*column*/) {
    if (_gtable != nullptr) {
        // The toolkit reports the double click before it opens the editor: that edit is an edit begin.
        _lastKeyPressed = Qt::Key_F2;
    }
}

void _Internal_QTableWidget::handleSelectionChange(const QItemSelection& selected,
                                                   const QItemSelection& /*deselected*/) {
    if (_gtable == nullptr) {
        return;
    }
    _gtable->recordSelection();
    // A change that only deselects is recorded above, so the getters answer (-1, -1), but it fires
    // no event.
    if (!selected.isEmpty()) {
        const QItemSelectionRange& first = selected.first();
        fireTableEvent(TABLE_SELECTED, "tableselect", first.top(), first.left());
    }
}

bool _Internal_QTableWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTableWidget::edit(index, trigger, event);
    if (opened && _gtable != nullptr) {
        // No key, Tab and F2 open the editor on the text that is there, which counts as beginning
        // an edit. Another key counts as replacing the text: typing x on a selected cell fires
        // "tablereplacebegin".
        const bool editBegin =
            _lastKeyPressed == 0 || _lastKeyPressed == Qt::Key_Tab || _lastKeyPressed == Qt::Key_F2;
        // Used up before the event goes out, so that a later edit started without a key is not
        // judged by this one.
        _lastKeyPressed = 0;
        if (editBegin) {
            fireTableEvent(TABLE_EDIT_BEGIN, "tableeditbegin", index.row(), index.column());
        } else {
            fireTableEvent(TABLE_REPLACE_BEGIN, "tablereplacebegin", index.row(), index.column());
        }
    }
    return opened;
}

void _Internal_QTableWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The toolkit closes the editor first, so the event carries whichever cell is selected after
    // that.
    QTableWidget::closeEditor(editor, hint);
    // Committed or not: the hint plays no part.
    fireTableEvent(TABLE_EDIT_CANCEL, "tableeditcancel");
}

void _Internal_QTableWidget::keyPressEvent(QKeyEvent* event) {
    require::nonNull(event, "_Internal_QTableWidget::keyPressEvent", "event");
    if (_gtable == nullptr) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Stored before the toolkit handles the key, because that handling may call edit(), which
    // reads it.
    _lastKeyPressed = event->key();
    // While an editor is open, keys belong to its text, so Delete and the clipboard keys must not
    // act on the whole cell.
    if (isEditing()) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    int row;
    int column;
    _gtable->getSelectedCell(row, column);
    if (row < 0 || column < 0) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Whatever the modifiers, so Shift+Delete (a cut key too) clears without copying.
    if (event->key() == Qt::Key_Delete) {
        // Ends here without the toolkit's handling and without a cut event; a cell that held text
        // reports "tableupdate" through set().
        _gtable->clearCell(row, column);
        return;
    }
    if (GClipboard::isCut(event)) {
        // The text must be on the clipboard before the cell is cleared, or an empty text would be
        // copied. The event comes last, so its listener finds the clipboard filled and the cell
        // empty.
        GClipboard::set(_gtable->get(row, column));
        _gtable->clearCell(row, column);
        QTableWidget::keyPressEvent(event);
        fireTableEvent(TABLE_CUT, "tablecut");
    } else if (GClipboard::isCopy(event)) {
        // The toolkit's own copy puts the current cell's text on the clipboard, and the current cell need
        // not be the selected one (select() leaves it), so the selected cell's text goes there after it.
        QTableWidget::keyPressEvent(event);
        GClipboard::set(_gtable->getSelectedCellValue());
        fireTableEvent(TABLE_COPY, "tablecopy");
    } else if (GClipboard::isPaste(event)) {
        // Pasting the text the cell already holds fires "tablepaste" but no "tableupdate", since
        // set() skips an equal value.
        _gtable->setSelectedCellValue(GClipboard::get());
        QTableWidget::keyPressEvent(event);
        fireTableEvent(TABLE_PASTE, "tablepaste");
    } else {
        QTableWidget::keyPressEvent(event);
    }
}
