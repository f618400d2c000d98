#pragma once

#include "platform/base/tdatetime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Sensor files hold at most this many channels; samples have a slot for each.
constexpr int kUlvarChannelSlots = 6;

// One record of a raw sensor file. The widest fields come first, so that no padding falls
// between them: a file holds millions of samples.
struct TUlvarSample
{
    TDateTime Time = 0;             // local time
    double TemperatureFiltered = 0; // °C
    std::array<double, kUlvarChannelSlots> filteredData{};
    std::array<int16_t, kUlvarChannelSlots> chData{}; // A/D counts
    int16_t Temperature = 0;                          // 1/16 °C
    uint8_t State = 0;                                // 0 marks a valid sample
};

// One record of a minute file.
struct TUlvarMinuteSample
{
    TDateTime Time = 0;            // local time
    double GlucoseMinuteValue = 0; // mM
    double GlucoseCalibrationFactor = 0;
    uint8_t GlucoseCalibrationState = 0;
    double LactateMinuteValue = 0; // mM
    double LactateCalibrationFactor = 0;
    uint8_t LactateCalibrationState = 0;
};

// Samples in file order, held by value so that a large file costs one allocation, not one per
// sample.
using TUlvarSampleList = std::vector<TUlvarSample>;
using TUlvarMinuteSampleList = std::vector<TUlvarMinuteSample>;

// The description of one sensor channel as the sensor header holds it.
struct TChannelInfo
{
    QString ParmName; // the analyte or electrode
    double Slope = 0;
    double Offset = 0;
    double TempComp = 0;
    double T0 = 0;
};
