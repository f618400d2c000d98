#pragma once

#include "core/datasets/qyv_data_set.h"

#include <QStringList>

// The data of a video series: its points are video frames, each naming the recorded file it
// belongs to by AVIFileNumber, an index into AVIFileNamesOnly.
class TVideoDataSet : public TQyvDataSet
{
public:
    QString ClassName() const override { return QStringLiteral("TVideoDataSet"); }
    TQyvDataSetPtr Create() const override;

    // The folder of the video files, ending with its separator.
    QString AVIFileNamePath;
    // The file names without folder, in recording order.
    QStringList AVIFileNamesOnly;
    int32_t CurrentAVIFileNumber = 0;
    bool IsRecordingVideo = false;

    void SaveDataSetItems(TVeltWriter &VeltWriter) const override;
    bool ReadDataSetItem(int32_t id, TVeltReader &VeltReader) override;

protected:
    ~TVideoDataSet() override = default;
    QString DoGetYAxisText() const override { return {}; }
    void AssignTo(TPersistent &Dest) const override;
};
