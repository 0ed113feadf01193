#pragma once
// An editable grid of text cells: the program reads and writes cell texts by row and column, formats cells in
// layers (a default shared by every table, the whole table, a row, a column) and one by one, heads the
// columns with letters or numbers, and the user selects and edits one cell at a time. Fires "tableupdate",
// "tableselect", "tableeditbegin", "tablereplacebegin", "tableeditcancel", "tablecut", "tablecopy" and
// "tablepaste" events (class TABLE_EVENT) with the cell's row and column.
//
// Colours are 0xRRGGBB; cells are always painted opaque, so any alpha byte a colour carries is dropped when
// it is given (an ARGB value with a high alpha, negative as an int, paints and is remembered as its RGB
// part).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QVariant>

#include "geometry.h"
#include "ginteractor.h"
#include "grid.h"
#include "gridlocation.h"
#include "map.h"

class QWidget;
class _Internal_QTableWidget;

class GTable : public GInteractor {
public:
    enum ColumnHeaderStyle : int {
        COLUMN_HEADER_NONE = 0,     // column and row headers hidden
        COLUMN_HEADER_LETTERS = 1,  // A, B, ..., Z, AA, ...
        COLUMN_HEADER_NUMBERS = 2   // 0, 1, 2, ... (any other value acts so too)
    };

    // One layer of cell formatting. A negative colour or alignment, or an empty font text, is unset and
    // leaves the field to the layer below.
    struct TableStyle {
        int background = 0;
        int foreground = 0;
        std::string font;
        int alignment = ALIGN_LEFT;

        // Every field unset.
        static TableStyle unset();
        bool isFullySet() const;
        // Each field that other sets replaces the field here.
        void mergeFrom(const TableStyle& other);
    };

    GTable(int rows = 0, int columns = 0, double width = 0, double height = 0, QWidget* parent = nullptr);
    ~GTable() override;

    std::string getType() const override;
    QWidget* getWidget() const override;
    _Internal_QWidget* getInternalWidget() const override;

    // Sizes every column to its contents.
    virtual void autofitColumnWidths();
    // Removes every cell's text and formatting (the toolkit drops its header labels and the selection too),
    // then heads the columns again. Style records stay.
    virtual void clear();
    virtual void clearCell(int row, int column);
    // Forgets every row, column and table setting and gives every cell the default formatting.
    virtual void clearFormatting();
    // The default formatting, whatever the cell's row, column or table settings.
    virtual void clearCellFormatting(int row, int column);
    virtual void clearSelection();
    virtual void fill(const std::string& value);
    // "" for a cell never written.
    virtual std::string get(int row, int column) const;
    virtual ColumnHeaderStyle getColumnHeaderStyle() const;
    virtual int getColumnWidth(int column) const;
    virtual int getRowHeight(int row) const;
    // (-1, -1) with no selection.
    virtual GridLocation getSelectedCell() const;
    virtual void getSelectedCell(int& row, int& column) const;
    virtual std::string getSelectedCellValue() const;
    virtual int getSelectedColumn() const;
    virtual int getSelectedRow() const;
    virtual bool hasSelectedCell() const;
    virtual int height() const;
    virtual bool inTableBounds(int row, int column) const;
    virtual bool isEditable() const;
    virtual int numCols() const;
    virtual int numRows() const;
    // Removes the listener of every name setTableListener registers.
    virtual void removeTableListener();
    // Keeps the values of the cells that stay; cells beyond the new size go with their values. New cells get
    // their merged formatting (the column's setting over the row's over the table's over the default).
    virtual void resize(int rows, int columns);
    virtual bool rowColumnHeadersVisible() const;
    // Makes the cell the whole selection.
    virtual void select(int row, int column);
    virtual void set(int row, int column, const std::string& value);
    virtual void setCellAlignment(int row, int column, HorizontalAlignment alignment);
    virtual void setCellBackground(int row, int column, int color);
    virtual void setCellBackground(int row, int column, const std::string& color);
    virtual void setCellFont(int row, int column, const std::string& font);
    virtual void setCellForeground(int row, int column, int color);
    virtual void setCellForeground(int row, int column, const std::string& color);
    // A column setting is remembered for cells a later resize adds, and written to the column's cells now.
    virtual void setColumnAlignment(int column, HorizontalAlignment alignment);
    virtual void setColumnBackground(int column, int color);
    virtual void setColumnBackground(int column, const std::string& color);
    virtual void setColumnFont(int column, const std::string& font);
    virtual void setColumnForeground(int column, int color);
    virtual void setColumnForeground(int column, const std::string& color);
    virtual void setColumnHeaderStyle(ColumnHeaderStyle style);
    virtual void setColumnWidth(int column, double width);
    virtual void setEditable(bool editable);
    // Sets the text of the cell editor open at the moment, whichever cell it edits.
    virtual void setEditorValue(int row, int column, const std::string& value);
    // Table-wide settings unset that field in every row and column setting.
    virtual void setHorizontalAlignment(HorizontalAlignment alignment);
    virtual void setRowAlignment(int row, HorizontalAlignment alignment);
    virtual void setRowBackground(int row, int color);
    virtual void setRowBackground(int row, const std::string& color);
    virtual void setRowFont(int row, const std::string& font);
    virtual void setRowForeground(int row, int color);
    virtual void setRowForeground(int row, const std::string& color);
    virtual void setRowColumnHeadersVisible(bool visible);
    virtual void setRowHeight(int row, double height);
    // Nothing without a selected cell.
    virtual void setSelectedCellValue(const std::string& value);
    // "table" and the seven event names but "tableeditcancel".
    virtual void setTableListener(GEventListener func);
    virtual void setTableListener(GEventListenerVoid func);
    virtual int width() const;
    // Write one formatting field of one cell, without checks and without touching the style records.
    virtual void setCellAlignmentInternal(int row, int column, HorizontalAlignment alignment);
    virtual void setCellBackgroundInternal(int row, int column, int color);
    virtual void setCellFontInternal(int row, int column, const std::string& font);
    virtual void setCellForegroundInternal(int row, int column, int color);

    // Table-wide formatting of the cells; setBackground leaves the widget's own palette alone, setFont
    // also gives the widget itself the font.
    void requestFocus() override;
    void setBackground(int rgb) override;
    void setBackground(const std::string& color) override;
    void setColor(int rgb) override;
    void setColor(const std::string& color) override;
    void setFont(const QFont& font) override;
    void setFont(const std::string& font) override;
    void setForeground(int rgb) override;
    void setForeground(const std::string& color) override;

    // The letters that head a column: 0 "A", 25 "Z", 26 "AA", 701 "ZZ", 702 "AAA"; "" for a negative one.
    static std::string toExcelColumnName(int column);

protected:
    void captureToolkitState() override;

private:
    friend class _Internal_QTableWidget;

    // Which fields of a TableStyle an operation writes.
    enum StyleField { BACKGROUND = 1, FOREGROUND = 2, FONT = 4, ALIGNMENT = 8, ALL_FIELDS = 15 };

    static void copyField(TableStyle& target, const TableStyle& source, StyleField field);

    // A style turned into toolkit values once, so that a loop over many cells converts nothing per cell.
    struct CellFormat;

    // The checks: require::inRange(2D) against the current size, with the caller's full name
    // ("GTable::set"), so that a loop of single-cell calls builds no text unless a check fails.
    void checkColumn(std::string_view caller, int column) const;
    void checkIndex(std::string_view caller, int row, int column) const;
    void checkRow(std::string_view caller, int row) const;
    // A change to cells only, on the GUI thread: cell texts and cell formats change neither the table's
    // size nor its font, so the mirrored widget state is not read again (the watcher still refreshes it
    // on the toolkit's own size and font notifications).
    void changeCells(const std::function<void()>& change);

    // The rest runs on the GUI thread.
    // Writes every set field of the style; fonts, when given, keeps the toolkit font of each font text
    // across calls.
    void applyStyleToCell(int row, int column, const TableStyle& style,
                          std::map<std::string, QVariant>* fonts = nullptr);
    void ensureColumnStyle(int column);
    void ensureDefaultFormatting();
    void ensureRowStyle(int row);
    // Starts from the shared default, which must have been filled.
    TableStyle getMergedStyleForCell(int row, int column) const;
    void updateColumnHeaders();
    // The toolkit values of the given fields of the style.
    CellFormat toCellFormat(const TableStyle& style, int fields,
                            std::map<std::string, QVariant>* fonts = nullptr) const;
    // Writes the fields the format holds, in the order alignment, background, font, foreground.
    void writeCellFormat(int row, int column, const CellFormat& format);
    // A cell, row, column or table-wide setting of one field to its value in change.
    void setCellStyle(int row, int column, const TableStyle& change, StyleField field);
    void setRowStyle(int row, const TableStyle& change, StyleField field);
    void setColumnStyle(int column, const TableStyle& change, StyleField field);
    void setTableStyle(const TableStyle& change, StyleField field);
    // What the toolkit side reports, kept for the getters.
    void recordCellText(int row, int column);
    void recordSelection();
    void recordSectionSize(Qt::Orientation orientation, int section, int size);
    void recordSectionCount(Qt::Orientation orientation);

    _Internal_QTableWidget* _iqtable = nullptr;  // owned by its toolkit parent, never deleted here
    ColumnHeaderStyle _columnHeaderStyle = COLUMN_HEADER_NONE;
    // The style records are read and written on the GUI thread only.
    Map<int, TableStyle> _rowStyles;
    Map<int, TableStyle> _columnStyles;
    TableStyle _tableStyle = TableStyle::unset();

    // What the getters read, under the interactor's lock; written on the GUI thread as the toolkit changes.
    Grid<std::string> _cellTexts;
    std::vector<int> _columnWidths;
    std::vector<int> _rowHeights;
    GridLocation _selectedCell{-1, -1};
    bool _editable = true;
    bool _headersVisible = true;

    // Shared by every table; filled on the GUI thread from the first table that needs it.
    static TableStyle _defaultCellStyle;
};
