// GTable's cell formatting: the style layers (the shared default, the table, rows, columns), their merge for
// the cells a resize adds, and the writes of formatting roles to cells.
#include "gtable.h"
#include "gtable_internal.h"

#include "gcolor.h"
#include "gfont.h"
#include "gthread.h"
#include "qtalignment.h"

#include <QBrush>
#include <QPalette>

namespace {

// Cells are painted opaque: only the RGB part of a colour counts, so that is also what a style keeps. An
// ARGB value with a high alpha is negative as an int and would otherwise be remembered as "unset".
int rgbOnly(int color) {
    // For example 0xFF336699 arrives as -13408615 and leaves as 0x336699 (3368601). A plain -1
    // leaves as 0xFFFFFF, so a colour that passes through here can no longer carry the "unset"
    // marker.
    return static_cast<int>(static_cast<unsigned int>(color) & 0xFFFFFFu);
}

// Packs a colour the way the model's background and foreground roles take it, as a brush inside a
// variant.
QVariant opaqueBrush(int rgb) {
    return QBrush(QColor(static_cast<QRgb>(0xFF000000u | static_cast<unsigned int>(rgbOnly(rgb)))));
}

}  // namespace

// The toolkit values of the fields one formatting operation writes; an invalid variant is a field it leaves.
struct GTable::CellFormat {
    // Horizontal and vertical Qt alignment flags, combined and held as an int.
    QVariant alignment;
    QVariant background;
    // A ready QFont, already parsed from the style's font text.
    QVariant font;
    QVariant foreground;
};

// ---- TableStyle ----

GTable::TableStyle GTable::TableStyle::unset() {
    TableStyle style;
    // Zero cannot mark an unset colour because it is black, so negative numbers and the empty font
    // text are the markers that the merge and the masks test for.
    style.background = -1;
    style.foreground = -1;
    style.font = "";
    style.alignment = -1;
    return style;
}

// Tells whether the shared default has been captured: one missing field is enough for
// ensureDefaultFormatting() to read all four again.
bool GTable::TableStyle::isFullySet() const {
    return background >= 0 && foreground >= 0 && !font.empty() && alignment >= 0;
}

// Lays the other style over this one. An unset field in the other style keeps what is here:
// {0xFFFFFF, 0, font, left} merged with {0xFF0000, -1, "", -1} changes only the background, to
// 0xFF0000.
void GTable::TableStyle::mergeFrom(const TableStyle& other) {
    if (other.background >= 0) {
        background = other.background;
    }
    if (other.foreground >= 0) {
        foreground = other.foreground;
    }
    if (!other.font.empty()) {
        font = other.font;
    }
    if (other.alignment >= 0) {
        alignment = other.alignment;
    }
}

// Unlike mergeFrom(), this copies an unset value too, which is how setTableStyle() takes a field
// back out of a row or column. It handles one flag per call; a combination of flags matches no
// case and copies nothing.
void GTable::copyField(TableStyle& target, const TableStyle& source, StyleField field) {
    switch (field) {
        case BACKGROUND:
            target.background = source.background;
            break;
        case FOREGROUND:
            target.foreground = source.foreground;
            break;
        case FONT:
            target.font = source.font;
            break;
        case ALIGNMENT:
            target.alignment = source.alignment;
            break;
        default:
            break;
    }
}

// Starts unset because its values come from a live widget's palette and font; the first table that
// needs formatting fills it in.
GTable::TableStyle GTable::_defaultCellStyle = GTable::TableStyle::unset();

// ---- the layers, on the GUI thread ----

void GTable::ensureDefaultFormatting() {
    // The default is shared, so the first capture stands for later tables too, even if their own
    // palette or font differs.
    if (_defaultCellStyle.isFullySet()) {
        return;
    }
    const QPalette palette = _iqtable->palette();
    _defaultCellStyle.background = GColor::convertQColorToRGB(palette.color(QPalette::Base));
    _defaultCellStyle.foreground = GColor::convertQColorToRGB(palette.color(QPalette::Text));
    _defaultCellStyle.font = GFont::toFontString(_iqtable->font());
    _defaultCellStyle.alignment = ALIGN_LEFT;
}

void GTable::ensureRowStyle(int row) {
    ensureDefaultFormatting();
    // A new entry has all its fields unset, so setting one field of a row does not bring values
    // for the other three into the merge. An existing entry is kept as it is.
    if (!_rowStyles.containsKey(row)) {
        _rowStyles.put(row, TableStyle::unset());
    }
}

void GTable::ensureColumnStyle(int column) {
    ensureDefaultFormatting();
    if (!_columnStyles.containsKey(column)) {
        _columnStyles.put(column, TableStyle::unset());
    }
}

// Later layers win field by field: default, table, row, column. With a red background on the row
// and a blue one on the column, the cell comes out blue, while a font set only on the row still
// applies. The shared default is not captured here; until ensureDefaultFormatting() has run,
// fields that no layer sets stay unset in the result.
GTable::TableStyle GTable::getMergedStyleForCell(int row, int column) const {
    TableStyle merged = _defaultCellStyle;
    merged.mergeFrom(_tableStyle);
    if (_rowStyles.containsKey(row)) {
        merged.mergeFrom(_rowStyles.get(row));
    }
    if (_columnStyles.containsKey(column)) {
        merged.mergeFrom(_columnStyles.get(column));
    }
    return merged;
}

// Converts just the fields named in the mask and leaves the other variants invalid, so
// writeCellFormat() skips them. It does not test whether a chosen field is set; that is up to
// whoever builds the mask.
GTable::CellFormat GTable::toCellFormat(const TableStyle& style, int fields,
                                        std::map<std::string, QVariant>* fonts) const {
    CellFormat format;
    if (fields & ALIGNMENT) {
        // One role holds both directions, so vertical centring has to go in with every horizontal
        // alignment.
        format.alignment = static_cast<int>(toQtAlignment(static_cast<HorizontalAlignment>(style.alignment)) |
                                            Qt::AlignVCenter);
    }
    if (fields & BACKGROUND) {
        format.background = opaqueBrush(style.background);
    }
    if (fields & FONT) {
        // Parsing a font text is the dear part of a write; a loop over many cells does it once per text.
        if (fonts == nullptr) {
            format.font = GFont::toQFont(_iqtable->font(), style.font);
        } else {
            // The key is the font text alone, though the result also depends on the widget's font.
            // A map must therefore not be reused after that font has changed.
            auto known = fonts->find(style.font);
            if (known == fonts->end()) {
                known = fonts->emplace(style.font, GFont::toQFont(_iqtable->font(), style.font)).first;
            }
            format.font = known->second;
        }
    }
    if (fields & FOREGROUND) {
        format.foreground = opaqueBrush(style.foreground);
    }
    return format;
}

// Writes up to four roles one by one; roles whose variant is invalid keep what the cell already
// has.
void GTable::writeCellFormat(int row, int column, const CellFormat& format) {
    // Through the model, which makes the cell's item when it has none; every write that changes a role
    // raises the toolkit's cell-changed notification, so each fires "tableupdate".
    QAbstractItemModel* model = _iqtable->model();
    const QModelIndex index = model->index(row, column);
    if (format.alignment.isValid()) {
        model->setData(index, format.alignment, Qt::TextAlignmentRole);
    }
    if (format.background.isValid()) {
        model->setData(index, format.background, Qt::BackgroundRole);
    }
    if (format.font.isValid()) {
        model->setData(index, format.font, Qt::FontRole);
    }
    if (format.foreground.isValid()) {
        model->setData(index, format.foreground, Qt::ForegroundRole);
    }
}

// Builds the mask from the fields that are set, so {0xFF0000, -1, "", -1} writes the background
// and nothing else. A fully unset style writes nothing.
void GTable::applyStyleToCell(int row, int column, const TableStyle& style,
                              std::map<std::string, QVariant>* fonts) {
    int fields = 0;
    fields |= style.background >= 0 ? BACKGROUND : 0;
    fields |= style.foreground >= 0 ? FOREGROUND : 0;
    fields |= !style.font.empty() ? FONT : 0;
    fields |= style.alignment >= 0 ? ALIGNMENT : 0;
    writeCellFormat(row, column, toCellFormat(style, fields, fonts));
}

// A single cell's formatting is recorded in no layer and lives only in the cell. A later row,
// column or table change of the same field overwrites it.
void GTable::setCellStyle(int row, int column, const TableStyle& change, StyleField field) {
    changeCells([this, row, column, &change, field]() {
        ensureDefaultFormatting();
        writeCellFormat(row, column, toCellFormat(change, field));
    });
}

// Does two jobs: the row's layer remembers the field for cells that a resize adds later, and the
// cells that exist now are written directly. Their other fields stay untouched.
void GTable::setRowStyle(int row, const TableStyle& change, StyleField field) {
    changeToolkitWidget([this, row, change, field]() {
        ensureRowStyle(row);
        // Stored as given: a negative value leaves the field to the layers below from now on.
        copyField(_rowStyles[row], change, field);
        // Built once before the loop, so a font text is parsed once however many columns there
        // are.
        const CellFormat format = toCellFormat(change, field);
        for (int column = 0, columns = _iqtable->columnCount(); column < columns; column++) {
            writeCellFormat(row, column, format);
        }
    });
}

// The column counterpart of setRowStyle(). The cells present now show whichever of the two was
// called last, whereas in the merge for added cells the column's value beats the row's.
void GTable::setColumnStyle(int column, const TableStyle& change, StyleField field) {
    changeToolkitWidget([this, column, change, field]() {
        ensureColumnStyle(column);
        copyField(_columnStyles[column], change, field);
        const CellFormat format = toCellFormat(change, field);
        for (int row = 0, rows = _iqtable->rowCount(); row < rows; row++) {
            writeCellFormat(row, column, format);
        }
    });
}

void GTable::setTableStyle(const TableStyle& change, StyleField field) {
    changeToolkitWidget([this, change, field]() {
        ensureDefaultFormatting();
        copyField(_tableStyle, change, field);
        const TableStyle none = TableStyle::unset();
        // Rows and columns outrank the table in the merge, so their values for this field must go,
        // or added cells would differ from those written below. If row 2 has a red background and
        // a font, a blue table background resets the row's background to -1 and keeps its font.
        // Only values change here, not the set of keys.
        for (int row : _rowStyles.keys()) {
            copyField(_rowStyles[row], none, field);
        }
        for (int column : _columnStyles.keys()) {
            copyField(_columnStyles[column], none, field);
        }
        const CellFormat format = toCellFormat(change, field);
        const int rows = _iqtable->rowCount();
        const int columns = _iqtable->columnCount();
        for (int row = 0; row < rows; row++) {
            for (int column = 0; column < columns; column++) {
                writeCellFormat(row, column, format);
            }
        }
    });
}

// ---- clearing ----

void GTable::clearCellFormatting(int row, int column) {
    // The index is checked before the change is handed over, so the closure can rely on it.
    checkIndex("GTable::clearCellFormatting", row, column);
    changeCells([this, row, column]() {
        ensureDefaultFormatting();
        // The cell gets the shared default, not the merge of the layers, and the layers themselves
        // stay as they are. Only formatting roles are written, so the cell's text is kept.
        applyStyleToCell(row, column, _defaultCellStyle);
    });
}

void GTable::clearFormatting() {
    changeToolkitWidget([this]() {
        // With the three layers emptied, cells added later merge to the shared default alone,
        // matching what the loop below writes. The default itself is kept, since other tables use
        // it too.
        _rowStyles.clear();
        _columnStyles.clear();
        _tableStyle = TableStyle::unset();
        ensureDefaultFormatting();
        // All four fields can be written because the line above has made sure the default is fully
        // set.
        const CellFormat format = toCellFormat(_defaultCellStyle, ALL_FIELDS);
        const int rows = _iqtable->rowCount();
        const int columns = _iqtable->columnCount();
        for (int row = 0; row < rows; row++) {
            for (int column = 0; column < columns; column++) {
                writeCellFormat(row, column, format);
            }
        }
    });
}

// ---- one cell ----

void GTable::setCellAlignmentInternal(int row, int column, HorizontalAlignment alignment) {
    // The braces follow the field order of TableStyle: background, foreground, font, alignment.
    // The last argument must name the one field that is filled in, because the mask, not the
    // markers, decides what is written. This form does not check the indexes; its caller must.
    setCellStyle(row, column, {-1, -1, "", alignment}, ALIGNMENT);
}

void GTable::setCellBackgroundInternal(int row, int column, int color) {
    setCellStyle(row, column, {rgbOnly(color), -1, "", -1}, BACKGROUND);
}

void GTable::setCellFontInternal(int row, int column, const std::string& font) {
    setCellStyle(row, column, {-1, -1, font, -1}, FONT);
}

void GTable::setCellForegroundInternal(int row, int column, int color) {
    setCellStyle(row, column, {-1, rgbOnly(color), "", -1}, FOREGROUND);
}

void GTable::setCellAlignment(int row, int column, HorizontalAlignment alignment) {
    checkIndex("GTable::setCellAlignment", row, column);
    setCellAlignmentInternal(row, column, alignment);
}

void GTable::setCellBackground(int row, int column, int color) {
    checkIndex("GTable::setCellBackground", row, column);
    setCellBackgroundInternal(row, column, color);
}

void GTable::setCellBackground(int row, int column, const std::string& color) {
    // The number form does the index check, so it is not repeated here.
    setCellBackground(row, column, GColor::convertColorToRGB(color));
}

void GTable::setCellFont(int row, int column, const std::string& font) {
    checkIndex("GTable::setCellFont", row, column);
    setCellFontInternal(row, column, font);
}

void GTable::setCellForeground(int row, int column, int color) {
    checkIndex("GTable::setCellForeground", row, column);
    setCellForegroundInternal(row, column, color);
}

void GTable::setCellForeground(int row, int column, const std::string& color) {
    // Checked ahead of the conversion, so a bad index is dealt with before the colour text is
    // looked at.
    checkIndex("GTable::setCellForeground", row, column);
    setCellForeground(row, column, GColor::convertColorToRGB(color));
}

// ---- rows ----

void GTable::setRowAlignment(int row, HorizontalAlignment alignment) {
    checkRow("GTable::setRowAlignment", row);
    // Goes into the row's layer as well as its cells, so columns added later take the alignment
    // too, unless a column style sets its own.
    setRowStyle(row, {-1, -1, "", alignment}, ALIGNMENT);
}

void GTable::setRowBackground(int row, int color) {
    checkRow("GTable::setRowBackground", row);
    setRowStyle(row, {rgbOnly(color), -1, "", -1}, BACKGROUND);
}

void GTable::setRowBackground(int row, const std::string& color) {
    setRowBackground(row, GColor::convertColorToRGB(color));
}

void GTable::setRowFont(int row, const std::string& font) {
    checkRow("GTable::setRowFont", row);
    setRowStyle(row, {-1, -1, font, -1}, FONT);
}

void GTable::setRowForeground(int row, int color) {
    checkRow("GTable::setRowForeground", row);
    setRowStyle(row, {-1, rgbOnly(color), "", -1}, FOREGROUND);
}

void GTable::setRowForeground(int row, const std::string& color) {
    checkRow("GTable::setRowForeground", row);
    setRowForeground(row, GColor::convertColorToRGB(color));
}

// ---- columns ----

void GTable::setColumnAlignment(int column, HorizontalAlignment alignment) {
    checkColumn("GTable::setColumnAlignment", column);
    setColumnStyle(column, {-1, -1, "", alignment}, ALIGNMENT);
}

void GTable::setColumnBackground(int column, int color) {
    checkColumn("GTable::setColumnBackground", column);
    // The masked colour is never negative, so the column's layer counts it as set and it overrides
    // table and row backgrounds in the merge.
    setColumnStyle(column, {rgbOnly(color), -1, "", -1}, BACKGROUND);
}

void GTable::setColumnBackground(int column, const std::string& color) {
    setColumnBackground(column, GColor::convertColorToRGB(color));
}

void GTable::setColumnFont(int column, const std::string& font) {
    checkColumn("GTable::setColumnFont", column);
    setColumnStyle(column, {-1, -1, font, -1}, FONT);
}

void GTable::setColumnForeground(int column, int color) {
    checkColumn("GTable::setColumnForeground", column);
    setColumnStyle(column, {-1, rgbOnly(color), "", -1}, FOREGROUND);
}

void GTable::setColumnForeground(int column, const std::string& color) {
    setColumnForeground(column, GColor::convertColorToRGB(color));
}

// ---- the whole table ----

void GTable::setBackground(int rgb) {
    // The cells only: the widget's own palette stays.
    setTableStyle({rgbOnly(rgb), -1, "", -1}, BACKGROUND);
}

void GTable::setBackground(const std::string& color) {
    setBackground(GColor::convertColorToRGB(color));
}

void GTable::setForeground(int rgb) {
    // Also drops the foregrounds remembered for single rows and columns, and overwrites those
    // given to single cells.
    setTableStyle({-1, rgbOnly(rgb), "", -1}, FOREGROUND);
}

void GTable::setForeground(const std::string& color) {
    setForeground(GColor::convertColorToRGB(color));
}

void GTable::setColor(int rgb) {
    // For a table, the colour means the text colour of its cells.
    setForeground(rgb);
}

void GTable::setColor(const std::string& color) {
    setForeground(color);
}

void GTable::setFont(const QFont& font) {
    // Styles keep fonts as text, so a toolkit font is turned into text first and takes the same
    // path as the text form.
    setFont(GFont::toFontString(font));
}

void GTable::setFont(const std::string& font) {
    // The base's text form would come back here through the toolkit-font form, so the widget's own font is
    // set through the base's toolkit-font form directly.
    GInteractor::setFont(GFont::toQFont(font));
    // A cell's own font role takes precedence over the widget's font, so setting the widget's font
    // alone would not reach cells that were formatted before.
    setTableStyle({-1, -1, font, -1}, FONT);
}

void GTable::setHorizontalAlignment(HorizontalAlignment alignment) {
    // Replaces the alignment of all present cells and of the row and column layers; vertical
    // centring is added in toCellFormat().
    setTableStyle({-1, -1, "", alignment}, ALIGNMENT);
}
