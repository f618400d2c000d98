#pragma once

#include <QString>

class TBrowseItem;
class TQyvObjectPlot;
class TSerieObject;

// What the disc browser asks of the reader of the program's own files when it saves plots and
// series: the first reader of the file interpreter that offers this does the saving. Each
// answers true when the file was written; FullFileName is the file's name then.
class IOwnFileSaver
{
public:
    virtual ~IOwnFileSaver() = default;
    virtual bool SavePlot(TQyvObjectPlot *Plot, QString &FullFileName) = 0;
    virtual bool SavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest, QString &FullFileName) = 0;
    virtual bool SaveSeries(TSerieObject *ASeries, bool SaveAs) = 0;
    virtual bool SaveSeriesTo(TSerieObject *ASeries, TBrowseItem *Dest, QString &FullFileName) = 0;
};
