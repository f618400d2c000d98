/*
 * Keeps, compares, copies and stores the identity of a parameter. Text enters the fields through
 * setters that trim it, both when loading and when copying, so comparisons work on trimmed text.
 * Setting the name also overwrites the displayed name, and therefore the writer, the reader and
 * AssignTo all depend on the displayed name coming last.
 */
#include "core/model/unique_parameter_information.h"

namespace {

// The platform's Trim: every character up to the blank counts as blank at either end.
QString Trim(const QString &text)
{
    // The range [first, last) shrinks from both ends; text made only of blanks ends with first ==
    // last and gives an empty string. Tabs and line breaks go too, but a no-break space stays.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

void TUniqueParameterInformation::SetParameterID(const QString &Value) { FParameterID = Trim(Value); }

void TUniqueParameterInformation::SetParameterName(const QString &Value)
{
    FParameterName = Trim(Value);
    // Drops any displayed name set earlier, so a caller wanting a different one must set it after
    // the name.
    FDisplayedName = FParameterName;
}

void TUniqueParameterInformation::SetMeasurementPlace(const QString &Value) { FMeasurementPlace = Trim(Value); }

void TUniqueParameterInformation::SetParamExtraName(const QString &Value) { FParamExtraName = Trim(Value); }

void TUniqueParameterInformation::SetDisplayedName(const QString &Value) { FDisplayedName = Trim(Value); }

bool TUniqueParameterInformation::Equals(const TObject *CompareWith) const
{
    const auto *other = dynamic_cast<const TUniqueParameterInformation *>(CompareWith);
    // A nullptr ends up here as well and compares unequal.
    if (!other)
        return CompareWith == this;
    // Differing identifiers do not separate two records whose names are equal. The emptiness test
    // keeps two records without identifiers from matching on that alone.
    const bool sameParameter =
        (!FParameterID.isEmpty() && FParameterID == other->FParameterID) || FParameterName == other->FParameterName;
    return sameParameter && FMeasurementPlace == other->FMeasurementPlace && FParamExtraName == other->FParamExtraName;
}

void TUniqueParameterInformation::SaveToStreamI(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordTypeI());
    // Items are read back in the order written, so 2028 must follow 2025 or loading would replace
    // the displayed name with the parameter name.
    VeltWriter.WriteString(2024, FParameterID);
    VeltWriter.WriteString(2025, FParameterName);
    VeltWriter.WriteString(2026, FMeasurementPlace);
    VeltWriter.WriteString(2027, FParamExtraName);
    VeltWriter.WriteString(2028, FDisplayedName);
    VeltWriter.FoldEnd();
}

void TUniqueParameterInformation::ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 2024:
        SetParameterID(VeltReader.ReadString());
        break;
    case 2025:
        SetParameterName(VeltReader.ReadString());
        break;
    case 2026:
        SetMeasurementPlace(VeltReader.ReadString());
        break;
    case 2027:
        SetParamExtraName(VeltReader.ReadString());
        break;
    case 2028:
        SetDisplayedName(VeltReader.ReadString());
        break;
    default:
        // Passes over an unknown item so that reading can go on with the next one.
        VeltReader.SkipItem();
    }
}

std::unique_ptr<TObject> TUniqueParameterInformation::CreateEmptyObjectI() const
{
    return std::make_unique<TUniqueParameterInformation>();
}

void TUniqueParameterInformation::AssignTo(TPersistent &Dest) const
{
    auto *target = dynamic_cast<TUniqueParameterInformation *>(&Dest);
    if (!target) {
        TPersistent::AssignTo(Dest);
        return;
    }
    target->SetParameterID(FParameterID);
    target->SetParameterName(FParameterName);
    target->SetMeasurementPlace(FMeasurementPlace);
    target->SetParamExtraName(FParamExtraName);
    // Has to stay after SetParameterName, which has just overwritten the target's displayed name.
    target->SetDisplayedName(FDisplayedName);
}
