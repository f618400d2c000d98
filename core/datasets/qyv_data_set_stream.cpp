/*
 * Turns a data set into numbered stream items, takes such items back one at a time, and copies one
 * data set onto another. SaveDataSetItems and ReadDataSetItem meet only in the item ids and in the
 * order of kFormats, so those must stay in step. AssignTo either copies the points or lets the
 * destination hold the same list, as MayLendPointsTo decides. A shared list is split later by
 * OwnPoints, which SetLendsPoints calls before lending is turned off.
 */
#include "core/datasets/qyv_data_set.h"

#include "core/browse/browse_item.h"
#include "core/model/unique_parameter_information.h"
#include "core/points/infinite_points.h"
#include "platform/base/byte_order.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

// Stream items: what a data set writes into its series' record and reads back ---------------------

namespace {

// These numbers are the stored format, so changing one makes records already written unreadable
// for that item. The axis format ids are bases of four consecutive ids, 71 to 74 for X and 75 to
// 78 for Y. As 79 is taken, a fifth format would not fit.
enum : int32_t {
    idCaption = 11,
    idPackedPoints = 14,
    idOffSetX = 17,
    idOffSetY = 18,
    idSyncPoint = 36,
    idUnitInUseX = 39,
    idUnitInUseY = 40,
    idParameterID = 64,
    idSyncPointOrdinal = 66,
    idFirstFormatX = 71,
    idFirstFormatY = 75,
    idOrdinalValuesHasBeenSet = 79,
    idParameterName = 212,
    idMeasurementPlace = 213,
    idParamExtraName = 214,
    idCustomCalcData = 2037,
};

// The position in this array is part of the stored format: sacOrdinal at index 2 is item 73 for X
// and 77 for Y. Reordering the entries would change the meaning of saved flags.
constexpr TSerieAxisCapabilities kFormats[] = {sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime};

// Plain points, packed 20 bytes each after the element length, written in large pieces.
void WritePackedPoints(TVeltWriter &VeltWriter, const TPointList &Points)
{
    // X at 0 and Y at 8 take eight bytes each, and OrdinalNo at 16 takes the last four.
    constexpr int32_t kElement = 20;
    VeltWriter.GroupBegin(idPackedPoints);
    char head[4];
    WriteLittleEndian(head, kElement);
    VeltWriter.AppendSingleData(head, 4);
    // The buffer takes 20480 bytes of stack. A list of 2500 points goes out as two full pieces and
    // a last one of 452 points, 9040 bytes.
    constexpr size_t kChunk = 1024;
    char buffer[kChunk * kElement];
    size_t filled = 0;
    for (const auto &p : Points) {
        char *at = buffer + filled * kElement;
        WriteLittleEndian(at, p->XValue);
        WriteLittleEndian(at + 8, p->YValue);
        WriteLittleEndian(at + 16, p->OrdinalNo);
        if (++filled == kChunk) {
            VeltWriter.AppendSingleData(buffer, static_cast<int32_t>(filled * kElement));
            filled = 0;
        }
    }
    // A count that is an exact multiple of kChunk leaves nothing here, and no empty piece is
    // written.
    if (filled > 0)
        VeltWriter.AppendSingleData(buffer, static_cast<int32_t>(filled * kElement));
    VeltWriter.GroupEnd();
}

} // namespace

void TQyvDataSet::SaveDataSetItems(TVeltWriter &VeltWriter) const
{
    if (!CustomCalcData.isEmpty())
        VeltWriter.WriteString(idCustomCalcData, CustomCalcData);
    VeltWriter.WriteString(idCaption, FCaption);
    for (int32_t i = 0; i < 4; ++i)
        VeltWriter.WriteBoolean(idFirstFormatX + i, FSupportedAxisFormats_X.Contains(kFormats[i]));
    for (int32_t i = 0; i < 4; ++i)
        VeltWriter.WriteBoolean(idFirstFormatY + i, FSupportedAxisFormats_Y.Contains(kFormats[i]));
    VeltWriter.WriteBoolean(idOrdinalValuesHasBeenSet, FOrdinalValuesHasBeenSet);
    VeltWriter.WriteDouble(idOffSetX, FOffSetX);
    VeltWriter.WriteDouble(idOffSetY, FOffSetY);
    // The two items are written together or not at all. The reader sets FIsSyncPointDefined on
    // meeting either, so writing them for an undefined point would make it defined after loading.
    if (FIsSyncPointDefined) {
        VeltWriter.WriteDouble(idSyncPoint, FSyncPoint);
        VeltWriter.WriteInteger(idSyncPointOrdinal, FSyncPointOrdinal);
    }
    if (FVariable) {
        const TUniqueParameterInformation &parameter = FVariable->GetUniqueParameterInformation();
        VeltWriter.WriteString(idParameterID, parameter.GetParameterID());
        VeltWriter.WriteString(idParameterName, parameter.GetParameterName());
        VeltWriter.WriteString(idParamExtraName, parameter.GetParamExtraName());
        VeltWriter.WriteString(idMeasurementPlace, parameter.GetMeasurementPlace());
        VeltWriter.WriteString(idUnitInUseX, GetUnitInUseX());
        VeltWriter.WriteString(idUnitInUseY, GetUnitInUseY());
    }
    if (!List().empty()) {
        // The exact type is compared, because the packed form has room for X, Y and OrdinalNo
        // alone. A single point of a derived kind makes the whole list go out point by point,
        // which also keeps the list's order in the stream.
        const bool allPlain =
            std::all_of(List().begin(), List().end(), [](const auto &p) { return typeid(*p) == typeid(TXYPoint); });
        if (allPlain)
            WritePackedPoints(VeltWriter, List());
        else
            for (const auto &p : List())
                p->SaveToStream(VeltWriter);
    }
    // Of the control points, only record delimiters are saved; other kinds are passed over.
    for (const auto &c : FControlPoints)
        if (dynamic_cast<const TRecordDelimiterPoint *>(c.get()) != nullptr)
            c->SaveToStream(VeltWriter);
}

// Returns true when the item has been consumed, by reading or by skipping it. False means that
// nothing was read, so the caller still has the item to deal with; idCaption and idPackedPoints
// end that way here.
bool TQyvDataSet::ReadDataSetItem(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case idOffSetX:
        SetOffSetX(VeltReader.ReadDouble());
        return true;
    case idOffSetY:
        SetOffSetY(VeltReader.ReadDouble());
        return true;
    case idSyncPoint:
        FIsSyncPointDefined = true;
        FSyncPoint = VeltReader.ReadDouble();
        return true;
    case idSyncPointOrdinal:
        FIsSyncPointDefined = true;
        FSyncPointOrdinal = VeltReader.ReadInteger();
        return true;
    case idUnitInUseX:
        SetUnitInDataSourceX(VeltReader.ReadString());
        return true;
    case idUnitInUseY:
        SetUnitInDataSourceY(VeltReader.ReadString());
        return true;
    case idParameterID:
    case idParameterName:
    case idMeasurementPlace:
    case idParamExtraName: {
        // The variable's own parameter information comes first, and the custom one is used only
        // when there is no variable. With neither, the item is skipped and still reported as
        // handled, so that reading goes on at the next item.
        TUniqueParameterInformation *parameter =
            FVariable ? &FVariable->GetUniqueParameterInformation() : FCustomUniqueParameterInformation.get();
        if (parameter == nullptr) {
            VeltReader.SkipItem();
            return true;
        }
        const QString text = VeltReader.ReadString();
        if (id == idParameterID)
            parameter->SetParameterID(text);
        else if (id == idParameterName)
            parameter->SetParameterName(text);
        else if (id == idMeasurementPlace)
            parameter->SetMeasurementPlace(text);
        else
            parameter->SetParamExtraName(text);
        return true;
    }
    case idOrdinalValuesHasBeenSet:
        FOrdinalValuesHasBeenSet = VeltReader.ReadBoolean();
        return true;
    case idCustomCalcData:
        CustomCalcData = VeltReader.ReadString();
        return true;
    default:
        break;
    }
    // The Y ids start exactly four after the X ids, so one remainder serves both axes. For id 77,
    // onX is false and (77 - 71) % 4 is 2, which selects sacOrdinal in the Y set.
    if (id >= idFirstFormatX && id < idFirstFormatX + 8) {
        const bool onX = id < idFirstFormatY;
        const TSerieAxisCapabilities format = kFormats[(id - idFirstFormatX) % 4];
        // Each item carries one flag, so a copy of the present set is changed in that format alone
        // and handed to the setter. Formats without an item in the stream stay as they were.
        TTheSerieAxisCapabilities set = onX ? FSupportedAxisFormats_X : FSupportedAxisFormats_Y;
        if (VeltReader.ReadBoolean())
            set.Include(format);
        else
            set.Exclude(format);
        if (onX)
            SetSupportedAxisFormats_X(set);
        else
            SetSupportedAxisFormats_Y(set);
        return true;
    }
    return false;
}

// Deep copy ------------------------------------------------------------------------------------------

namespace {

template <typename T>
std::unique_ptr<T> CopyPoint(const T &Point)
{
    // A plain point, by far the most common, gets what Create (0, 0) and Assign would give it,
    // without their virtual calls and casts: a copy of a large series makes millions.
    if constexpr (std::is_same_v<T, TXYPoint>)
        if (typeid(Point) == typeid(TXYPoint)) {
            // Only an exact TXYPoint may come this way: a derived point would lose its kind and
            // any data of its own.
            auto plain = std::make_unique<TXYPoint>();
            plain->XValue = Point.XValue;
            plain->YValue = Point.YValue;
            plain->OrdinalNo = Point.OrdinalNo;
            return plain;
        }
    std::unique_ptr<TXYPoint> copy = Point.Create(0, 0);
    copy->Assign(Point);
    // Ownership moves only once the cast has succeeded. If Create made something that is not a T,
    // the copy is destroyed and the result is null.
    if (auto *typed = dynamic_cast<T *>(copy.get())) {
        copy.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

TPointList CopiesOf(const TPointList &Points)
{
    TPointList copies;
    for (const auto &p : Points)
        copies.push_back(CopyPoint(*p));
    return copies;
}

} // namespace

// Ends the sharing of the point list, and does nothing when the list is not shared. A set that
// lends takes the fresh copies itself and leaves the original point objects to the other holder.
void TQyvDataSet::OwnPoints()
{
    if (!SharesPoints())
        return;
    // The same values in a list of its own: the statistics still follow it.
    const bool followed = InformationFollowsList();
    // All copies are made before either list is touched, so an exception while copying leaves both
    // holders as they were.
    auto copies = std::make_shared<TPointList>(CopiesOf(List()));
    if (FLendsPoints) {
        FList = std::move(copies);
    } else {
        // The reader's data set takes the copies, so that the points of this one keep their
        // addresses for those who hold them (selections, undo records, index points).
        auto own = std::make_shared<TPointList>(std::move(*FList));
        *FList = std::move(*copies);
        // The other holder still points to the old list object, so that object was refilled with
        // the copies instead of being replaced, while the original points moved into the new list
        // taken here.
        FList = std::move(own);
    }
    if (followed)
        NoteInformationFollowsList();
}

void TQyvDataSet::SetLendsPoints(bool Value)
{
    // This must run while FLendsPoints still has its old value, because OwnPoints decides by it
    // which side gets the copies.
    if (!Value)
        OwnPoints();
    FLendsPoints = Value;
}

// A list that is already shared is not lent again: a second destination gets copies for as long as
// the first still shares. Index points also rule out lending.
bool TQyvDataSet::MayLendPointsTo(const TQyvDataSet &Dest) const
{
    // Plain data sets alone: the kinds of their own change their points in ways of their own.
    return FLendsPoints && !SharesPoints() && FListWithIndexPoints.empty() && typeid(*this) == typeid(TQyvDataSet) &&
           typeid(Dest) == typeid(TQyvDataSet);
}

void TQyvDataSet::AssignTo(TPersistent &Dest) const
{
    auto *dest = dynamic_cast<TQyvDataSet *>(&Dest);
    if (dest == nullptr) {
        TPersistent::AssignTo(Dest);
        return;
    }
    // Without this, a data set assigned to itself would clear its points before copying them.
    if (dest == this)
        return;
    dest->SetSupportedAxisFormats_X(FSupportedAxisFormats_X);
    dest->SetSupportedAxisFormats_Y(FSupportedAxisFormats_Y);
    dest->FAnalysisDelay = FAnalysisDelay;
    dest->FCustomCaption = FCustomCaption;
    dest->FCaption = FCaption;
    dest->FCalcConstant = FCalcConstant;
    dest->FCalcType = FCalcType;
    dest->CustomCalcData = CustomCalcData;

    dest->SetIndex100(FIndex100);

    dest->FSyncPoint = FSyncPoint;
    dest->FIsSyncPointDefined = FIsSyncPointDefined;
    dest->FDataSetCalculationBase = FDataSetCalculationBase;
    dest->FInhibitSort = FInhibitSort;
    dest->FMaxX = FMaxX;
    dest->FMinX = FMinX;
    dest->FMaxY = FMaxY;
    dest->FMinY = FMinY;
    dest->FOffSetX = FOffSetX;
    dest->FOffSetY = FOffSetY;
    dest->FIsSorted = FIsSorted;
    dest->FReduced = FReduced;
    dest->FReduceTimeLimit = FReduceTimeLimit;

    // The loops further down append to the destination's lists, so the old points have to go
    // first. The Y summary is not copied but marked invalid, to be built again from the new list.
    dest->ClearAndDestroyPoints();
    dest->FYSummary.Invalidate();
    // When lending, only the list pointer is handed over, along with the serial and ordinal limits
    // that describe those points. Otherwise the copies count as new points under the destination's
    // own serial.
    if (MayLendPointsTo(*dest)) {
        dest->FList = FList;
        dest->FPointsSerial = FPointsSerial;
        dest->FOrdinalMaxX = FOrdinalMaxX;
        dest->FOrdinalMinX = FOrdinalMinX;
        if (InformationFollowsList())
            dest->NoteInformationFollowsList();
    } else {
        *dest->FList = CopiesOf(List());
        dest->FPointsSerial = dest->FSerial;
    }
    for (const auto &p : FReferencePoints)
        dest->FReferencePoints.push_back(CopyPoint(*p));
    // A control point that CopyPoint could not reproduce in its kind is left out, so no null entry
    // gets into the list.
    for (const auto &c : FControlPoints)
        if (auto copy = CopyPoint(*c))
            dest->FControlPoints.push_back(std::move(copy));
    // The copies are in the source's order, which the destination sorts by its own key.
    dest->FListInKeyOrder = FListInKeyOrder && FSortOrderOrdinal == dest->FSortOrderOrdinal;
    dest->FReferencePointsInKeyOrder = FReferencePointsInKeyOrder && FSortOrderOrdinal == dest->FSortOrderOrdinal;

    dest->FCustomUniqueParameterInformation.reset();
    if (FCustomUniqueParameterInformation) {
        auto copy = std::make_unique<TUniqueParameterInformation>();
        copy->Assign(*FCustomUniqueParameterInformation);
        dest->FCustomUniqueParameterInformation = std::move(copy);
    }

    dest->FVariable.reset();
    if (FVariable) {
        // The destination takes ownership before Assign runs, so an exception there leaks nothing.
        // If the object made is not a TBrowseItem, it is destroyed and the destination is left
        // without a variable.
        std::unique_ptr<TObject> made = FVariable->CreateEmptyObject();
        if (auto *item = dynamic_cast<TBrowseItem *>(made.get())) {
            made.release();
            dest->FVariable.reset(item);
            item->Assign(*FVariable);
        }
    }

    dest->FAncestorDataSets = FAncestorDataSets;

    dest->SetUnitInDataSourceY(GetUnitInDataSourceY());
    dest->SetUnitInDataSourceX(GetUnitInDataSourceX());
    dest->SetUnitInUseY(GetUnitInUseY());
    dest->SetUnitInUseX(GetUnitInUseX());
    // Slope and offset are set after the four unit setters, so the source's values stand whatever
    // those setters do to them.
    dest->FUnitSlope = FUnitSlope;
    dest->FUnitOffset = FUnitOffset;
    dest->FOrdinalValuesHasBeenSet = FOrdinalValuesHasBeenSet;
}
