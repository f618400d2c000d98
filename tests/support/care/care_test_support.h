#pragma once

#include "care/care_registration.h"
#include "care/events/care_xml_values.h"
#include "core/persist/velt_stream_parser.h"
#include "platform/xml/xml_document.h"
#include "support/core/point_streams.h"
#include "support/core/stream_bytes.h"
#include "support/qstring_print.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Every care test starts from the registrations of start-up, in a "." locale, and leaves
// nothing registered behind.
class CareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TVeltStreamParser::ClearRegistry();
        ResetCareUnitRegistration();
        RegisterCareUnit();
        SetCareUserFormatSettings(FormatSettings());
    }
    void TearDown() override
    {
        ResetCareUnitRegistration();
        TVeltStreamParser::ClearRegistry();
        ResetCareUserFormatSettings();
    }
};

// The settings of a locale with a decimal comma.
inline FormatSettings CommaLocale()
{
    FormatSettings settings;
    settings.DecimalSeparator = QLatin1Char(',');
    settings.ThousandSeparator = QLatin1Char('.');
    return settings;
}

// A string item as stored from version 1.2 on: identifier, length (element size field
// included), element size 2, the UTF-16LE code units.
inline QByteArray StringItem(int32_t id, const QString &text)
{
    QByteArray units;
    for (const QChar c : text) {
        units.append(static_cast<char>(c.unicode() & 0xFF));
        units.append(static_cast<char>(c.unicode() >> 8));
    }
    return Le32(id) + Le32(static_cast<int32_t>(units.size()) + 4) + Le32(2) + units;
}

// The top-level objects the stream parser makes of a file.
inline std::vector<std::unique_ptr<TObject>> ParseFile(const QByteArray &file)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TVeltStreamParser parser;
    parser.OpenStream(&buffer, false);
    return std::move(parser.GetResultList());
}

// The one object of class T a file holds, or nullptr.
template <typename T>
std::unique_ptr<T> ParseOne(const QByteArray &file)
{
    std::vector<std::unique_ptr<TObject>> objects = ParseFile(file);
    if (objects.size() != 1 || !dynamic_cast<T *>(objects.front().get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T *>(objects.front().release()));
}

// The element of a hand-written document, kept with its document.
struct TParsedXml
{
    std::unique_ptr<TXmlDocument> Document = std::make_unique<TXmlDocument>();
    TXmlNode Root;
};

inline TParsedXml ParseXml(const QString &text)
{
    TParsedXml parsed;
    parsed.Document->LoadFromXml(text);
    parsed.Root = parsed.Document->DocumentElement();
    return parsed;
}

// What an IXmlPersistIT writes below an element "R", without the declaration and "R".
template <typename T>
QString SavedXml(const T &object)
{
    TXmlDocument document;
    object.SaveToXml_I(document.CreateDocumentElement(QStringLiteral("R")));
    QString text = document.SaveToXml();
    const qsizetype start = text.indexOf(QStringLiteral("<R>"));
    if (start < 0)
        return QString();
    text = text.mid(start + 3);
    text.chop(4); // "</R>"
    return text;
}
