/*
 * Turns a record stream into a tree of folds and raw leaves, changes leaf payloads in that tree
 * and writes it out again. Scanning hands each record identifier to a callback, which uses the
 * reader's open levels to find the fold the record belongs to. Replacements touch only the leaves'
 * bytes, since lengths and checksums are worked out from the tree at saving. The version read by
 * the scan also decides the layout written, so a scan has to come before a save.
 */
#include "core/persist/velt_editor.h"

#include "core/persist/saved_file_bytes.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"

#include <QBuffer>
#include <functional>
#include <optional>

namespace {

const char kHeaderText[] = "Qyv Zivazazaravaz Save File Header ";

// A string body without its length field: element size 1, then the bytes.
QByteArray AnsiStringPayload(const QByteArray &text)
{
    // "AB" becomes six bytes: 01 00 00 00 41 42. No terminating zero is added.
    QByteArray payload(4, '\0');
    WriteLittleEndian<int32_t>(payload.data(), 1);
    return payload + text;
}

// Element size 2, then the UTF-16LE code units: what the program's own writer stores.
QByteArray WideStringPayload(const QString &text)
{
    // "AB" becomes eight bytes: 02 00 00 00 41 00 42 00. Empty text still gives the four bytes of
    // the element size.
    QByteArray payload(4 + 2 * text.size(), '\0');
    WriteLittleEndian<int32_t>(payload.data(), 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        WriteLittleEndian<uint16_t>(payload.data() + 4 + 2 * i, text[i].unicode());
    return payload;
}

// The text of a string leaf; nothing when the payload is no string of either element size.
std::optional<QString> StringOfPayload(const QByteArray &payload)
{
    if (payload.size() < 4)
        return std::nullopt;
    const int32_t elementSize = ReadLittleEndian<int32_t>(payload.constData());
    const QByteArray body = payload.mid(4);
    if (elementSize == 1) {
        // Text of element size 1 ends at its first zero byte, if it has one; text of element size
        // 2 keeps all its units, zeros included.
        const qsizetype zero = body.indexOf('\0');
        return Windows1252ToString(body.constData(), zero < 0 ? body.size() : zero);
    }
    // An odd number of bytes cannot be split into 16-bit units.
    if (elementSize != 2 || body.size() % 2 != 0)
        return std::nullopt;
    QString text(body.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(ReadLittleEndian<uint16_t>(body.constData() + 2 * i));
    return text;
}

// Goes depth first in stream order. Visit may change a leaf's data but must not add or remove
// records, as the loop runs over the live children.
void ForEachLeaf(TVorelFileComponent &Component, const std::function<void(TVorelFileLeaf &)> &Visit)
{
    if (auto *leaf = dynamic_cast<TVorelFileLeaf *>(&Component)) {
        Visit(*leaf);
    } else if (auto *fold = dynamic_cast<TVorelFileComposite *>(&Component)) {
        for (int32_t i = 0; i < fold->ChildCount(); ++i)
            ForEachLeaf(*fold->Children(i), Visit);
    }
}

constexpr int32_t kWindowTitleRecord = 129;
constexpr int32_t kSeriesCaptionRecord = 11;

} // namespace

bool TVeltEditor::IsFoldRecordType(int32_t RecordType)
{
    // The choice decides how a record is scanned: a fold is entered and its records become
    // children, while a leaf is taken as plain bytes. A fold left out of this list would hide its
    // inner records from every replacement, and a leaf added to it would have its data read as
    // records.
    if (RecordType <= -1)
        return RecordType != -29;
    switch (RecordType) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 15:
    case 23:
    case 61:
    case 62:
    case 63:
    case 65:
    case 81:
    case 140:
    case 151:
    case 152:
    case 153:
    case 154:
    case 155:
    case 156:
    case 159:
    case 166:
    case 200:
    case 210:
    case 232:
    case 300:
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1007:
        return true;
    default:
        return false;
    }
}

void TVeltEditor::ScanStream(const QByteArray &DataStream)
{
    // The active pointer refers into the tree just freed, so it is reset before the first callback
    // uses it.
    FileStructure.clear();
    ActiveVorelFileComposite = nullptr;
    ReadStream(DataStream, [this](int32_t id, TVeltReader &) { ScanStructureCallback(id); });
    ActiveVorelFileComposite = nullptr;
}

void TVeltEditor::ScanStream(QIODevice *DataStream)
{
    if (!DataStream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    // A sequential device cannot be rewound and is read from where it stands.
    if (!DataStream->isSequential())
        DataStream->seek(0);
    ScanStream(DataStream->readAll());
}

void TVeltEditor::ScanFile(const QString &FileName)
{
    // Its records only, checked as they are read: a tail behind them, or a fold claiming more than
    // is there, is never read.
    ScanStream(ReadSavedFileBytes(FileName).Bytes);
}

int32_t TVeltEditor::OpenLevels() const
{
    // In checksum mode record 1 is an open fold; without checksums it is not tracked as a group.
    return ReadCheckSum ? GetCurrentLevel() - 1 : GetCurrentLevel();
}

// The tree owns every component through its parent fold or FileStructure, so the raw active
// pointer stays valid until the next scan clears the tree.
void TVeltEditor::Add(std::unique_ptr<TVorelFileComponent> Component)
{
    if (ActiveVorelFileComposite)
        ActiveVorelFileComposite->AddChild(std::move(Component));
    else
        FileStructure.push_back(std::move(Component));
}

void TVeltEditor::ScanStructureCallback(int32_t id)
{
    if (!StringLengthIncludesElementSize())
        throw Exception(QStringLiteral("Exception:Stream versions older than 1.2 cannot be edited."));
    const int32_t levels = OpenLevels();
    // Leaves the folds that the reader has closed since the last record. With the active fold at
    // level 1 and one level open, 1 <= 1 moves up to its parent at level 0, where 1 <= 0 stops the
    // loop.
    while (ActiveVorelFileComposite && levels <= ActiveVorelFileComposite->Level())
        ActiveVorelFileComposite = static_cast<TVorelFileComposite *>(ActiveVorelFileComposite->Parent);
    const int32_t activeDepth = ActiveVorelFileComposite ? ActiveVorelFileComposite->Level() + 1 : 0;
    // More open levels than the tree has folds means the reader entered a fold that was not
    // recorded here, so the record has no known parent.
    if (levels > activeDepth)
        throw Exception(QStringLiteral("Exception:Fel här ahg7jc87ljhdsf78"));

    if (IsFoldRecordType(id)) {
        auto composite = std::make_unique<TVorelFileComposite>();
        composite->RecordType = id;
        TVorelFileComposite *added = composite.get();
        // The plain pointer is taken before the move, because Add leaves the unique_ptr empty.
        Add(std::move(composite));
        ActiveVorelFileComposite = added;
        // Only the fold's start is consumed here; its records arrive through later callbacks and
        // find it as the active fold.
        FoldBegin(id);
        return;
    }
    auto leaf = std::make_unique<TVorelFileLeaf>();
    leaf->RecordType = id;
    // The length has to be set first, as it makes the room in Data that the raw read fills.
    leaf->SetDataLength(ReadRecordLength());
    ReadRawBuffer(leaf->Data.data(), leaf->GetDataLength());
    Add(std::move(leaf));
}

void TVeltEditor::ReplaceString(int32_t RecordType, const QString &NewData)
{
    const QByteArray payload = AnsiStringPayload(StringToWindows1252(NewData));
    for (const auto &component : FileStructure)
        component->ReplaceRecord(RecordType, payload);
}

std::vector<TIdentityReplacement>
TVeltEditor::HeldIdentity(const QString &strNewFirstName, const QString &strNewLastName, const QString &strNewID) const
{
    std::vector<TIdentityReplacement> held;
    // This grouping must stay in step with the identifiers SetPatientInformation overwrites: an
    // item missing here would be replaced without its old text being looked for in the captions.
    const auto newTextOf = [&](int32_t RecordType) -> const QString * {
        switch (RecordType) {
        case 49:
        case 203:
        case 2023:
            return &strNewID;
        case 204:
        case 2032:
            return &strNewLastName;
        case 2031:
            return &strNewFirstName;
        default:
            return nullptr;
        }
    };
    for (const auto &component : FileStructure)
        ForEachLeaf(*component, [&](TVorelFileLeaf &Leaf) {
            if (const QString *newText = newTextOf(Leaf.RecordType))
                if (const std::optional<QString> old = StringOfPayload(Leaf.Data))
                    held.push_back({*old, *newText});
        });
    return held;
}

void TVeltEditor::SetPatientInformation(const QString &strNewFirstName, const QString &strNewLastName,
                                        const QString &strNewID, const std::vector<TIdentityReplacement> &AlsoOld)
{
    // The old texts are gathered before ReplaceString overwrites them further down. AlsoOld stands
    // first, so its New wins over that of a held text of the same length matching at the same
    // place.
    std::vector<TIdentityReplacement> replacements = AlsoOld;
    for (TIdentityReplacement &held : HeldIdentity(strNewFirstName, strNewLastName, strNewID))
        replacements.push_back(std::move(held));
    for (const auto &component : FileStructure)
        ForEachLeaf(*component, [&](TVorelFileLeaf &Leaf) {
            if (Leaf.RecordType != kWindowTitleRecord && Leaf.RecordType != kSeriesCaptionRecord)
                return;
            const std::optional<QString> caption = StringOfPayload(Leaf.Data);
            if (!caption)
                return;
            const QString replaced = ReplaceIdentityTexts(*caption, replacements);
            // An unchanged caption keeps its bytes and its element size.
            if (replaced != *caption)
                Leaf.Data = WideStringPayload(replaced);
        });
    for (const int32_t id : {49, 203, 2023})
        ReplaceString(id, strNewID);
    for (const int32_t id : {204, 2032})
        ReplaceString(id, strNewLastName);
    ReplaceString(2031, strNewFirstName);
}

void TVeltEditor::SaveToStream(QIODevice &Stream, bool IncludeChecksum) const
{
    // The old layout has no checksums anywhere: checksum bytes there would be read as records.
    const bool withChecksum = IncludeChecksum && VersionMajor >= 2;
    // With checksums, version 2.0 gives a header text that starts with "*" and ends in "2.0";
    // without them the asterisk is absent.
    const QByteArray header = (withChecksum ? QByteArray("*") : QByteArray()) + kHeaderText +
                              QByteArray::number(VersionMajor) + '.' + QByteArray::number(VersionMinor);
    TVorelFileLeaf headerItem;
    headerItem.RecordType = 9;
    headerItem.Data = AnsiStringPayload(header);

    TVorelFileComponent::WriteInt32(Stream, 1);
    // Below version 2 the header's length and payload follow identifier 1 directly, without a
    // record 9 around them, and the other records come after it with no outer length.
    if (VersionMajor < 2) {
        TVorelFileComponent::WriteInt32(Stream, headerItem.GetDataLength());
        Stream.write(headerItem.Data);
        for (const auto &component : FileStructure)
            component->SaveToStream(Stream, false);
        return;
    }
    // Counts what lies inside record 1: the header item, the top-level records and the closing
    // checksum byte, but not the eight bytes of its own identifier and length.
    int32_t length = headerItem.FullLength(withChecksum) + (withChecksum ? 1 : 0);
    for (const auto &component : FileStructure)
        length += component->FullLength(withChecksum);
    TVorelFileComponent::WriteInt32(Stream, length);
    headerItem.SaveToStream(Stream, withChecksum);
    for (const auto &component : FileStructure)
        component->SaveToStream(Stream, withChecksum);
    if (withChecksum) {
        // Record 1's sum: its identifier and length, then every byte written inside it.
        uint32_t sum = TVorelFileComponent::ByteSumOfInt32(1) + TVorelFileComponent::ByteSumOfInt32(length);
        sum += headerItem.ByteSumAsWritten();
        for (const auto &component : FileStructure)
            sum += component->ByteSumAsWritten();
        // Only the low byte is kept, so a sum of 300 is written as 44, as in the reader's sum that
        // wraps at 256.
        const char checksum = static_cast<char>(sum);
        Stream.write(&checksum, 1);
    }
}

void TVeltEditor::SaveToFile(const QString &FileName, bool IncludeChecksum) const
{
    // The file is changed in place by the program itself: never through a link out of its folder.
    if (const auto failure = SaveWholeFile(
            FileName, [&](QIODevice &file) { SaveToStream(file, IncludeChecksum); }, std::nullopt, lrStayInFolder))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, *failure));
}
