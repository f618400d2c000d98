#pragma once

#include "core/datasets/qyv_data_set.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TParameterSerie;
class TVeltReader;
class TVideoInfo;
class TVideoSerie;

// The state of one read of a monitor recording or a video controller: the headers, parameters
// and video series it appends to the result, and the points of its data records, which are
// collected and handed to their data sets once when the read ends (sorted once, announced once).
class TRecordingRead
{
public:
    TRecordingRead(std::vector<std::unique_ptr<TObject>> &ResultList, const QString &FileName,
                   TUndetectableValues UndetectableValues, bool AbortAfterParameters);
    TRecordingRead(const TRecordingRead &) = delete;
    TRecordingRead &operator=(const TRecordingRead &) = delete;
    ~TRecordingRead();

    // Goes on from a read whose headers and parameters the result already holds, for the records
    // appended to the recording since: they join the parameters read before.
    void ContinueOverResult();
    // One element of the stream; the header fold's extra information is the component's own.
    void ReadItem(int32_t id, TVeltReader &VeltReader);
    // Hands the collected points to their series; also after a read that failed half-way, so
    // what was read before the damage is kept. Values that are no numbers and times that are no
    // dates were left out; their number is said in the log, once per read.
    void Finish();

private:
    // A place of the result list: the parameter it holds, if any, and the points collected for it.
    struct TResultPlace
    {
        TParameterSerie *Parameter = nullptr;
        std::vector<std::unique_ptr<TXYPoint>> Points;
    };

    void Append(std::unique_ptr<TObject> Object, TParameterSerie *Parameter = nullptr);
    // The place of parameter Index when the result holds that parameter at Index + 1.
    TResultPlace *PlaceOfParameter(uint16_t Index);
    // The payload of a data record when it is at least Size bytes; nullptr (record skipped) else.
    const char *RecordPayload(TVeltReader &VeltReader, int32_t Size);
    // Whether a point of that time and value can be shown; one that cannot is counted, not kept.
    bool Plottable(double Time, double Value);
    void ReadDataPoint(TVeltReader &VeltReader);
    void ReadRecordDelimiter(TVeltReader &VeltReader);
    void ReadAnalyzerSample(TVeltReader &VeltReader);
    void ReadVideoHeader(TVeltReader &VeltReader);
    void ReadVideoHeaderItem(int32_t id, TVeltReader &VeltReader, TVideoInfo &Info);
    void ReadVideoFrame(TVeltReader &VeltReader);

    std::vector<std::unique_ptr<TObject>> &FResultList;
    QString FFileName;
    TUndetectableValues FUndetectableValues;
    bool FAbortAfterParameters;
    std::vector<TResultPlace> FPlaces;
    TVideoSerie *FVideoSerie = nullptr;
    std::vector<std::unique_ptr<TXYPoint>> FVideoFrames;
    std::vector<char> FPayload;
    int64_t FDroppedValues = 0;
    // Set when the read goes on from an earlier one.
    bool FContinuing = false;
};
