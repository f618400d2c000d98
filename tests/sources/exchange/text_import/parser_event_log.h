/*
 * Turns the callbacks of a TQyvFileParser into lines of text, so that a test can compare what the
 * parser reported, and in which order, with a plain QStringList. The constructor installs handlers
 * that append to Events, and Only picks out the entries of one kind.
 */
#pragma once

#include "sources/exchange/text_import/qyv_file_parser.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Records every event of a parser as one text, in order.
struct ParserEventLog
{
    // The handlers capture this, so the log has to stay in place for as long as the parser may
    // call them.
    explicit ParserEventLog(TQyvFileParser &parser)
    {
        parser.OnClearTable = [this](TQyvFileParser *) { Events << "clear"; };
        parser.OnProgressChanged = [this](TQyvFileParser *sender) {
            Events << QString("progress %1").arg(sender->GetProgress());
        };
        parser.OnTableUpdated = [this](TQyvFileParser *) { Events << "updated"; };
        parser.OnSetCellValue = [this](TQyvFileParser *, int32_t row, int32_t column, const QString &value) {
            Events << QString("cell %1 %2 %3").arg(row).arg(column).arg(value);
        };
        parser.OnSetRowText = [this](TQyvFileParser *, int32_t row, int32_t rowInFile, const QString &text) {
            Events << QString("row %1 %2 %3").arg(row).arg(rowInFile).arg(text);
        };
        parser.OnSetColumnText = [this](TQyvFileParser *, int32_t column, const QString &text) {
            Events << QString("column %1 %2").arg(column).arg(text);
        };
        parser.OnTableLineEvent = [this](TQyvFileParser *, const QString &line) { Events << "line " + line; };
        // The last argument is left out; an entry reads "failed 3 x", row first.
        parser.OnFailedLine = [this](TQyvFileParser *, const QString &line, int32_t row, const QString &) {
            Events << QString("failed %1 %2").arg(row).arg(line);
        };
    }

    // The events that start with prefix.
    QStringList Only(const QString &prefix) const { return Events.filter(QRegularExpression("^" + prefix)); }

    // Grows across imports until a test clears it.
    QStringList Events;
};
