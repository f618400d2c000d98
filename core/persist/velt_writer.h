#pragma once

#include "core/persist/qyv_read_writer.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

// Writes the tagged record stream: items (identifier, length, payload), folds (nested records
// closed by a byte-sum checksum when IncludeChecksum is set) and groups (nested records without
// one). The writer never seeks: every open level is buffered and copied into its parent when it
// closes, so lengths are known when written and the output may be any forward-only device.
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
    };

    void Emit(const void *Data, size_t Count);
    void EmitInt32(int32_t Value);
    void CloseLevel();
    void FlushIfTopLevel();
    QByteArray &CurrentBuffer() { return FBuffers[FLevels.size()]; }

    QIODevice *FOutputStream = nullptr;
    std::vector<TWriteFoldingObject> FLevels;
    // FBuffers[0] collects top-level bytes until they go to the device; FBuffers[n] holds the
    // content of open level n. Buffers are reused between sibling levels.
    std::vector<QByteArray> FBuffers = std::vector<QByteArray>(1);
};
