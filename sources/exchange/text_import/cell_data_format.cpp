/*
 * Gives each import format its display text and supplies the format of a column or row that has
 * none of its own, depending on the file layout.
 */
#include "sources/exchange/text_import/cell_data_format.h"

#include <QCoreApplication>

QString CellDataFormatText(TCellDataFormat CellDataFormat)
{
    switch (CellDataFormat) {
    case cdfXValue:
        return QCoreApplication::translate("TQyvFileParser", "X-Value");
    case cdfTime:
        return QCoreApplication::translate("TQyvFileParser", "Time");
    case cdfYValue:
        return QCoreApplication::translate("TQyvFileParser", "Series (Y-Value)");
    case cdfCaption:
        return QCoreApplication::translate("TQyvFileParser", "Caption");
    case cdfSkip:
        return QCoreApplication::translate("TQyvFileParser", "Skip");
    // Applies to rows only and has no text to show, so it yields an empty string, as does a value
    // outside the enumeration.
    case cdfImportRow:
        return QString();
    case cdfTextValue:
        return QCoreApplication::translate("TQyvFileParser", "Event text");
    }
    return QString();
}

TCellDataFormat DefaultColumnFormat(TFileLayout Layout, int32_t ColumnNo)
{
    if (Layout == flTable)
        return ColumnNo == 1 ? cdfTime : cdfYValue;
    switch (ColumnNo) {
    case 1:
        return cdfCaption;
    case 2:
        return cdfTime;
    case 3:
        return cdfYValue;
    default:
        return cdfSkip;
    }
}

TCellDataFormat DefaultRowFormat(TFileLayout Layout, int32_t RowNo)
{
    // Only a table has a heading row; with flRecords row 1 is already data, since each row names
    // its series.
    return Layout == flTable && RowNo == 1 ? cdfCaption : cdfImportRow;
}
