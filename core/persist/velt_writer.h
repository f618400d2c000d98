#pragma once

#include "core/persist/growing_buffer.h"
#include "core/persist/qyv_read_writer.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

// Writes the tagged record stream: items (identifier, length, payload), folds (nested records
// closed by a byte-sum checksum when IncludeChecksum is set) and groups (nested records without
// one). The writer never seeks its device: a top-level record is assembled in memory, the length
// of each level patched in when it closes, and written once complete, so the output may be any
// forward-only device.
class TVeltWriter : public TQyvReadWriter
{
public:
    QString ClassName() const override { return QStringLiteral("TVeltWriter"); }

    bool IncludeChecksum = false;

    QIODevice *GetOutputStream() const { return FOutputStream; }
    // Also makes the device the current stream; open levels are dropped.
    void SetOutputStream(QIODevice *Value);
    int32_t GetCurrentLevel() const { return static_cast<int32_t>(FLevels.size()); }

    // Fold 1 with the header text as item 9, and its closing.
    void StartWriteSequence();
    void StopWriteSequence();

    void FoldBegin(int32_t Identifier) override;
    bool FoldEnd() override;
    void GroupBegin(int32_t Identifier);
    void GroupEnd();

    void WriteBoolean(int32_t Identifier, bool Value);
    void WriteInteger(int32_t Identifier, int32_t Value);
    void WriteDouble(int32_t Identifier, double Value);
    void WriteBuffer(int32_t Identifier, const void *Value, int32_t BufferSize);
    void WriteString(int32_t Identifier, const QString &Value);
    void WriteStringAnsi(int32_t Identifier, const QString &Value);

    // Raw bytes without an item header: the fields of a group.
    void AppendSingleData(const void *DataBuffer, int32_t NumberOfBytes);
    // A string body (length, element size, elements) without an identifier.
    void AppendString(const QString &Value);
    void AppendStringAnsi(const QString &Value);
    void WriteItemHeader(int32_t Identifier, int32_t Length);
    void WriteIdentifier(int32_t Identifier);

private:
    struct TWriteFoldingObject
    {
        uint8_t CheckSum; // the enclosing fold's running checksum
        bool Folding;
        size_t LengthOffset; // where the level's length goes in the buffer
    };

    void Emit(const void *Data, size_t Count)
    {
        FBuffer.append(static_cast<const char *>(Data), Count);
        if (IncludeChecksum)
            AddToChecksum(Data, Count);
    }
    void EmitInt32(int32_t Value);
    // An item whose payload is one value of fixed size.
    template <typename T>
    void WriteFixedItem(int32_t Identifier, T Value);
    void OpenLevel(int32_t Identifier, bool Folding, uint8_t savedCheckSum);
    // Patches the innermost level's length and removes the level; answers the length bytes.
    int32_t CloseLevel(int32_t extraBytes);
    void FlushIfTopLevel();

    QIODevice *FOutputStream = nullptr;
    std::vector<TWriteFoldingObject> FLevels;
    TGrowingBuffer FBuffer;
};
