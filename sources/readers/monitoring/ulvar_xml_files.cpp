// The Online XML files and storage headers of the monitoring-system reader.
#include "core/environment/regular_files.h"
#include "core/format/float_format.h"
#include "core/format/plain_time_stamp.h"
#include "core/format/qyv_str_to_date_time.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_error.h"
#include "sources/readers/monitoring/ulvar_reader.h"

#include <QUrl>
#include <cstring>

namespace {

const QString kXmlTimeMask = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The system's schema namespaces are told by their path; any http or https host serves them.
bool IsSchemaNamespace(const QString &Uri, const QString &Path)
{
    // The path must match exactly, letter case included, so "/XMLSchema/2009/online.xsd" is
    // refused for Online.xsd, as is a right path followed by a query.
    const QUrl url(Uri, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && url.path() == Path && !url.hasQuery() && !url.hasFragment();
}

bool HasSchemaRoot(const TXmlNode &Root, const QString &Path)
{
    return Root.GetAttribute(QStringLiteral("version")) == QLatin1String("1.0") &&
           IsSchemaNamespace(Root.GetAttribute(QStringLiteral("xmlns")), Path);
}

// The document element of the file; none when the file is no XML.
TXmlNode LoadRoot(TXmlDocument &Document, const QString &FileName)
{
    // A pipe under the header's name would hold the reader in the system's open.
    if (IsSpecialFile(FileName))
        return {};
    // A load failure of type Exception becomes an empty node, so callers need a single test of the
    // root and no handler of their own. They also own Document, which thus outlives the node they
    // get.
    try {
        Document.LoadFromFile(FileName);
    } catch (const Exception &) {
        return {};
    }
    return Document.DocumentElement();
}

FormatSettings PointSettings()
{
    FormatSettings settings;
    settings.DecimalSeparator = QLatin1Char('.');
    return settings;
}

// Times that do not fit the mask give false.
bool ConvertXmlTime(const TQyvStrToDateTime &Converter, const QString &Text, TDateTime &Time)
{
    return PlainTimeStamp::TryRead(QStringView(Text), Time) || Converter.TryConvertStringToDateTime(Text, Time);
}

// Keeps the text as UTF-8 bytes for the plain reader and builds a QString only for the fallback,
// which matters in ReadOnlinePoints, where this runs for sample after sample.
bool ConvertXmlTime(const TQyvStrToDateTime &Converter, const QByteArray &Utf8Text, TDateTime &Time)
{
    return PlainTimeStamp::TryRead(QByteArrayView(Utf8Text), Time) ||
           Converter.TryConvertStringToDateTime(QString::fromUtf8(Utf8Text), Time);
}

// The first child named Name and the following siblings of that name.
template <typename F>
void ForEachNamed(const TXmlNode &Parent, const QString &Name, F &&Visit)
{
    const QByteArray utf8Name = Name.toUtf8();
    // The siblings can have other names, so each is checked again: among Sample, Note, Sample the
    // visitor gets two nodes. It returns true to go on and false to stop; with no match the loop
    // body never runs.
    for (TXmlNode node = Parent.FindNode(Name); node; node = node.NextSiblingElement())
        if (node.HasName(utf8Name.constData()) && !Visit(node))
            return;
}

} // namespace

std::optional<TUlvarOnlineHeader> TUlvarReader::ReadOnlineHeader(const QString &FileName) const
{
    TXmlDocument document;
    const TXmlNode root = LoadRoot(document, FileName);
    if (!root || !HasSchemaRoot(root, QStringLiteral("/XMLSchema/2009/Online.xsd")))
        return std::nullopt;
    const TXmlNode patient = root.FindNode(QStringLiteral("Patient"));
    if (!patient)
        return std::nullopt;
    const TXmlNode id = patient.FindNode(QStringLiteral("PatientId"));
    const TXmlNode lastName = patient.FindNode(QStringLiteral("LastName"));
    const TXmlNode firstName = patient.FindNode(QStringLiteral("FirstName"));
    const TXmlNode note = patient.FindNode(QStringLiteral("Note"));
    // All four elements must be present, but their text is not checked here.
    if (!id || !lastName || !firstName || !note)
        return std::nullopt;
    TUlvarOnlineHeader header;
    // The values are matched by position with PatientId, LastName, FirstName, Note; as all are
    // strings, a swapped pair would still compile.
    header.MetaData = {id.Text(), lastName.Text(), firstName.Text(), note.Text()};
    ForEachNamed(root, QStringLiteral("SensorSequence"), [&](const TXmlNode &sequence) {
        // The walk stops at the first sequence with a Sample, so a found true is not overwritten:
        // an empty sequence followed by a filled one gives false, then true. Without any sequence
        // it stays false.
        header.HasData = !sequence.FindNode(QStringLiteral("Sample")).IsNull();
        return !header.HasData;
    });
    return header;
}

// Goes through every Sample of every SensorSequence and collects the time and the ParamName value
// in file order, without sorting. Nullopt means that there is no root element; a file with no
// matching samples gives an empty vector.
std::optional<std::vector<TUlvarOnlinePoint>> TUlvarReader::ReadOnlinePoints(const QString &FileName,
                                                                             const QString &ParamName) const
{
    TXmlDocument document;
    const TXmlNode root = LoadRoot(document, FileName);
    if (!root)
        return std::nullopt;
    TQyvStrToDateTime converter{FormatSettings()};
    converter.SetFormatString(kXmlTimeMask);
    const FormatSettings numbers = PointSettings();
    const QByteArray valueName = ParamName.toUtf8();
    std::vector<TUlvarOnlinePoint> points;
    ForEachNamed(root, QStringLiteral("SensorSequence"), [&](const TXmlNode &sequence) {
        ForEachNamed(sequence, QStringLiteral("Sample"), [&](const TXmlNode &sample) {
            // The first Time and the first value of the sample, in one pass over its children.
            QByteArray time;
            QByteArray value;
            // Flags, not empty texts, mark what was found: an empty first Time still counts, and a
            // later one does not replace it.
            bool hasTime = false;
            bool hasValue = false;
            sample.ForEachChildText([&](const char *Name, const QByteArray &Text) {
                if (!hasTime && std::strcmp(Name, "Time") == 0) {
                    time = Text;
                    hasTime = true;
                }
                // A separate test rather than an else, so a ParamName of "Time" can take both
                // roles from the same element.
                if (!hasValue && valueName == Name) {
                    value = Text;
                    hasValue = true;
                }
            });
            TDateTime t = 0;
            // A sample lacking either part, or with a time that neither converter reads, adds no
            // point.
            if (hasTime && hasValue && ConvertXmlTime(converter, time, t))
                points.push_back({t, StrToFloat(QString::fromUtf8(value), numbers)});
            return true;
        });
        return true;
    });
    return points;
}

// Here the patient's elements lie directly below the root, and the note is called PatientNotes. A
// wrong root, a wrong schema or a missing patient element gives nullptr; a file without
// calibrations still gives a header, with an empty list.
std::unique_ptr<TXMLSchema2009HeaderMetaData> TUlvarReader::ReadStorageHeader(const QString &FileName) const
{
    TXmlDocument document;
    const TXmlNode root = LoadRoot(document, FileName);
    if (!root || root.NodeName() != QLatin1String("OnlineMonitor") ||
        !HasSchemaRoot(root, QStringLiteral("/XMLSchema/2009/Header.xsd")))
        return nullptr;
    const TXmlNode firstName = root.FindNode(QStringLiteral("FirstName"));
    const TXmlNode lastName = root.FindNode(QStringLiteral("LastName"));
    const TXmlNode id = root.FindNode(QStringLiteral("PatientId"));
    const TXmlNode notes = root.FindNode(QStringLiteral("PatientNotes"));
    if (!firstName || !lastName || !id || !notes)
        return nullptr;
    auto header = std::make_unique<TXMLSchema2009HeaderMetaData>();
    header->PatientId = id.Text();
    header->LastName = lastName.Text();
    header->FirstName = firstName.Text();
    header->Note = notes.Text();
    TQyvStrToDateTime converter{FormatSettings()};
    converter.SetFormatString(kXmlTimeMask);
    const FormatSettings numbers = PointSettings();
    ForEachNamed(root, QStringLiteral("Calibration"), [&](const TXmlNode &node) {
        // A fresh point for each element keeps the values of one calibration from carrying over to
        // the next where a child is missing.
        TUlvarCalibrationPoint point;
        if (const TXmlNode t = node.FindNode(QStringLiteral("ReferenceTime")))
            ConvertXmlTime(converter, t.Text(), point.ReferenceTime);
        if (const TXmlNode t = node.FindNode(QStringLiteral("AppliedTime")))
            ConvertXmlTime(converter, t.Text(), point.AppliedTime);
        if (const TXmlNode v = node.FindNode(QStringLiteral("Value")))
            TryStrToFloat(v.Text(), point.Value, numbers);
        if (const TXmlNode f = node.FindNode(QStringLiteral("Factor")))
            TryStrToFloat(f.Text(), point.Factor, numbers);
        if (const TXmlNode p = node.FindNode(QStringLiteral("CalibrationType")))
            point.ParameterName = p.Text();
        header->Calibrations.push_back(point);
        return true;
    });
    return header;
}
