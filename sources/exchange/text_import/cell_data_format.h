#pragma once

#include <QString>
#include <cstdint>

// The import format of a column or a row of a text table; the registry stores the ordinal.
enum TCellDataFormat : uint8_t {
    cdfXValue,    // the X value as a number
    cdfTime,      // the X value as a date, a time or an elapsed time
    cdfYValue,    // the values of a series
    cdfCaption,   // a column: part of a record's series name; a row: the series names
    cdfSkip,      // ignored
    cdfImportRow, // a row of data (rows only)
    cdfTextValue  // event texts
};
inline constexpr int32_t HighestCellDataFormat = cdfTextValue;

// flTable: one series per value column, a row a sample; flRecords: a row names its series.
enum TFileLayout : uint8_t { flTable, flRecords };

// The unit of a time column that holds elapsed time as a decimal number.
enum TDecimalTimeTypes : uint8_t { dtDays, dtHours, dtMinutes };

// The text the import wizard shows for a format.
QString CellDataFormatText(TCellDataFormat CellDataFormat);

// The formats of the columns and rows that have none of their own (numbers from 1).
TCellDataFormat DefaultColumnFormat(TFileLayout Layout, int32_t ColumnNo);
TCellDataFormat DefaultRowFormat(TFileLayout Layout, int32_t RowNo);
