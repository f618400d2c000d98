#pragma once

#include "core/points/xy_point.h"

// An event with a text at X. Its Y is not stored.
class TEventPoint : public TTargetedPoint
{
public:
    using TTargetedPoint::TTargetedPoint;
    QString ClassName() const override { return QStringLiteral("TEventPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 26; }

    QString GetText() const { return FText; }
    // Stores the text without leading and trailing blanks.
    void SetText(const QString &Value) { FText = Value.trimmed(); }

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;

private:
    QString FText;
};
