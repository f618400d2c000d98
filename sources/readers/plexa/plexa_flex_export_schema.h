#pragma once

#include "core/text/shared_texts.h"
#include "platform/xml/xml_document.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// The bedside analyzer's XML export as typed handles over the elements of one document. A
// handle is valid while the TXMLPlexa it came from lives. Getters never create elements: a
// missing required element raises "Required element <name> is missing.", a missing optional
// one gives its default. Setters create the element or attribute when it is not there yet and
// raise on a document loaded for reading.

// What every handle shares: its element and whether the document may be changed.
class TXMLPlexaNode
{
public:
    TXMLPlexaNode(const TXmlNode &Node, bool ReadOnly) : FNode(Node), FReadOnly(ReadOnly) {}
    const TXmlNode &GetNode() const { return FNode; }

protected:
    QString RequiredText(const QString &NodeName) const;
    // The element's text, or nothing when the element is missing.
    std::optional<QString> OptionalText(const QString &NodeName) const;
    // The element's text as UTF-8, or nothing when the element is missing.
    std::optional<QByteArray> OptionalUtf8Text(const QString &NodeName) const;
    void SetChildText(const QString &NodeName, const QString &Value) const;
    void SetAttributeText(const QString &AttrName, const QString &Value) const;
    void CheckWritable() const;
    bool GetReadOnly() const { return FReadOnly; }

private:
    TXmlNode FNode;
    bool FReadOnly;
};

// The repeated children ItemTag of one element, in document order.
template <class TItem>
class TXMLPlexaCollection : public TXMLPlexaNode
{
public:
    TXMLPlexaCollection(const TXmlNode &Node, bool ReadOnly, const QString &ItemTag);

    int Get_Count() const { return static_cast<int>(FItems.size()); }
    // Index from 0; an index outside the list raises.
    TItem Get_Item(int Index) const;
    // A new item element after the last child.
    TItem Add();
    // A new item element before the item at Index (at the end when Index is the count).
    TItem Insert(int Index);

private:
    QString FItemTag;
    std::vector<TXmlNode> FItems;
};

class TXMLMeasurement : public TXMLPlexaNode
{
public:
    using TXMLPlexaNode::TXMLPlexaNode;

    QString Get_TimeStamp() const;
    // Nothing for an empty text; "." is the decimal separator; another text raises
    // "Could not convert " + the text.
    std::optional<double> Get_Concentration() const;
    // 0 when missing.
    int Get_AttemptNo() const;
    // False when missing; "true", "false", "1" and "0".
    bool Get_Hidden() const;
    // Empty when missing.
    QString Get_VialID() const;
    // "OK" when missing.
    QString Get_Status() const;

    void Set_TimeStamp(const QString &Value) const;
    void Set_Concentration(double Value) const;
    void Set_AttemptNo(int Value) const;
    void Set_Hidden(bool Value) const;
    void Set_VialID(const QString &Value) const;
    void Set_Status(const QString &Value) const;
};

using TXMLMeasurementList = TXMLPlexaCollection<TXMLMeasurement>;

// Every field of one measurement from a single pass over its children, for a reader that takes
// them all: the values and errors are those of the TXMLMeasurement getters. Valid while the
// measurement's document lives.
class TXMLMeasurementFields
{
public:
    explicit TXMLMeasurementFields(const TXMLMeasurement &Measurement);

    // The time stamp as UTF-8, not converted to text.
    QByteArray Get_TimeStampUtf8() const;
    std::optional<double> Get_Concentration() const;
    int Get_AttemptNo() const;
    bool Get_Hidden() const;
    QString Get_VialID() const;
    // The same text, taken from the texts of the read: an export repeats a few vial IDs.
    QString Get_VialID(TSharedTexts &Shared) const;
    QString Get_Status() const;

private:
    enum TField { fTimeStamp, fConcentration, fAttemptNo, fHidden, fVialID, fStatus, fFieldCount };
    static std::optional<TField> FieldNamed(const char *Utf8Name);
    const QByteArray &Required(TField Field) const;

    std::array<std::optional<QByteArray>, fFieldCount> FTexts;
};

class TXMLRecording : public TXMLPlexaNode
{
public:
    using TXMLPlexaNode::TXMLPlexaNode;

    QString Get_Unit() const;
    QString Get_CatheterLocation() const;
    QString Get_AnalyteCode() const;
    QString Get_Start() const;
    TXMLMeasurementList Get_Measurement() const;
    // The measurements of Get_Measurement in the same order, handed to Take one by one without
    // building the list: a recording may hold a hundred thousand.
    template <class F>
    void ForEachMeasurement(F &&Take) const
    {
        for (TXmlNode child = GetNode().FirstChildElement(); child; child = child.NextSiblingElement())
            if (child.HasName("Measurement"))
                Take(TXMLMeasurement(child, GetReadOnly()));
    }

    void Set_Unit(const QString &Value) const;
    void Set_CatheterLocation(const QString &Value) const;
    void Set_AnalyteCode(const QString &Value) const;
    void Set_Start(const QString &Value) const;
};

using TXMLRecordingList = TXMLPlexaCollection<TXMLRecording>;

class TXMLPatient : public TXMLPlexaNode
{
public:
    using TXMLPlexaNode::TXMLPlexaNode;

    QString Get_PatientID() const;
    QString Get_FirstName() const;
    QString Get_LastName() const;

    void Set_PatientID(const QString &Value) const;
    void Set_FirstName(const QString &Value) const;
    void Set_LastName(const QString &Value) const;
};

class TXMLAdmission : public TXMLPlexaNode
{
public:
    using TXMLPlexaNode::TXMLPlexaNode;

    QString Get_final() const;
    QString Get_dataHasBeenReduced() const;
    QString Get_UniqueID() const;
    QString Get_Machine() const;
    QString Get_AdmissionDate() const;
    // Empty when missing.
    QString Get_AdmissionEndDate() const;
    QString Get_AdmissionNote() const;
    // Nothing when the admission has no patient element.
    std::optional<TXMLPatient> Get_Patient() const;
    TXMLRecordingList Get_Recording() const;

    void Set_final(const QString &Value) const;
    void Set_dataHasBeenReduced(const QString &Value) const;
    void Set_UniqueID(const QString &Value) const;
    void Set_Machine(const QString &Value) const;
    void Set_AdmissionDate(const QString &Value) const;
    void Set_AdmissionEndDate(const QString &Value) const;
    void Set_AdmissionNote(const QString &Value) const;
    // The patient element, made when missing (for writing).
    TXMLPatient AddPatient() const;
};

// The root: the document's admissions.
class TXMLPlexa : public TXMLPlexaCollection<TXMLAdmission>
{
public:
    TXMLPlexa(std::unique_ptr<TXmlDocument> Document, bool ReadOnly);

    QString Get_Version() const;
    void Set_Version(const QString &Value) const;
    TXMLAdmission Get_Admission(int Index) const { return Get_Item(Index); }
    TXmlDocument &GetDocument() const { return *FDocument; }

private:
    std::unique_ptr<TXmlDocument> FDocument;
};

// The file's root, for reading: the document may not be changed and no element is made on
// access; another root element or a version other than "1.0" raises
// "PLEXA data version mismatch"; a file that is no XML raises the document's error.
std::unique_ptr<TXMLPlexa> LoadPlexa(const QString &FileName);
// A new document holding an empty root of version "1.0", for writing.
std::unique_ptr<TXMLPlexa> NewPlexa();
