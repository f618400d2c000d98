/*
 * Reads and writes the bedside analyzer's XML by walking handles from the root through admissions
 * and recordings to measurements. The handles cache no field values: a getter looks up the child
 * or attribute in the document at each call, and a setter changes the document at once. The
 * read-only flag is passed from parent handle to child handle, and the setters check it before
 * touching the document. TXMLMeasurementFields is the fast path: it collects a measurement's texts
 * in one pass and converts them with the same helper functions as the single getters, so both ways
 * agree on values and errors.
 */
#include "sources/readers/plexa/plexa_flex_export_schema.h"

#include "core/format/float_format.h"
#include "core/text/xml_convert.h"
#include "platform/base/exception.h"
#include "platform/xml/xml_error.h"

#include <algorithm>
#include <charconv>

namespace {

const QString kAdmission = QStringLiteral("Admission");
const QString kRecording = QStringLiteral("Recording");
// ForEachMeasurement in the header spells this tag out itself, so the two must stay the same or it
// would visit other elements than Get_Measurement.
const QString kMeasurement = QStringLiteral("Measurement");
const QString kPatient = QStringLiteral("Patient");

// Callers pass the text before trimming, so the message shows it as it stands in the document.
// Being noreturn also lets HiddenOf end with this call instead of a return value.
[[noreturn]] void RaiseCouldNotConvert(const QString &Text)
{
    throw EConvertError(QStringLiteral("Could not convert ") + Text);
}

// Shared by the single getters and TXMLMeasurementFields, which gives both the same message for
// the same missing element.
[[noreturn]] void RaiseMissing(const QString &NodeName)
{
    throw EXmlError(QStringLiteral("Required element %1 is missing.").arg(NodeName));
}

// Accepts ASCII digits only, whatever the locale; the c - '0' arithmetic in AttemptNoOf relies on
// that.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strcmp, written out so that it is inlined: it runs for every child of every measurement.
bool SameName(const char *A, const char *B)
{
    // Stops at the first difference or at the end of A. If B ends first, its zero differs from the
    // character in A, so neither text is read past its end. "Hidden" against "HiddenX" stops at
    // zero against 'X' and is unequal.
    while (*A && *A == *B) {
        ++A;
        ++B;
    }
    return *A == *B;
}

// Digits with an optional "-" before and an optional "." between: what an export writes, read
// without making a text first. Anything else takes the general way, with its errors.
bool IsPlainDecimal(QByteArrayView Text)
{
    // For "-12.5" the integer digits run from index 1 to 3, the fraction from 4 to 5, and the text
    // is accepted. "-", ".5" and "5." are refused, because each side of the point needs at least
    // one digit.
    qsizetype i = Text.startsWith('-') ? 1 : 0;
    const qsizetype integerStart = i;
    while (i < Text.size() && IsDigit(Text[i]))
        ++i;
    // The index counts the sign too: 17 integer digits pass without a minus, 16 with one. Longer
    // numbers are not errors, they only take the general way.
    if (i == integerStart || i > 17)
        return false;
    if (i == Text.size())
        return true;
    if (Text[i] != '.')
        return false;
    const qsizetype fractionStart = ++i;
    while (i < Text.size() && IsDigit(Text[i]))
        ++i;
    return i > fractionStart && i == Text.size() && i <= 40;
}

// An element with empty or blank text is a measurement without a value and gives nothing. A
// missing element never gets here, as both callers raise for it first.
std::optional<double> ConcentrationOf(const QByteArray &Utf8)
{
    double value = 0;
    if (IsPlainDecimal(Utf8)) {
        // The result code needs no check for syntax, since IsPlainDecimal has already matched the
        // whole text. from_chars ignores the locale and takes an explicit end, so no terminating
        // zero is needed.
        std::from_chars(Utf8.constData(), Utf8.constData() + Utf8.size(), value);
        return value;
    }
    // Texts such as " 1.5" or "1E-3" arrive here. They are trimmed for the conversion, but an
    // error reports them untrimmed.
    const QString text = QString::fromUtf8(Utf8);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (!TryStrToFloat(text.trimmed(), value, TXmlConvert::XmlFormatSettings()))
        RaiseCouldNotConvert(text);
    return value;
}

// Only a missing element gives 0; one that is present but empty reaches toInt, fails and raises.
int AttemptNoOf(const std::optional<QByteArray> &Utf8)
{
    if (!Utf8)
        return 0;
    // Nine digits are at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow. Signs, spaces and longer texts go through toInt, which reports a value out of
    // range as a failure.
    if (!Utf8->isEmpty() && Utf8->size() <= 9 && std::all_of(Utf8->begin(), Utf8->end(), IsDigit)) {
        int value = 0;
        for (const char c : *Utf8)
            value = value * 10 + (c - '0');
        return value;
    }
    const QString text = QString::fromUtf8(*Utf8);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        RaiseCouldNotConvert(text);
    return value;
}

// The comparison is case-sensitive after trimming: " true " is accepted, while "True" and an empty
// element raise.
bool HiddenOf(const std::optional<QByteArray> &Utf8)
{
    if (!Utf8)
        return false;
    const QString text = QString::fromUtf8(*Utf8);
    const QString value = text.trimmed();
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    RaiseCouldNotConvert(text);
}

QString StatusOf(const std::optional<QByteArray> &Utf8)
{
    // The usual status is handed out as copies of one shared string, so "OK" costs no allocation
    // per measurement.
    static const QString ok = QStringLiteral("OK");
    // Only a missing element defaults to "OK"; an empty one stays an empty status.
    return !Utf8 || *Utf8 == "OK" ? ok : QString::fromUtf8(*Utf8);
}

QString VialIDOf(const std::optional<QByteArray> &Utf8) { return Utf8 ? QString::fromUtf8(*Utf8) : QString(); }

} // namespace

// TXMLPlexaNode --------------------------------------------------------------------------------

QString TXMLPlexaNode::RequiredText(const QString &NodeName) const
{
    const TXmlNode child = FNode.FindNode(NodeName);
    if (child.IsNull())
        RaiseMissing(NodeName);
    return child.Text();
}

std::optional<QString> TXMLPlexaNode::OptionalText(const QString &NodeName) const
{
    const TXmlNode child = FNode.FindNode(NodeName);
    if (child.IsNull())
        return std::nullopt;
    return child.Text();
}

std::optional<QByteArray> TXMLPlexaNode::OptionalUtf8Text(const QString &NodeName) const
{
    const TXmlNode child = FNode.FindNode(NodeName);
    if (child.IsNull())
        return std::nullopt;
    return child.Utf8Text();
}

// Const because the handle itself stays the same; what changes is the document behind it. An
// existing child is reused, so setting a value twice leaves one element.
void TXMLPlexaNode::SetChildText(const QString &NodeName, const QString &Value) const
{
    CheckWritable();
    TXmlNode child = FNode.FindNode(NodeName);
    if (child.IsNull())
        child = FNode.AddChild(NodeName);
    child.SetText(Value);
}

void TXMLPlexaNode::SetAttributeText(const QString &AttrName, const QString &Value) const
{
    CheckWritable();
    FNode.SetAttribute(AttrName, Value);
}

void TXMLPlexaNode::CheckWritable() const
{
    if (FReadOnly)
        throw EXmlError(QStringLiteral("The bedside-analyzer document is read-only."));
}

// TXMLPlexaCollection ---------------------------------------------------------------------------

template <class TItem>
TXMLPlexaCollection<TItem>::TXMLPlexaCollection(const TXmlNode &Node, bool ReadOnly, const QString &ItemTag)
    : TXMLPlexaNode(Node, ReadOnly), FItemTag(ItemTag)
{
    // Converted once before the loop, because the name comparison works on UTF-8 and runs for
    // every child.
    const QByteArray tag = ItemTag.toUtf8();
    // The list is a snapshot taken at construction. Items added through another handle to the same
    // element, even one from a second Get_Recording call, do not show up in this one.
    for (TXmlNode child = Node.FirstChildElement(); child; child = child.NextSiblingElement())
        if (child.HasName(tag.constData()))
            FItems.push_back(child);
}

template <class TItem>
TItem TXMLPlexaCollection<TItem>::Get_Item(int Index) const
{
    if (Index < 0 || Index >= Get_Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TItem(FItems[static_cast<size_t>(Index)], GetReadOnly());
}

template <class TItem>
TItem TXMLPlexaCollection<TItem>::Add()
{
    CheckWritable();
    // The document and the list grow together, which keeps Get_Item's indices in document order.
    FItems.push_back(GetNode().AddChild(FItemTag));
    return TItem(FItems.back(), GetReadOnly());
}

template <class TItem>
TItem TXMLPlexaCollection<TItem>::Insert(int Index)
{
    CheckWritable();
    // Index may equal the count here, unlike in Get_Item, since inserting behind the last item is
    // allowed.
    if (Index < 0 || Index > Get_Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // With three items, Insert(1) puts the new element before the present item 1, which becomes
    // item 2. Insert(3) has no item to stand before and passes a null node.
    const TXmlNode before = Index < Get_Count() ? FItems[static_cast<size_t>(Index)] : TXmlNode();
    const auto place = FItems.begin() + Index;
    const TXmlNode added = *FItems.insert(place, GetNode().InsertChildBefore(FItemTag, before));
    return TItem(added, GetReadOnly());
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations named here. A new item type needs its own line.
template class TXMLPlexaCollection<TXMLMeasurement>;
template class TXMLPlexaCollection<TXMLRecording>;
template class TXMLPlexaCollection<TXMLAdmission>;

// TXMLMeasurement -------------------------------------------------------------------------------

QString TXMLMeasurement::Get_TimeStamp() const { return RequiredText(QStringLiteral("TimeStamp")); }

// Missing and empty differ: a missing element raises, an empty one gives nothing.
std::optional<double> TXMLMeasurement::Get_Concentration() const
{
    const std::optional<QByteArray> text = OptionalUtf8Text(QStringLiteral("Concentration"));
    if (!text)
        RaiseMissing(QStringLiteral("Concentration"));
    return ConcentrationOf(*text);
}

int TXMLMeasurement::Get_AttemptNo() const { return AttemptNoOf(OptionalUtf8Text(QStringLiteral("AttemptNo"))); }

bool TXMLMeasurement::Get_Hidden() const { return HiddenOf(OptionalUtf8Text(QStringLiteral("Hidden"))); }

QString TXMLMeasurement::Get_VialID() const { return VialIDOf(OptionalUtf8Text(QStringLiteral("VialID"))); }

QString TXMLMeasurement::Get_Status() const { return StatusOf(OptionalUtf8Text(QStringLiteral("Status"))); }

void TXMLMeasurement::Set_TimeStamp(const QString &Value) const { SetChildText(QStringLiteral("TimeStamp"), Value); }

void TXMLMeasurement::Set_Concentration(double Value) const
{
    SetChildText(QStringLiteral("Concentration"), TXmlConvert::FloatToXmlString(Value));
}

void TXMLMeasurement::Set_AttemptNo(int Value) const
{
    SetChildText(QStringLiteral("AttemptNo"), QString::number(Value));
}

void TXMLMeasurement::Set_Hidden(bool Value) const
{
    SetChildText(QStringLiteral("Hidden"), TXmlConvert::BooleanToXmlString(Value));
}

void TXMLMeasurement::Set_VialID(const QString &Value) const { SetChildText(QStringLiteral("VialID"), Value); }

void TXMLMeasurement::Set_Status(const QString &Value) const { SetChildText(QStringLiteral("Status"), Value); }

// TXMLMeasurementFields -------------------------------------------------------------------------

TXMLMeasurementFields::TXMLMeasurementFields(const TXMLMeasurement &Measurement)
{
    // As for the getters, the first child of a name counts.
    Measurement.GetNode().ForEachChildText([this](const char *Name, const QByteArray &Text) {
        // Names that belong to no field give nothing and are skipped, so additional children do no
        // harm.
        const std::optional<TField> field = FieldNamed(Name);
        // Tests whether a text was stored, not whether it has content: an empty first element
        // still wins over a filled one later.
        if (field && !FTexts[*field])
            FTexts[*field] = Text;
    });
}

std::optional<TXMLMeasurementFields::TField> TXMLMeasurementFields::FieldNamed(const char *Utf8Name)
{
    // The names of the fields begin with different letters: one comparison a child.
    const auto named = [Utf8Name](const char *Name, TField Field) -> std::optional<TField> {
        return SameName(Utf8Name, Name) ? std::optional<TField>(Field) : std::nullopt;
    };
    // Only the candidate with the same first letter is compared in full. A new field whose name
    // shares a letter with another would have to be compared in that same case.
    switch (*Utf8Name) {
    case 'T':
        return named("TimeStamp", fTimeStamp);
    case 'C':
        return named("Concentration", fConcentration);
    case 'A':
        return named("AttemptNo", fAttemptNo);
    case 'H':
        return named("Hidden", fHidden);
    case 'V':
        return named("VialID", fVialID);
    case 'S':
        return named("Status", fStatus);
    default:
        return std::nullopt;
    }
}

// Missing fields are noticed here and not in the constructor, so a measurement without a time
// stamp raises only when that is asked for. The message knows two names, so pass only fTimeStamp
// or fConcentration.
const QByteArray &TXMLMeasurementFields::Required(TField Field) const
{
    if (!FTexts[Field])
        RaiseMissing(Field == fTimeStamp ? QStringLiteral("TimeStamp") : QStringLiteral("Concentration"));
    return *FTexts[Field];
}

QByteArray TXMLMeasurementFields::Get_TimeStampUtf8() const { return Required(fTimeStamp); }

std::optional<double> TXMLMeasurementFields::Get_Concentration() const
{
    return ConcentrationOf(Required(fConcentration));
}

int TXMLMeasurementFields::Get_AttemptNo() const { return AttemptNoOf(FTexts[fAttemptNo]); }

bool TXMLMeasurementFields::Get_Hidden() const { return HiddenOf(FTexts[fHidden]); }

QString TXMLMeasurementFields::Get_VialID() const { return VialIDOf(FTexts[fVialID]); }

QString TXMLMeasurementFields::Get_VialID(TSharedTexts &Shared) const
{
    // A missing vial ID leaves the shared texts untouched.
    return FTexts[fVialID] ? Shared.FromUtf8(*FTexts[fVialID]) : QString();
}

QString TXMLMeasurementFields::Get_Status() const { return StatusOf(FTexts[fStatus]); }

// TXMLRecording ---------------------------------------------------------------------------------

QString TXMLRecording::Get_Unit() const { return GetNode().GetAttribute(QStringLiteral("Unit")); }

QString TXMLRecording::Get_CatheterLocation() const { return RequiredText(QStringLiteral("CatheterLocation")); }

QString TXMLRecording::Get_AnalyteCode() const { return RequiredText(QStringLiteral("AnalyteCode")); }

QString TXMLRecording::Get_Start() const { return RequiredText(QStringLiteral("Start")); }

// Each call scans the recording's children and builds a new list, so keep the result rather than
// calling this inside a loop.
TXMLMeasurementList TXMLRecording::Get_Measurement() const
{
    return TXMLMeasurementList(GetNode(), GetReadOnly(), kMeasurement);
}

void TXMLRecording::Set_Unit(const QString &Value) const { SetAttributeText(QStringLiteral("Unit"), Value); }

void TXMLRecording::Set_CatheterLocation(const QString &Value) const
{
    SetChildText(QStringLiteral("CatheterLocation"), Value);
}

void TXMLRecording::Set_AnalyteCode(const QString &Value) const { SetChildText(QStringLiteral("AnalyteCode"), Value); }

void TXMLRecording::Set_Start(const QString &Value) const { SetChildText(QStringLiteral("Start"), Value); }

// TXMLPatient -----------------------------------------------------------------------------------

QString TXMLPatient::Get_PatientID() const { return RequiredText(QStringLiteral("PatientID")); }

QString TXMLPatient::Get_FirstName() const { return RequiredText(QStringLiteral("FirstName")); }

QString TXMLPatient::Get_LastName() const { return RequiredText(QStringLiteral("LastName")); }

void TXMLPatient::Set_PatientID(const QString &Value) const { SetChildText(QStringLiteral("PatientID"), Value); }

void TXMLPatient::Set_FirstName(const QString &Value) const { SetChildText(QStringLiteral("FirstName"), Value); }

void TXMLPatient::Set_LastName(const QString &Value) const { SetChildText(QStringLiteral("LastName"), Value); }

// TXMLAdmission ---------------------------------------------------------------------------------

QString TXMLAdmission::Get_final() const { return GetNode().GetAttribute(QStringLiteral("final")); }

QString TXMLAdmission::Get_dataHasBeenReduced() const
{
    return GetNode().GetAttribute(QStringLiteral("dataHasBeenReduced"));
}

QString TXMLAdmission::Get_UniqueID() const { return RequiredText(QStringLiteral("UniqueID")); }

QString TXMLAdmission::Get_Machine() const { return RequiredText(QStringLiteral("Machine")); }

QString TXMLAdmission::Get_AdmissionDate() const { return RequiredText(QStringLiteral("AdmissionDate")); }

// Goes through OptionalText, unlike the admission date, so an admission without an end date can
// still be read.
QString TXMLAdmission::Get_AdmissionEndDate() const
{
    return OptionalText(QStringLiteral("AdmissionEndDate")).value_or(QString());
}

QString TXMLAdmission::Get_AdmissionNote() const { return RequiredText(QStringLiteral("AdmissionNote")); }

std::optional<TXMLPatient> TXMLAdmission::Get_Patient() const
{
    const TXmlNode patient = GetNode().FindNode(kPatient);
    if (patient.IsNull())
        return std::nullopt;
    return TXMLPatient(patient, GetReadOnly());
}

TXMLRecordingList TXMLAdmission::Get_Recording() const
{
    return TXMLRecordingList(GetNode(), GetReadOnly(), kRecording);
}

void TXMLAdmission::Set_final(const QString &Value) const { SetAttributeText(QStringLiteral("final"), Value); }

void TXMLAdmission::Set_dataHasBeenReduced(const QString &Value) const
{
    SetAttributeText(QStringLiteral("dataHasBeenReduced"), Value);
}

void TXMLAdmission::Set_UniqueID(const QString &Value) const { SetChildText(QStringLiteral("UniqueID"), Value); }

void TXMLAdmission::Set_Machine(const QString &Value) const { SetChildText(QStringLiteral("Machine"), Value); }

void TXMLAdmission::Set_AdmissionDate(const QString &Value) const
{
    SetChildText(QStringLiteral("AdmissionDate"), Value);
}

void TXMLAdmission::Set_AdmissionEndDate(const QString &Value) const
{
    SetChildText(QStringLiteral("AdmissionEndDate"), Value);
}

void TXMLAdmission::Set_AdmissionNote(const QString &Value) const
{
    SetChildText(QStringLiteral("AdmissionNote"), Value);
}

TXMLPatient TXMLAdmission::AddPatient() const
{
    // Needed although nothing may be created: with a patient already present, a read-only document
    // would otherwise return a handle without raising.
    CheckWritable();
    TXmlNode patient = GetNode().FindNode(kPatient);
    if (patient.IsNull())
        patient = GetNode().AddChild(kPatient);
    return TXMLPatient(patient, GetReadOnly());
}

// TXMLPlexa -------------------------------------------------------------------------------------

TXMLPlexa::TXMLPlexa(std::unique_ptr<TXmlDocument> Document, bool ReadOnly)
    : TXMLPlexaCollection<TXMLAdmission>(Document->DocumentElement(), ReadOnly, kAdmission),
      FDocument(std::move(Document))
{
}

QString TXMLPlexa::Get_Version() const { return GetNode().GetAttribute(QStringLiteral("version")); }

void TXMLPlexa::Set_Version(const QString &Value) const { SetAttributeText(QStringLiteral("version"), Value); }

std::unique_ptr<TXMLPlexa> LoadPlexa(const QString &FileName)
{
    auto document = std::make_unique<TXmlDocument>();
    // Read-only: the compact form halves what a long recording's measurements take.
    document->LoadFromFile(FileName, TXmlDocument::lmCompact);
    // Must come before the root handle is built, whose constructor walks the children of this
    // element.
    if (document->DocumentElement().IsNull())
        throw EXmlNoDocumentElement(QStringLiteral("%1 holds no XML element.").arg(FileName));
    auto plexa = std::make_unique<TXMLPlexa>(std::move(document), true);
    // The version is compared as text, so "1.00" is refused as well. A wrong root name raises the
    // same message.
    if (plexa->GetNode().NodeName() != QLatin1String("Plexa") || plexa->Get_Version() != QLatin1String("1.0"))
        throw Exception(QStringLiteral("PLEXA data version mismatch"));
    return plexa;
}

std::unique_ptr<TXMLPlexa> NewPlexa()
{
    auto document = std::make_unique<TXmlDocument>();
    // The root element has to exist before TXMLPlexa is constructed, because the constructor takes
    // its node from the document at that moment.
    document->CreateDocumentElement(QStringLiteral("Plexa"));
    auto plexa = std::make_unique<TXMLPlexa>(std::move(document), false);
    // LoadPlexa accepts exactly this root name and version, so change them in both functions
    // together.
    plexa->Set_Version(QStringLiteral("1.0"));
    return plexa;
}
