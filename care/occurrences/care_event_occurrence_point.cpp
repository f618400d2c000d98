/*
 * Turns one care-event entry into cell and hint texts, copies it, and moves it to and from a
 * stream. The texts pair the selection at an index with the categorization's set at the same
 * index, so both lists must keep the same order. Saving writes the base point's data and then a
 * group with the selections. Reading takes the base data first and then loops over numbered
 * entries up to the record's end, where the derived class adds its own item through
 * ReadPointEntry.
 */
#include "care/occurrences/care_event_occurrence_point.h"

#include "care/events/categorization.h"
#include "platform/base/exception.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("TCareEventOccurrencePoint", text); }

const QString &PickSeparator()
{
    static const QString separator = QStringLiteral(" \u00A4 ");
    return separator;
}

// A pick without a care event in this set gives an empty name.
QString ShortNameOf(const TAbstractPick &pick, const TCareEventSet &theSet)
{
    const TAbstractCareEvent *careEvent = pick.PickedCareEvent(theSet);
    return careEvent ? careEvent->GetLocalizedShortName() : QString();
}

} // namespace

// The new point has only X and Y; its categorization is null and it has no selections until
// AssignTo or the caller supplies them.
std::unique_ptr<TXYPoint> TCareEventOccurrencePoint::Create(double X, double Y) const
{
    return std::make_unique<TCareEventOccurrencePoint>(X, Y);
}

TAbstractCareEventSelection *TCareEventOccurrencePoint::GetCareEventSelections(int32_t Index) const
{
    // With three selections, 0 to 2 are accepted. The point still owns the selection it answers.
    if (Index < 0 || Index >= SelectionCount())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FCareEventSelections_ObjectList[static_cast<size_t>(Index)].get();
}

// The position decides the set: the first selection added belongs to set 0, the next to set 1.
// Null must not be passed, as validity checks, saving and copying use the entries without a test.
void TCareEventOccurrencePoint::AddSelection(std::unique_ptr<TAbstractCareEventSelection> aSelection)
{
    FCareEventSelections_ObjectList.push_back(std::move(aSelection));
}

bool TCareEventOccurrencePoint::GetSelectionIsValid() const
{
    // Needed because the loop below finds nothing invalid in an empty list and would answer true.
    if (FCareEventSelections_ObjectList.empty())
        return false;
    for (const std::unique_ptr<TAbstractCareEventSelection> &selection : FCareEventSelections_ObjectList)
        if (!selection->SelectionIsValid())
            return false;
    return true;
}

QString TCareEventOccurrencePoint::Value(int32_t careEventSetNo, const TObject *pointOwner,
                                         const FormatSettings &Settings) const
{
    // A point read from a damaged file may hold fewer selections than its categorization has
    // sets, or the other way round: such a set shows nothing.
    if (!pointOwner || !Categorization || !GetSelectionIsValid() || careEventSetNo < 0 ||
        careEventSetNo >= SelectionCount() || careEventSetNo >= Categorization->CareEventSetCount())
        return QString();
    const TCareEventSet &theSet = *Categorization->GetCareEventSet(careEventSetNo);
    QStringList texts;
    for (const TAbstractPick *pick : GetCareEventSelections(careEventSetNo)->Picks())
        texts << pick->PickText(theSet, Settings);
    // Texts "A" and "B" give "A ¤ B". If the first text is empty, trimming removes only the
    // leading blank and "¤ B" remains.
    return texts.join(PickSeparator()).trimmed();
}

// A multiple selection lists the short names of its picks. For other selections an orthogonal
// series shows the first pick's short name, and any other series shows the full cell text from
// Value. Each part is preceded by a blank, so category "Pain" with pick "Strong" gives "Pain
// Strong" in an orthogonal series and " Strong" elsewhere.
QString TCareEventOccurrencePoint::SelectionText(const TObject *PointOwner, bool Orthogonal,
                                                 const FormatSettings &Settings) const
{
    if (!Categorization || !GetSelectionIsValid())
        return QString();
    QString text = Orthogonal ? Categorization->GetLocalizedCategoryName() : QString();
    // The counts may differ after reading a damaged file; with three selections and two sets only
    // the first two are shown.
    const int32_t sets = std::min(SelectionCount(), Categorization->CareEventSetCount());
    for (int32_t i = 0; i < sets; ++i) {
        const TAbstractCareEventSelection &selection = *GetCareEventSelections(i);
        const TCareEventSet &theSet = *Categorization->GetCareEventSet(i);
        if (dynamic_cast<const TCareEventMultiSelection *>(&selection)) {
            for (const TAbstractPick *pick : selection.Picks())
                text += QLatin1Char(' ') + ShortNameOf(*pick, theSet);
        } else if (Orthogonal) {
            const std::vector<const TAbstractPick *> picks = selection.Picks();
            text += QLatin1Char(' ') + (picks.empty() ? QString() : ShortNameOf(*picks.front(), theSet));
        } else {
            text += QLatin1Char(' ') + Value(i, PointOwner, Settings);
        }
    }
    return text;
}

QString TCareEventOccurrencePoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    // The owner comes as a plain TObject, so the cast asks whether it also has the series
    // interface. A null owner fails the cast too and gets the ordinary hint.
    const auto *series = dynamic_cast<const ICareEventSeriesOwner *>(PointOwner);
    if (!series)
        return TXYPoint::DoGetHintText(PointOwner, Settings);
    return CaptionLine(PointOwner) + Tr("at ") + GetXValueText(PointOwner, Settings) + QStringLiteral("\r\n") +
           SelectionText(PointOwner, series->IsOrthogonalSeries(), Settings);
}

void TCareEventOccurrencePoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    // The base data must come first, because DoReadFromStream reads it before it looks for
    // numbered entries.
    TXYPoint::DoSaveToStream(VeltWriter);
    VeltWriter.GroupBegin(2042);
    for (const std::unique_ptr<TAbstractCareEventSelection> &selection : FCareEventSelections_ObjectList)
        selection->SaveToStream(VeltWriter);
    VeltWriter.GroupEnd();
}

void TCareEventOccurrencePoint::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    // Worked out before anything is read, since RecordLength counts from here: position 100 and
    // length 60 give an end of 160.
    const int64_t end = VeltReader.GetPosition() + RecordLength;
    RequireCareBytes(VeltReader, end, 20);
    TXYPoint::DoReadFromStream(VeltReader, RecordLength);
    // Reading into a point already in use replaces its selections instead of adding to them.
    FCareEventSelections_ObjectList.clear();
    while (VeltReader.GetPosition() < end) {
        RequireCareBytes(VeltReader, end, 4);
        const int32_t id = VeltReader.ReadType();
        if (id == 2042)
            ReadSelections(VeltReader, end);
        else
            ReadPointEntry(id, VeltReader, end);
    }
}

void TCareEventOccurrencePoint::ReadSelections(TVeltReader &VeltReader, int64_t EnclosingEnd)
{
    // The inner end limits the loop and the selections to this group, so they cannot run into the
    // entries that follow it. The group opened here is closed by GroupEnd below.
    const int64_t end = BeginCareGroup(VeltReader, EnclosingEnd);
    while (VeltReader.GetPosition() < end) {
        RequireCareBytes(VeltReader, end, 4);
        const int32_t id = VeltReader.ReadType();
        // Stays null for an id that is neither of the two selection kinds.
        std::unique_ptr<TAbstractCareEventSelection> selection;
        if (id == 2044)
            selection = std::make_unique<TCareEventSelection>();
        else if (id == 2045)
            selection = std::make_unique<TCareEventMultiSelection>();
        if (selection) {
            // Read before it is added: if reading throws, the half-read selection is freed and
            // never joins the list.
            selection->ReadSelection(VeltReader, end);
            AddSelection(std::move(selection));
        } else {
            // Never written; a later kind of entry is stepped over whole.
            SkipCareItem(VeltReader, end);
        }
    }
    VeltReader.GroupEnd();
}

// The id has already been consumed, so the length comes next. An override must likewise leave the
// reader just behind its entry, where the loop expects the next id.
void TCareEventOccurrencePoint::ReadPointEntry(int32_t, TVeltReader &VeltReader, int64_t GroupEnd)
{
    SkipCareItem(VeltReader, GroupEnd);
}

// The length is checked before the move, so a wrong one cannot carry the reader past GroupEnd. A
// length of 12 ends 12 bytes behind the length field.
void TCareEventOccurrencePoint::SkipCareItem(TVeltReader &VeltReader, int64_t GroupEnd)
{
    RequireCareBytes(VeltReader, GroupEnd, 4);
    const int32_t length = VeltReader.ReadRecordLength();
    RequireCareBytes(VeltReader, GroupEnd, length);
    VeltReader.MoveRelative(length);
}

void TCareEventOccurrencePoint::AssignTo(TPersistent &Dest) const
{
    auto *point = dynamic_cast<TCareEventOccurrencePoint *>(&Dest);
    // Assigning a point to itself must not get here, as clearing the destination would destroy the
    // selections about to be copied. The categorization is shared, while the selections are
    // cloned, so each point owns its own.
    if (point && point != this) {
        point->Categorization = Categorization;
        point->FCareEventSelections_ObjectList.clear();
        for (const std::unique_ptr<TAbstractCareEventSelection> &selection : FCareEventSelections_ObjectList)
            point->AddSelection(selection->Clone());
    }
    TXYPoint::AssignTo(Dest);
}

std::unique_ptr<TXYPoint> TCareEventOccurrencePoint_WithCategorizationIndex::Create(double X, double Y) const
{
    return std::make_unique<TCareEventOccurrencePoint_WithCategorizationIndex>(X, Y);
}

void TCareEventOccurrencePoint_WithCategorizationIndex::AssignTo(TPersistent &Dest) const
{
    // Copies categorization, selections and base data; the index follows only if the destination
    // has one, so a plain occurrence can be the target too.
    TCareEventOccurrencePoint::AssignTo(Dest);
    if (auto *point = dynamic_cast<TCareEventOccurrencePoint_WithCategorizationIndex *>(&Dest))
        point->CategorizationIndexWithinSeries = CategorizationIndexWithinSeries;
}

void TCareEventOccurrencePoint_WithCategorizationIndex::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TCareEventOccurrencePoint::DoSaveToStream(VeltWriter);
    // Written behind the selections, but the reader goes by id and would accept it before them as
    // well.
    VeltWriter.WriteInteger(2057, CategorizationIndexWithinSeries);
}

void TCareEventOccurrencePoint_WithCategorizationIndex::ReadPointEntry(int32_t id, TVeltReader &VeltReader,
                                                                       int64_t GroupEnd)
{
    if (id != 2057) {
        TCareEventOccurrencePoint::ReadPointEntry(id, VeltReader, GroupEnd);
        return;
    }
    RequireCareBytes(VeltReader, GroupEnd, 4);
    CategorizationIndexWithinSeries = VeltReader.ReadInteger();
    // Asks for no further bytes, so it only tests that reading the integer did not go past
    // GroupEnd.
    RequireCareBytes(VeltReader, GroupEnd, 0);
}
