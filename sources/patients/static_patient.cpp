/*
 * Keeps a patient's current code, ID and names together with a history of earlier ones.
 * SetPatientCode files the old code by itself, but the ID and name setters simply overwrite, so
 * AddCurrentDataToHistory has to be called before them if the old identity is to be kept. Loading
 * and assignment write the fields directly and bypass the setters' rules; entries read from a
 * stream join through AttachObjectI. New entries go to the back, which gives the oldest-first
 * order that saving relies on, and Information walks it in reverse.
 */
#include "sources/patients/static_patient.h"

#include "core/format/date_time_format.h"
#include "core/format/sysutils_format.h"
#include "platform/base/exception.h"
#include "sources/patients/historic_patient_items.h"

#include <QUuid>
#include <algorithm>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");

// Blank as the platform's Trim sees it: nothing but spaces and control characters.
bool IsBlank(const QString &Value)
{
    // all_of is true for an empty string, so that counts as blank; a no-break space (U+00A0) lies
    // above ' ' and does not.
    return std::all_of(Value.begin(), Value.end(), [](QChar c) { return c.unicode() <= ' '; });
}

QString NameOrUnknown(const QString &Value) { return IsBlank(Value) ? QStringLiteral("Unknown") : Value; }

// The item itself creates the new object, since the caller knows only the base class.
std::unique_ptr<THistoricItem> CopyOf(const THistoricItem &Item)
{
    std::unique_ptr<TObject> created = Item.CreateEmptyObject();
    if (!dynamic_cast<THistoricItem *>(created.get()))
        throw Exception(QStringLiteral("Exception:Unknown object. Code kjads9834nsad8"));
    // Ownership is released only after the type check, so the throw above still frees the object.
    std::unique_ptr<THistoricItem> result(static_cast<THistoricItem *>(created.release()));
    result->Assign(Item);
    return result;
}

} // namespace

void TStaticPatient::SetDataLocation(const QString &Value)
{
    if (Value == FDataLocation)
        return;
    // "/data/p1/key.bin" becomes "/data/p1/". Without any "/", lastIndexOf gives -1 and left(0)
    // makes the location empty.
    if (Value.isEmpty() || Value.endsWith(QLatin1Char('/')))
        FDataLocation = Value;
    else
        FDataLocation = Value.left(Value.lastIndexOf(QLatin1Char('/')) + 1);
}

void TStaticPatient::SetFirstName(const QString &Value) { FFirstName = NameOrUnknown(Value); }

void TStaticPatient::SetLastName(const QString &Value) { FLastName = NameOrUnknown(Value); }

void TStaticPatient::SetPatientCode(const QString &Value)
{
    // Setting the same code again must not add a history entry.
    if (Value == FPatientCode)
        return;
    if (!FPatientCode.isEmpty()) {
        auto previous = std::make_unique<THistoricPatientCode>();
        previous->SetPatientCode(FPatientCode);
        FHistory.push_back(std::move(previous));
    }
    FPatientCode = Value;
}

QString TStaticPatient::GetSuitableName() const
{
    // One arg call with three strings fills all markers in a single pass, so a "%2" inside an ID
    // or name stays as typed.
    return QStringLiteral("%1 %2, %3").arg(FPatientID, FLastName, FFirstName);
}

void TStaticPatient::AddCurrentDataToHistory()
{
    auto previous = std::make_unique<THistoricStaticPatient>();
    previous->SetPatientID(FPatientID);
    previous->SetFirstName(FFirstName);
    previous->SetLastName(FLastName);
    FHistory.push_back(std::move(previous));
}

bool TStaticPatient::Equals(const TStaticPatient *Compared) const
{
    // ID and names play no part, so a key still matches after the patient is renamed.
    return Compared && Compared->FPatientCode == FPatientCode;
}

void TStaticPatient::GeneratePatientCode(bool overwrite)
{
    if (!overwrite && !FPatientCode.isEmpty())
        return;
    // SetPatientCode files any code being replaced but leaves the timestamp alone, so it is set
    // here.
    SetPatientCode(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
    FGUIDTimestamp = Now();
}

QString TStaticPatient::Information(const FormatSettings &settings) const
{
    // Arguments are numbered so that the line break (0) and the tab (1) can be used repeatedly.
    QString text =
        kLineBreak +
        Format(QStringLiteral("Patient%0:s%1:s Unique code: %2:s%0:s%1:s Created at %3:s%0:s%1:s "
                              "Current ID: %4:s%0:s%1:s First Name: %5:s%0:s%1:s Last Name: %6:s"),
               {kLineBreak, kTab, FPatientCode, FormatDateTime(QStringLiteral("ddddd tt"), FGUIDTimestamp, settings),
                FPatientID, FFirstName, FLastName},
               settings) +
        kLineBreak;
    if (FHistory.empty())
        return text;
    text += kLineBreak + Format(QStringLiteral("%s History:"), {kTab}, settings) + kLineBreak;
    for (auto item = FHistory.rbegin(); item != FHistory.rend(); ++item)
        text += (*item)->Information(settings) + kLineBreak;
    return text;
}

void TStaticPatient::SaveToStreamI(TVeltWriter &VeltWriter)
{
    // Data location, patient location and registration number are not written, so a loaded key
    // needs them set again.
    VeltWriter.FoldBegin(kRecordType);
    VeltWriter.WriteString(2029, FPatientCode);
    VeltWriter.WriteString(2023, FPatientID);
    VeltWriter.WriteString(2031, FFirstName);
    VeltWriter.WriteString(2032, FLastName);
    VeltWriter.WriteDouble(2033, FGUIDTimestamp);
    for (const auto &item : FHistory)
        item->SaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TStaticPatient::ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 2023:
        FPatientID = VeltReader.ReadString();
        break;
    case 2029:
        FPatientCode = VeltReader.ReadString();
        break;
    case 2031:
        FFirstName = VeltReader.ReadString();
        break;
    case 2032:
        FLastName = VeltReader.ReadString();
        break;
    case 2033:
        FGUIDTimestamp = VeltReader.ReadDouble();
        break;
    default:
        // An item with an unknown id is passed over instead of ending the load.
        VeltReader.SkipItem();
    }
}

void TStaticPatient::AttachObjectI(std::unique_ptr<TObject> aObject)
{
    // A null object fails this cast too and raises.
    if (!dynamic_cast<THistoricItem *>(aObject.get()))
        throw Exception(QStringLiteral("Exception:Unknown object. Code kjads9834nsad8"));
    FHistory.push_back(std::unique_ptr<THistoricItem>(static_cast<THistoricItem *>(aObject.release())));
}

std::unique_ptr<TObject> TStaticPatient::CreateEmptyObjectI() const { return std::make_unique<TStaticPatient>(); }

void TStaticPatient::AssignTo(TPersistent &Dest) const
{
    if (auto *key = dynamic_cast<TStaticPatient *>(&Dest)) {
        if (key == this)
            return;
        // SetPatientCode is avoided here because it would file the destination's old code as an
        // extra entry.
        key->FDataLocation = FDataLocation;
        key->FFirstName = FFirstName;
        key->FGUIDTimestamp = FGUIDTimestamp;
        key->FLastName = FLastName;
        key->FPatientCode = FPatientCode;
        key->FPatientID = FPatientID;
        // Copies are gathered in a local vector first, so if CopyOf throws, the destination keeps
        // its old history.
        std::vector<std::unique_ptr<THistoricItem>> history;
        history.reserve(FHistory.size());
        for (const auto &item : FHistory)
            history.push_back(CopyOf(*item));
        key->FHistory = std::move(history);
    } else if (auto *identity = dynamic_cast<THistoricStaticPatient *>(&Dest)) {
        identity->SetPatientID(FPatientID);
        identity->SetLastName(FLastName);
        identity->SetFirstName(FFirstName);
    } else {
        TPersistent::AssignTo(Dest);
    }
}
