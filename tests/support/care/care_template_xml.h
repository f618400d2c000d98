/*
 * Assembles care input templates as text, from the inside out: event elements are joined into the
 * items of SetXml, sets go into OptionXml, options may be grouped by CompositeXml, and TemplateXml
 * wraps the result and encodes it. Arguments are inserted as they are, without XML escaping. That
 * is what lets one builder's output nest in another's, but a name with an ampersand or angle
 * bracket must arrive already escaped.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The elements of care input templates, written out for tests.

// Care-event elements of a template.
inline QString SimpleEvent(const QString &name)
{
    // One arg call fills every %1, so the name "A" gives the short name "A", the description "A
    // given" and the export name "A".
    return QStringLiteral("<SimpleCareEvent><ShortName>%1</ShortName><Description>%1 given</Description>"
                          "<ExportAs>%1</ExportAs></SimpleCareEvent>")
        .arg(name);
}

inline QString ValueEvent(const QString &name, const QString &value)
{
    // The two-argument arg substitutes in a single pass, so a "%2" inside the name would stay as
    // text and not be replaced by the value.
    return QStringLiteral("<ValueCareEvent><ShortName>%1</ShortName><Description>%1 dose</Description>"
                          "<Value>%2</Value></ValueCareEvent>")
        .arg(name, value);
}

inline QString CustomValueEvent(const QString &name)
{
    return QStringLiteral("<CustomValueCareEvent><ShortName>%1</ShortName><Description>%1 typed</Description>"
                          "<Value>0</Value><Integers>false</Integers></CustomValueCareEvent>")
        .arg(name);
}

inline QString TextEvent(const QString &name)
{
    return QStringLiteral("<TextEvent><ShortName>%1</ShortName><Description>%1 text</Description>"
                          "<Event></Event></TextEvent>")
        .arg(name);
}

// A "CareEventSet" element holding these care-event elements.
inline QString SetXml(const QString &items, const QString &name = QString(), bool orthogonal = false,
                      const QString &storedUnit = QString(), bool composite = false)
{
    QString text = QStringLiteral("<CareEventSet>");
    // An empty name leaves the element out altogether instead of writing an empty one; the stored
    // unit below is treated the same way.
    if (!name.isEmpty())
        text += QStringLiteral("<Name>%1</Name>").arg(name);
    text += QStringLiteral("<Composite>%1</Composite><Orthogonal>%2</Orthogonal>")
                .arg(composite ? QStringLiteral("true") : QStringLiteral("false"),
                     orthogonal ? QStringLiteral("true") : QStringLiteral("false"));
    if (!storedUnit.isEmpty())
        text += QStringLiteral("<StoredUnit>%1</StoredUnit>").arg(storedUnit);
    // Only the literal goes through arg, not the text built so far, so a percent marker in the
    // name or unit cannot be taken for a placeholder.
    return text + QStringLiteral("<Items>%1</Items></CareEventSet>").arg(items);
}

// An option offering the categorization "name" with the group path and sets given; its hint
// is "enter <name>" unless told.
inline QString OptionXml(const QString &name, const QStringList &groups, const QString &sets, bool dataArray = false,
                         const QString &hint = QString())
{
    QString groupXml;
    // One Group element per entry, in list order, which keeps the path's order; an empty list
    // writes none.
    for (const QString &group : groups)
        groupXml += QStringLiteral("<Group>%1</Group>").arg(group);
    // Markers are matched by number, not by position: %5, the hint, stands near the front but
    // takes the last argument. The hint is tested with isNull, so a default QString() gives "enter
    // " and the name, while an empty but non-null string such as QString("") writes an empty hint.
    return QStringLiteral(
               "<OptionItem><ShortName>%1</ShortName><HintText>%5</HintText>"
               "<Category><CategoryName>%1</CategoryName><CategoryDescription>%1 record</CategoryDescription>"
               "%2<DataArray>%4</DataArray><CareEventSets>%3</CareEventSets>"
               "<Visualizers/><ExportNodeName>data</ExportNodeName></Category></OptionItem>")
        .arg(name, groupXml, sets, dataArray ? QStringLiteral("true") : QStringLiteral("false"),
             hint.isNull() ? QStringLiteral("enter ") + name : hint);
}

// A heading holding the options given.
inline QString CompositeXml(const QString &name, const QString &hint, const QString &options)
{
    return QStringLiteral("<CompositeOptionItem><ShortName>%1</ShortName><HintText>%2</HintText>"
                          "<SubOptions>%3</SubOptions></CompositeOptionItem>")
        .arg(name, hint, options);
}

inline QString TimestampEvent(const QString &name)
{
    return QStringLiteral("<TimeStampCareEvent><ShortName>%1</ShortName><Description>%1 time</Description>"
                          "<Timestamp>0</Timestamp></TimeStampCareEvent>")
        .arg(name);
}

inline QByteArray TemplateXml(const QString &saveFileName, const QString &options, bool onceOnly)
{
    // The declaration names no encoding, for which XML assumes UTF-8, so the final conversion has
    // to be toUtf8.
    return QStringLiteral("<?xml version=\"1.0\"?>\r\n<CareInputEngine><MetaDataStructure>"
                          "<SaveFileName>%1</SaveFileName><TreeDisplayName>%1 data</TreeDisplayName>"
                          "<OnceOnlyData>%2</OnceOnlyData></MetaDataStructure><Options>%3</Options></CareInputEngine>")
        .arg(saveFileName, onceOnly ? QStringLiteral("true") : QStringLiteral("false"), options)
        .toUtf8();
}
