#pragma once

#include "core/datasets/data_set_notification.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/elapsed_time_text.h"
#include "core/format/format_settings.h"
#include "core/series/serie_axis_capabilities.h"
#include "core/series/serie_object.h"
#include "core/util/growing_array.h"
#include "platform/base/tobject.h"
#include "plot/control/qyv_object_plot.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class TQyvStrToDateTime;

enum TPointerDataType : uint8_t { pdtNoData, pdtString, pdtDouble };

// One cell of a series in a row: the point and its values as the series shows them.
struct TSinglePoint
{
    // The point's index in its data set when the row was built.
    int32_t PointNo = 0;
    TSerieObject *TheSeries = nullptr;
    TXYPoint *TheXYPoint = nullptr;
    double XValue = 0;
    double YValue = 0;
};

struct TTableColumn
{
    int32_t ColumnNo = 0;
    // 1-based column within its series.
    int32_t ColumnNoInSeries = 0;
    // nullptr for column 0.
    TSerieObject *Series = nullptr;
};

using TCellStore = TGrowingArray<TSinglePoint>;

// One row: the shown X and at most one cell per series. The cells of all rows live in one store
// of the table, each row holding a run of it, so a build makes no allocation per point.
class TTableRow
{
public:
    double XValue = 0;

    std::span<const TSinglePoint> PointsList() const;
    int32_t Count() const { return static_cast<int32_t>(FCount); }
    // The row's cell of Series, or nullptr.
    const TSinglePoint *FindPoint(const TSerieObject *Series) const;

private:
    friend class TSeriesTable;
    TTableRow(double X, const TCellStore *Store, uint32_t First) : XValue(X), FStore(Store), FFirst(First) {}

    const TCellStore *FStore;
    uint32_t FFirst = 0;
    uint32_t FCount = 0;
};

// The cell of Series among Cells; nullptr when it has none.
const TSinglePoint *FindCell(std::span<const TSinglePoint> Cells, const TSerieObject *Series);

// One merged row: its X and its cells, valid during the call only.
using TRowVisitor = std::function<void(double X, std::span<const TSinglePoint> Cells)>;

using TTableNotifyEvent = std::function<void(TObject *Sender)>;
using TSerieAddedEvent = std::function<void(TObject *Sender, TSerieObject *AddedSeries)>;
using TSerieHasChangedEvent = std::function<void(TObject *Sender, TSerieObject *ChangedSeries)>;
using TSerieRemovedEvent =
    std::function<void(TObject *Sender, TSerieObject *RemovedSeries, int32_t FirstColumnNo, int32_t LastColumnNo)>;

// Any number of series as one table: a row per distinct shown X (points of different series
// within half a second sharing a row on time axes), column 0 the X and each series' value
// columns after it. It follows the data sets' change notifications when asked, appending rows
// for points appended at the end, edits cells back into the series, and writes the table as
// delimited text. Rows count from 1 in the cell interface (row 0 holds the captions) and from 0
// in the row edits.
class TSeriesTable : public TComponent
{
public:
    explicit TSeriesTable(QObject *AOwner = nullptr);
    ~TSeriesTable() override;
    QString ClassName() const override { return QStringLiteral("TSeriesTable"); }

    // Structure.
    void AddSeriesToStructure(TSerieObject *ASeries);
    void RemoveSeriesFromStructure(TSerieObject *ASeries);
    void ClearAllSeries();
    void ClearColumns();
    void ClearTable(bool SaveEmptyRows);
    void Update();
    // The rows an Update would build (every one, whatever the partial-build settings), handed
    // to Row one after the other without being stored.
    void VisitRows(const TRowVisitor &Row) const;

    // Cells.
    TPointerDataType GetCellValueType(int32_t RowNo, int32_t ColumnNo) const;
    // A pointer to GetCurrentString() or GetCurrentDouble() as GetCellValueType says, or nullptr
    // for an empty cell.
    const void *GetCellValue(int32_t RowNo, int32_t ColumnNo);
    // What GetCellValue gives for value column ColumnNo (1 or more) of a row at X with Cells.
    const void *CellValueOf(double X, std::span<const TSinglePoint> Cells, int32_t ColumnNo);
    const QString &GetCurrentString() const { return CurrentString; }
    const double &GetCurrentDouble() const { return CurrentDouble; }
    int32_t GetRowFromXValue(double SearchedXValue) const;
    TSerieObject *GetSeriesForColumn(int32_t ColumnNo) const;
    const TTableRow *GetTableRow(int32_t RowNo) const;
    int32_t GetNoOfColumnsForSeries(const TSerieObject *ASeries) const;
    const std::vector<TSerieObject *> &GetSeries() const { return FSeries; }
    const std::vector<TTableColumn> &GetColumns() const { return FColumns; }

    // Editing.
    bool CheckCellValue(int32_t Row, int32_t ColumnNo, const QString &NewCellValue) const;
    bool SetCellValue(int32_t RowNo, int32_t ColumnNo, const QString &NewString, double NewDouble,
                      const TXYPoint *newPoint);
    bool DeleteCell(int32_t X, int32_t Y);
    bool DeleteRow(int32_t FirstRowToBeDeleted, int32_t LastRowToBeDeleted);
    void InsertRow(int32_t BeforeRow, int32_t NoOfNewRows);

    // Texts.
    void MakeString(QString &ResultString);
    void MakeASCIIFile(const QString &FullFileName, bool IncludeHeader);

    // Properties.
    bool GetActive() const { return FActive; }
    void SetActive(bool Value);
    bool GetBuildOnlyPartOfTable() const { return FBuildOnlyPartOfTable; }
    void SetBuildOnlyPartOfTable(bool Value);
    int32_t GetBuildUpToRowNo() const { return FBuildUpToRowNo; }
    void SetBuildUpToRowNo(int32_t Value);
    bool GetBusy() const { return FBusy; }
    void SetBusy(bool Value);
    QChar GetDecimalDelimiter() const { return FDecimalDelimiter; }
    void SetDecimalDelimiter(QChar Value) { FDecimalDelimiter = Value; }
    QChar GetDelimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    bool GetDetails() const { return FDetails; }
    void SetDetails(bool Value);
    const QString &GetEmptyCellsIndicator() const { return FEmptyCellsIndicator; }
    void SetEmptyCellsIndicator(const QString &Value) { FEmptyCellsIndicator = Value; }
    bool GetIndicateEmptyCells() const { return FIndicateEmptyCells; }
    void SetIndicateEmptyCells(bool Value) { FIndicateEmptyCells = Value; }
    bool GetInterpolate() const { return FInterpolate; }
    void SetInterpolate(bool Value) { FInterpolate = Value; }
    bool GetKeepUpdated() const { return FKeepUpdated; }
    void SetKeepUpdated(bool Value);
    int32_t GetNoOfColumns() const { return static_cast<int32_t>(FColumns.size()); }
    int32_t GetNoOfRows() const { return FNoOfRows; }
    void SetNoOfRows(int32_t Value);
    TIncreasingTimeScaleUnit GetRelTimeUnitMajor() const { return FRelTimeUnitMajor; }
    void SetRelTimeUnitMajor(TIncreasingTimeScaleUnit Value);
    TSerieAxisCapabilities GetXFormat() const { return FXFormat; }
    void SetXFormat(TSerieAxisCapabilities Value);
    const QString &GetXColumnCaption() const { return XColumnCaption; }
    bool GetEntireTableInMemory() const { return FEntireTableInMemory; }
    // The built rows.
    int32_t RowCount() const { return static_cast<int32_t>(FTable.size()); }

    // Separators and patterns of the texts; the locale's at creation. The decimal delimiter
    // follows the new settings.
    const FormatSettings &GetFormatSettings() const { return FFormatSettings; }
    void SetFormatSettings(const FormatSettings &Value);

    TTableNotifyEvent OnNoOfRowsChanged;
    TTableNotifyEvent OnNoOfSeriesChanged;
    TTableNotifyEvent OnTableNeedsUpdate;
    TPointEditedEvent OnPointEdited;
    TSerieAddedEvent OnSerieAdded;
    TSerieHasChangedEvent OnSerieHasChanged;
    TSerieRemovedEvent OnSerieRemoved;

private:
    // Busy for the lifetime of the object, unless the table was busy already (an outer busy
    // keeps its pending rebuild).
    class TBusyScope
    {
    public:
        explicit TBusyScope(TSeriesTable &Table) : FTable(Table), FWasBusy(Table.FBusy)
        {
            if (!FWasBusy)
                FTable.SetBusy(true);
        }
        ~TBusyScope()
        {
            if (!FWasBusy)
                FTable.SetBusy(false);
        }
        TBusyScope(const TBusyScope &) = delete;
        TBusyScope &operator=(const TBusyScope &) = delete;

    private:
        TSeriesTable &FTable;
        bool FWasBusy;
    };
    enum TAppendResult : uint8_t { arAppended, arIgnored, arRebuild };

    void DataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject);
    void Subscribe(TSerieObject *ASeries);
    void Unsubscribe(TSerieObject *ASeries);
    // Update now, or once busy ends.
    void Rebuild();
    void Build();
    // The merge behind Build and VisitRows: each row's cells are appended to Cells, from index
    // First on, and then EndRow(X, First) is called. Stops after MaxRows rows; true when every
    // point was taken.
    template <typename TEndRow>
    bool MergeRows(TCellStore &Cells, TEndRow &&EndRow, size_t MaxRows) const;
    size_t PointsInSeries() const;
    void SortKeptRows();
    // The append step for Point, appended to the data set Sender.
    TAppendResult AppendInPlace(const TObject *Sender, const TObject *Point);
    void UpdateNoOfRows() { SetNoOfRows(RowCount() + 1); }
    void Fire(const TTableNotifyEvent &Event);
    void FireNeedsUpdate() { Fire(OnTableNeedsUpdate); }
    void ReportSeriesChanged(TSerieObject *ASeries);
    double Tolerance() const;
    void FirePointEdited(const TSerieObject *Series, const TXYPoint *Before, const TXYPoint *After,
                         TPointEditAction Action, bool MoreToCome);

    // Cell store.
    TSinglePoint MakeCell(TSerieObject *Series, TXYPoint *Point, int32_t PointNo) const;
    TTableRow NewRow(double X) const { return TTableRow(X, &FCells, static_cast<uint32_t>(FCells.size())); }
    void AddCell(TTableRow &Row, const TSinglePoint &Cell);
    void RemoveCell(TTableRow &Row, uint32_t Index);
    // Drops the rows without cells among rows First to Last, in one pass.
    void EraseEmptyRows(size_t First, size_t Last);
    TSinglePoint &CellAt(const TTableRow &Row, uint32_t Index) { return FCells[Row.FFirst + Index]; }
    int32_t CellIndexOf(const TTableRow &Row, const TSerieObject *Series) const;

    // X texts.
    QString XText(double X, const FormatSettings &Settings) const;
    double ParseX(const QString &Text) const;
    // The cell as a text field of the delimited texts.
    QString FieldText(int32_t RowNo, int32_t ColumnNo, const FormatSettings &Settings);
    QString CaptionLine();
    QString RowLine(int32_t RowNo, const FormatSettings &Settings);
    FormatSettings TextSettings() const;
    // Interpolated Y of a plain series at X; false without points on both sides.
    bool InterpolatedValue(const TSerieObject &Series, double X, double &Value) const;

    bool SetSeriesCell(TTableRow &Row, int32_t RowIndex, const TTableColumn &Column, const QString &NewString,
                       double NewDouble, const TXYPoint *newPoint);
    bool SetRowX(int32_t RowIndex, const QString &NewString);

    std::vector<TSerieObject *> FSeries;
    std::vector<TTableColumn> FColumns;
    // Both grow in place as points are appended (see TGrowingArray).
    TGrowingArray<TTableRow> FTable;
    TCellStore FCells;
    TSerieAxisCapabilities FXFormat = sac1900DateTime;
    QString XColumnCaption;
    TIncreasingTimeScaleUnit FRelTimeUnitMajor = itsuHours;
    TQyvStrToDateTime *FQyvStrToDateTime = nullptr;
    FormatSettings FFormatSettings;
    // The settings cell texts are made with; the delimited texts swap in their decimal delimiter.
    const FormatSettings *FCellSettings = &FFormatSettings;
    bool FActive = true;
    bool FDetails = true;
    bool FKeepUpdated = false;
    bool FInterpolate = false;
    bool FIndicateEmptyCells = false;
    bool FBuildOnlyPartOfTable = false;
    bool FBusy = false;
    bool FDestroying = false;
    int32_t FBuildUpToRowNo = 0;
    int32_t FNoOfRows = 1;
    QChar FDelimiter = QLatin1Char(',');
    QChar FDecimalDelimiter;
    QString FEmptyCellsIndicator = QStringLiteral("0");
    bool FEntireTableInMemory = false;
    bool DoUpdateWhenNoLongerBusy = false;
    double CurrentDouble = 0;
    QString CurrentString;
};
