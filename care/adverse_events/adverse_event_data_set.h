#pragma once

#include "core/datasets/qyv_data_set.h"

// The grades of an adverse event with the two durations of its definition that painting and
// the endurance rule need: how long a grade stays valid and how long a grade must last.
class TAdverseEventDataSet : public TQyvDataSet
{
public:
    using TQyvDataSet::TQyvDataSet;
    QString ClassName() const override { return QStringLiteral("TAdverseEventDataSet"); }
    TQyvDataSetPtr Create() const override;

    // Days; 0 until a calculation or a file sets them.
    double timeConstraint = 0;
    double validityLimit = 0;

    // The base items, then 2036 (validityLimit) and 2038 (timeConstraint).
    void SaveDataSetItems(TVeltWriter &VeltWriter) const override;
    bool ReadDataSetItem(int32_t id, TVeltReader &VeltReader) override;

protected:
    ~TAdverseEventDataSet() override = default;
    void AssignTo(TPersistent &Dest) const override;
};
