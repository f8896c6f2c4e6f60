#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The voltage and current test grids (FGridV, FGridC) as data: cell texts and text colours of
// two header rows and one data row per test spot, and the grid's current cell. Widget-free, so
// the cell rules, the verification, the records, the browsing and the report work on it
// directly; TestGridView shows it in a table widget.
namespace calibration_records {

enum class GridKind { Voltage, Current };

// The four columns, numbered as the grid's Col.
enum class GridColumn { Step = 0, Setting = 1, Display = 2, Output = 3 };
inline constexpr int kGridColumns = 4;

// Rows 0 and 1 are the header rows; data row r (2 to rows() - 1) holds spot r - 1.
inline constexpr int kHeaderRows = 2;
inline constexpr int kFirstDataRow = 2;

// Text colour of a cell as a colour value (red + 256 x green + 65536 x blue); nullopt is the
// grid's own text colour, the colour of a cell nobody has judged.
using CellColour = std::optional<std::uint32_t>;
inline constexpr std::uint32_t kVerdictRed = 192;     // outside its limits or band
inline constexpr std::uint32_t kVerdictGreen = 32768; // inside

class TestGrid : public QObject {
    Q_OBJECT
public:
    // A grid with its header texts and no data rows, as start-up sets it up.
    explicit TestGrid(GridKind kind, QObject* parent = nullptr);

    GridKind kind() const { return kind_; }
    // "Voltage (V)" or "Current (A)": row 0 of columns 1 to 3.
    QString title() const;

    // Rows: the header rows included, so spots + 2 (at least 2).
    int rows() const { return int(cells_.size()); }
    // Rows kept keep their texts and colours; rows added are empty in the grid's own colour.
    void setRows(int rows);
    int dataRows() const { return rows() - kHeaderRows; }
    bool isDataRow(int row) const { return row >= kFirstDataRow && row < rows(); }

    // A cell outside the grid reads as empty in the grid's own colour, and writing it does
    // nothing.
    QString text(int row, int column) const;
    QString text(int row, GridColumn column) const { return text(row, int(column)); }
    void setText(int row, int column, const QString& text);
    void setText(int row, GridColumn column, const QString& text) {
        setText(row, int(column), text);
    }
    CellColour colour(int row, int column) const;
    CellColour colour(int row, GridColumn column) const { return colour(row, int(column)); }
    void setColour(int row, int column, CellColour colour);
    void setColour(int row, GridColumn column, CellColour colour) {
        setColour(row, int(column), colour);
    }

    // The current cell (Row, Col). It starts at the first data row's Setting cell; a row count
    // that drops below it moves it up to the last row (never into the header rows).
    int row() const { return row_; }
    int column() const { return column_; }
    // The current cell lies in a data row.
    bool hasCurrentDataCell() const { return isDataRow(row_); }
    // Makes (row, column) current. When that is another cell, leavingCell() is emitted first,
    // while row() and column() still name the cell being left, then currentCellChanged().
    // A cell outside the grid is refused.
    void setCurrentCell(int row, int column);
    void setCurrentRow(int row) { setCurrentCell(row, column_); }
    void setCurrentColumn(int column) { setCurrentCell(row_, column); }

signals:
    void rowsChanged();
    void cellChanged(int row, int column);
    void leavingCell();
    void currentCellChanged();

private:
    struct Cell {
        QString text;
        CellColour colour;
    };
    using Row = std::vector<Cell>;

    bool inside(int row, int column) const;

    GridKind kind_;
    std::vector<Row> cells_;
    int row_ = kFirstDataRow;
    int column_ = int(GridColumn::Setting);
};

} // namespace calibration_records
