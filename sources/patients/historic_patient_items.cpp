/*
 * Stores, restores, copies and describes the two kinds of history entry of a patient key. Each
 * class handles its own item numbers and leaves the rest to THistoricItem, whose part comes first
 * when saving and assigning. The numbers in ReadItemFromStream and SaveItems have to match, or a
 * saved value would not return to its field.
 */
#include "sources/patients/historic_patient_items.h"

#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"

namespace {

const QString kHintLineBreak = QStringLiteral("\r\n");
const QString kHintTab = QStringLiteral("\t");

// In Delphi's format codes ddddd is the short date and tt the long time, both taken from the
// settings.
QString StampText(TDateTime Timestamp, const FormatSettings &settings)
{
    return FormatDateTime(QStringLiteral("ddddd tt"), Timestamp, settings);
}

} // namespace

std::unique_ptr<TObject> THistoricStaticPatient::CreateEmptyObject() const
{
    return std::make_unique<THistoricStaticPatient>();
}

void THistoricStaticPatient::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    // The number alone picks the field, so these items may arrive in another order; a field whose
    // item is absent keeps its value.
    switch (id) {
    case 2023:
        FPatientID = VeltReader.ReadString();
        break;
    case 2031:
        FFirstName = VeltReader.ReadString();
        break;
    case 2032:
        FLastName = VeltReader.ReadString();
        break;
    default:
        THistoricItem::ReadItemFromStream(id, VeltReader);
    }
}

void THistoricStaticPatient::SaveItems(TVeltWriter &VeltWriter)
{
    THistoricItem::SaveItems(VeltWriter);
    VeltWriter.WriteString(2023, FPatientID);
    VeltWriter.WriteString(2032, FLastName);
    VeltWriter.WriteString(2031, FFirstName);
}

QString THistoricStaticPatient::Information(const FormatSettings &settings) const
{
    // The placeholders go by index, so the line break (%0) and the tab (%1) are passed once and
    // used repeatedly: the ID 1234 gives a line of two tabs and " ID: 1234". The last line break
    // is added outside the format.
    return Format(QStringLiteral("%1:s Changed at %2:s from%0:s%1:s%1:s ID: %3:s%0:s%1:s%1:s First Name: "
                                 "%4:s%0:s%1:s%1:s Last Name: %5:s"),
                  {kHintLineBreak, kHintTab, StampText(GetTimestamp(), settings), FPatientID, FFirstName, FLastName},
                  settings) +
           kHintLineBreak;
}

void THistoricStaticPatient::AssignTo(TPersistent &Dest) const
{
    THistoricItem::AssignTo(Dest);
    // A target of another class gets only what the base class copies.
    if (auto *target = dynamic_cast<THistoricStaticPatient *>(&Dest)) {
        target->FPatientID = FPatientID;
        target->FFirstName = FFirstName;
        target->FLastName = FLastName;
    }
}

std::unique_ptr<TObject> THistoricPatientCode::CreateEmptyObject() const
{
    return std::make_unique<THistoricPatientCode>();
}

void THistoricPatientCode::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 2029)
        FPatientCode = VeltReader.ReadString();
    else
        THistoricItem::ReadItemFromStream(id, VeltReader);
}

void THistoricPatientCode::SaveItems(TVeltWriter &VeltWriter)
{
    THistoricItem::SaveItems(VeltWriter);
    VeltWriter.WriteString(2029, FPatientCode);
}

QString THistoricPatientCode::Information(const FormatSettings &settings) const
{
    // One line break ends the format and another is appended, so this text closes with an empty
    // line, unlike that of THistoricStaticPatient.
    return Format(QStringLiteral("%1:s Copied at %2:s from%0:s%1:s%1:s Unique Code: %3:s%0:s"),
                  {kHintLineBreak, kHintTab, StampText(GetTimestamp(), settings), FPatientCode}, settings) +
           kHintLineBreak;
}

void THistoricPatientCode::AssignTo(TPersistent &Dest) const
{
    THistoricItem::AssignTo(Dest);
    if (auto *target = dynamic_cast<THistoricPatientCode *>(&Dest))
        target->FPatientCode = FPatientCode;
}
