#pragma once

#include "core/points/xy_point.h"

#include <memory>
#include <vector>

class TQyvDataSet;

// A candle of the candlestick filter: X is the candle's position, Y 0.
class TCandleStickPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TCandleStickPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;

    double ClosePrice = 0;
    double HighPrice = 0;
    double LowPrice = 0;
    double OpenPrice = 0;
};

// Derives a display-only list of points from its data set whenever the data set's information
// is updated. The data set owns it.
class TAbstractDatasetFilterHandler
{
public:
    explicit TAbstractDatasetFilterHandler(TQyvDataSet *Owner) : theDataSet(Owner) {}
    virtual ~TAbstractDatasetFilterHandler() = default;
    TAbstractDatasetFilterHandler(const TAbstractDatasetFilterHandler &) = delete;
    TAbstractDatasetFilterHandler &operator=(const TAbstractDatasetFilterHandler &) = delete;

    void Update() { DoUpdate(); }

protected:
    virtual void DoUpdate() {}
    TQyvDataSet *theDataSet;
};

// Groups the points into intervals of X around the sync point, with open, high, low and close.
class TDatasetFilterHandler_CandleStick : public TAbstractDatasetFilterHandler
{
public:
    using TAbstractDatasetFilterHandler::TAbstractDatasetFilterHandler;

    const std::vector<std::unique_ptr<TCandleStickPoint>> &GetList() const { return FList; }
    // Days.
    double IntervalLegth = 1;

protected:
    void DoUpdate() override;

private:
    std::vector<std::unique_ptr<TCandleStickPoint>> FList;
};

// Bar-chart display: no behaviour of its own (the series draws no markers while a filter exists).
class TDatasetFilterHandler_BarChart : public TAbstractDatasetFilterHandler
{
public:
    using TAbstractDatasetFilterHandler::TAbstractDatasetFilterHandler;
};
