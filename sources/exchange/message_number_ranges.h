/*
 * Builds a compact listing from numbers given one at a time; only the newest run can grow, so
 * numbers merge only when added in ascending order.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Message numbers as the log names them: runs of consecutive numbers as "first–last".
class TMessageNumberRanges
{
public:
    // Adding 3, 4, 5 and 9 gives "3–5, 9"; a repeated or lower number opens a run of its own.
    void Add(int32_t Number)
    {
        if (!FRuns.empty() && FRuns.back().Last + 1 == Number)
            FRuns.back().Last = Number;
        else
            FRuns.push_back({Number, Number});
    }
    bool IsEmpty() const { return FRuns.empty(); }
    void Clear() { FRuns.clear(); }
    QString Text() const
    {
        QStringList runs;
        for (const TRun &run : FRuns)
            runs << (run.First == run.Last ? QString::number(run.First)
                                           : QStringLiteral("%1–%2").arg(run.First).arg(run.Last));
        return runs.join(QStringLiteral(", "));
    }

private:
    struct TRun
    {
        int32_t First;
        int32_t Last;
    };
    std::vector<TRun> FRuns;
};
