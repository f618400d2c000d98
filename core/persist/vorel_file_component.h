#pragma once

#include "platform/base/tobject.h"

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

// One record of a stored file kept as a tree of raw records, so that a file can be changed
// without loading it into objects: folds become composites, every other record a leaf whose
// payload is kept byte for byte.
class TVorelFileComponent : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TVorelFileComponent"); }

    TVorelFileComponent *Parent = nullptr; // nullptr at the top level; not owned
    int32_t RecordType = 0;

    // Byte sum (mod 256) that the record's checksum byte has when written with checksums.
    virtual uint8_t Checksum() const { return 0; }
    // Bytes the record occupies when written.
    virtual int32_t FullLength(bool IncludeChecksum) const = 0;
    virtual int32_t RecordLength() const { return 0; }
    // Every leaf of the identifier, at any depth, takes NewData as its payload.
    virtual void ReplaceRecord(int32_t RecordType, const QByteArray &NewData) = 0;
    virtual void SaveToStream(QIODevice &Stream, bool IncludeChecksum) const = 0;

    // The number of ancestors.
    int32_t Level() const;
    // The byte sum of the record as written with checksums: a fold's bytes sum to its checksum,
    // and its checksum byte adds that once more.
    uint8_t ByteSumAsWritten() const;

    static void WriteInt32(QIODevice &Stream, int32_t Value);
    static uint8_t ByteSumOfInt32(int32_t Value);

protected:
    virtual bool WritesChecksumByte() const { return false; }
};

// A fold: its records in stream order, owned.
class TVorelFileComposite : public TVorelFileComponent
{
public:
    QString ClassName() const override { return QStringLiteral("TVorelFileComposite"); }

    int32_t ChildCount() const { return static_cast<int32_t>(FChildren.size()); }
    TVorelFileComponent *Children(int32_t Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
    // Appends the child and makes this composite its parent.
    TVorelFileComponent *AddChild(std::unique_ptr<TVorelFileComponent> Child);

    // Identifier, length and the children's bytes as written with checksums.
    uint8_t Checksum() const override;
    // 8 + the children + the checksum byte when IncludeChecksum.
    int32_t FullLength(bool IncludeChecksum) const override;
    void ReplaceRecord(int32_t RecordType, const QByteArray &NewData) override;
    void SaveToStream(QIODevice &Stream, bool IncludeChecksum) const override;

protected:
    bool WritesChecksumByte() const override { return true; }

private:
    std::vector<std::unique_ptr<TVorelFileComponent>> FChildren;
};

// An item or group kept whole: its payload as read. A leaf never has a checksum byte of its own.
class TVorelFileLeaf : public TVorelFileComponent
{
public:
    QString ClassName() const override { return QStringLiteral("TVorelFileLeaf"); }

    QByteArray Data;
    int32_t GetDataLength() const { return static_cast<int32_t>(Data.size()); }
    // Reallocates Data to the new length (new bytes are zero).
    void SetDataLength(int32_t Value) { Data.resize(Value, '\0'); }

    // Byte sum of identifier, length and data.
    uint8_t Checksum() const override;
    int32_t FullLength(bool) const override { return GetDataLength() + 8; }
    void ReplaceRecord(int32_t RecordType, const QByteArray &NewData) override;
    void SaveToStream(QIODevice &Stream, bool IncludeChecksum) const override;
};
