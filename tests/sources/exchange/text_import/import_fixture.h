#pragma once

#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"
#include "parser_event_log.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A parser on a file of its own, with ';' as the delimiter and the program's default number
// settings.
class ImportTest : public ::testing::Test
{
protected:
    ImportTest() { parser.Delimiters().set(';'); }

    void SetInput(const QByteArray &bytes)
    {
        const QString path = dir.filePath("table.txt");
        WriteFileBytes(path, bytes);
        parser.SetFullFileName(path);
    }

    // Imports bytes after a preview, as the wizard does: the preview makes the columns that the
    // import gives series. The failed lines are in log.
    std::vector<std::unique_ptr<TSerieObject>> &Import(const QByteArray &bytes, bool preview = true)
    {
        SetInput(bytes);
        if (preview) {
            int32_t lastColumn = 0;
            int32_t lastRow = 0;
            parser.UpdateTable(lastColumn, lastRow);
        }
        EXPECT_TRUE(parser.ParseFile());
        return parser.ResultingSeries();
    }

    static std::vector<double> Xs(const TSerieObject &series)
    {
        std::vector<double> xs;
        for (const auto &point : series.GetDataSet()->GetPoints())
            xs.push_back(point->XValue);
        return xs;
    }
    static std::vector<double> Ys(const TSerieObject &series)
    {
        std::vector<double> ys;
        for (const auto &point : series.GetDataSet()->GetPoints())
            ys.push_back(point->YValue);
        return ys;
    }
    static std::vector<int32_t> Ordinals(const TSerieObject &series)
    {
        std::vector<int32_t> ordinals;
        for (const auto &point : series.GetDataSet()->GetPoints())
            ordinals.push_back(point->OrdinalNo);
        return ordinals;
    }

    QTemporaryDir dir;
    TQyvFileParser parser{nullptr, FormatSettings()};
    ParserEventLog log{parser};
};
