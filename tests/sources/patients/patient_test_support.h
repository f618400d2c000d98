#pragma once

#include "platform/base/tdatetime.h"
#include "sources/patients/historic_patient_items.h"
#include "sources/patients/static_patient.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>

// Record -25, checksummed: code "C1", ID "12", first name "Ann", last name "Li", made at day
// 1.0; then history -26 (day 2.0, ID "7", last name "X", first name "Y") and -27 (day 3.0,
// code "C0"), oldest first.
constexpr const char *kSampleKeyRecord = "E7 FF FF FF BF 00 00 00 "
                                         "ED 07 00 00 08 00 00 00 02 00 00 00 43 00 31 00 "
                                         "E7 07 00 00 08 00 00 00 02 00 00 00 31 00 32 00 "
                                         "EF 07 00 00 0A 00 00 00 02 00 00 00 41 00 6E 00 6E 00 "
                                         "F0 07 00 00 08 00 00 00 02 00 00 00 4C 00 69 00 "
                                         "F1 07 00 00 08 00 00 00 00 00 00 00 00 00 F0 3F "
                                         "E6 FF FF FF 3B 00 00 00 "
                                         "F2 07 00 00 08 00 00 00 00 00 00 00 00 00 00 40 "
                                         "E7 07 00 00 06 00 00 00 02 00 00 00 37 00 "
                                         "F0 07 00 00 06 00 00 00 02 00 00 00 58 00 "
                                         "EF 07 00 00 06 00 00 00 02 00 00 00 59 00 "
                                         "3A "
                                         "E5 FF FF FF 21 00 00 00 "
                                         "F2 07 00 00 08 00 00 00 00 00 00 00 00 00 08 40 "
                                         "ED 07 00 00 08 00 00 00 02 00 00 00 43 00 30 00 "
                                         "BD "
                                         "62";

// Fixes the clock for the lifetime of the object.
class ClockGuard
{
public:
    explicit ClockGuard(TDateTime now) { SetClock(std::make_unique<TFixedClock>(now)); }
    ~ClockGuard() { SetClock(nullptr); }
    ClockGuard(const ClockGuard &) = delete;
    ClockGuard &operator=(const ClockGuard &) = delete;
};

// Code "C1", ID "12", Ann Li made at day 1.0; history: identity 7 Y X at day 2.0, then code "C0"
// at day 3.0.
inline void MakeSampleKey(TStaticPatient &key)
{
    key.SetPatientID(QStringLiteral("7"));
    key.SetFirstName(QStringLiteral("Y"));
    key.SetLastName(QStringLiteral("X"));
    {
        const ClockGuard clock(2.0);
        key.AddCurrentDataToHistory();
    }
    key.SetPatientCode(QStringLiteral("C0"));
    {
        const ClockGuard clock(3.0);
        key.SetPatientCode(QStringLiteral("C1"));
    }
    key.SetPatientID(QStringLiteral("12"));
    key.SetFirstName(QStringLiteral("Ann"));
    key.SetLastName(QStringLiteral("Li"));
    key.SetGUIDTimestamp(1.0);
}

// Every stored part of two keys is equal (history compared by kind and description).
inline void ExpectSameKey(const TStaticPatient &actual, const TStaticPatient &expected)
{
    EXPECT_EQ(actual.GetPatientCode(), expected.GetPatientCode());
    EXPECT_EQ(actual.GetPatientID(), expected.GetPatientID());
    EXPECT_EQ(actual.GetFirstName(), expected.GetFirstName());
    EXPECT_EQ(actual.GetLastName(), expected.GetLastName());
    EXPECT_EQ(actual.GetGUIDTimestamp(), expected.GetGUIDTimestamp());
    ASSERT_EQ(actual.GetHistory().size(), expected.GetHistory().size());
    for (size_t i = 0; i < actual.GetHistory().size(); ++i) {
        const THistoricItem &a = *actual.GetHistory()[i];
        const THistoricItem &e = *expected.GetHistory()[i];
        EXPECT_EQ(a.ClassName(), e.ClassName());
        EXPECT_EQ(a.GetTimestamp(), e.GetTimestamp());
        EXPECT_EQ(a.Information(PointSettings()), e.Information(PointSettings()));
    }
}
