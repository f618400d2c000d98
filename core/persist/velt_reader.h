#pragma once

#include "core/persist/qyv_read_writer.h"
#include "platform/base/byte_order.h"
#include "platform/base/exception.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <vector>

class TVeltReader;

// Raised when a stream does not begin with a valid header.
class EInvalidQyvFIle : public Exception
{
public:
    using Exception::Exception;
};

using TGetObjectCallbackProc = std::function<void(int32_t id, TVeltReader &VeltReader)>;
using TLevelDecreaseEvent = std::function<void(TVeltReader *Sender, uint8_t Checksum, bool ChecksumOK)>;
using TNotifyEvent = std::function<void(TVeltReader *Sender)>;

// Reads the tagged record stream from bytes held in memory: recognises the header and its
// version, hands every identifier to the callback, which consumes exactly that element, verifies
// the fold checksums and reports where each fold ends. Every length, move and read is checked
// against the bytes that are left: a damaged stream raises "Exception:Error in file" and never
// makes the reader go backwards.
class TVeltReader : public TQyvReadWriter
{
public:
    QString ClassName() const override { return QStringLiteral("TVeltReader"); }

    // Checksum mode; chosen by the header.
    bool ReadCheckSum = true;
    TGetObjectCallbackProc Callback;
    TLevelDecreaseEvent OnLevelEnded;
    TNotifyEvent OnHeaderRead;
    bool CheckSumIsCorrect = true;
    int64_t AbortPosition = -1;

    // Reads the whole stream. True when it was read to its end with every checksum correct, or
    // without checksums; False on a checksum error and after Abort in checksum mode.
    bool ReadStream(const QByteArray &DataStream, TGetObjectCallbackProc ACallback);
    // Reads records that follow those of the unchecksummed stream read last, given without its
    // header (what was appended to a recording since): the version that header gave stays.
    bool ReadMoreGroups(const QByteArray &More, TGetObjectCallbackProc ACallback);
    // Reads the device from its start; afterwards the device stands where reading ended.
    bool ReadStream(QIODevice *DataStream, TGetObjectCallbackProc ACallback);
    // Where the stream whose first bytes Head holds ends when it is read with checksums: past
    // the checksum of its outermost fold, which no byte after it belongs to. -1 when its records
    // run on to the end of the data (a stream without checksums, the old layout) or Head holds
    // no whole header. LengthWidth, when given, gets the width of the stream's length fields.
    static int64_t EndOfChecksummedStream(const QByteArray &Head, int *LengthWidth = nullptr);

    bool ReadBoolean();
    int32_t ReadInteger();
    double ReadDouble();
    QString ReadString();
    void ReadBuffer(void *Buffer, int32_t NoOfBytesToRead);
    void FoldBegin(int32_t Identifier) override;
    bool FoldEnd() override;
    void GroupBegin(int32_t RecordLength);
    void GroupEnd();
    void SimpleGroupBegin(int32_t RecordLength);
    void SimpleGroupEnd();
    void SkipItem() { MoveRelative(ReadRecordLength()); }

    int32_t ReadType() { return ReadLittleEndian<int32_t>(Take(4)); }
    int32_t ReadRecordLength()
    {
        const int32_t length = ReadLengthField();
        if (length > FSize - FPosition)
            RaiseEndOfData();
        return length;
    }
    void ReadRecordAndFieldLength(int32_t &RecordLength, int32_t &FieldLength);
    void ReadRawBuffer(void *Buffer, int32_t NoOfBytesToRead);
    // The next bytes read as ReadRawBuffer reads them, in place instead of copied: valid while
    // the stream is being read, for a caller that takes its values straight from them.
    const char *ReadRawBytes(int32_t NoOfBytesToRead) { return Take(NoOfBytesToRead); }
    void MoveRelative(int64_t NoOfSteps);
    int64_t GetPosition() const;

    // Ends ReadStream when the current callback returns; all open levels are dropped.
    void Abort() { FAborted = true; }

    // Whether the last read failed because it needed bytes beyond the end of the data: a head
    // cut short, not bytes that are no stream of ours.
    bool RanOutOfData() const { return FRanOutOfData; }

    int32_t GetCurrentLevel() const;
    TObject *GetCurrentObject() const;
    void SetCurrentObject(TObject *Value);

private:
    struct TReadFoldingObject
    {
        TObject *ObjectPointer = nullptr;
        uint8_t CheckSum = 0;         // the enclosing fold's sum, without this identifier
        int64_t ChecksumPosition = 0; // the enclosing fold's checksum position
    };
    struct TReadGroupObject
    {
        TObject *ObjectPointer = nullptr;
        int64_t RecordLength = 0;
        int64_t StartPosition = 0;
    };

    void Reset(const QByteArray &data);
    void ReleaseData();
    void DropLevels();
    void ReadHeaderOfCurrentLayout();
    void ReadHeaderOfOldLayout();
    void SetVersionFromText(const QString &text);
    int32_t ReadLengthField()
    {
        // Version 1.0 wrote 8-byte lengths; the low four bytes hold the value.
        const bool wide = VersionMajor == 1 && VersionMinor == 0;
        const int32_t length = ReadLittleEndian<int32_t>(Take(wide ? 8 : 4));
        if (length < 0)
            RaiseErrorInFile();
        return length;
    }
    // Hands the next identifier to the callback; answers whether the callback aborted.
    bool DeliverNextItem();
    bool ReadFoldsWithChecksums();
    bool ReadGroups();
    // Checks that Count bytes are left and takes them, counting them in checksum mode.
    const char *Take(int64_t Count)
    {
        if (Count < 0)
            RaiseErrorInFile();
        if (Count > FSize - FPosition)
            RaiseEndOfData();
        const char *p = FBytes + FPosition;
        if (ReadCheckSum)
            AddToChecksum(p, static_cast<size_t>(Count));
        FPosition += Count;
        return p;
    }
    [[noreturn]] static void RaiseErrorInFile();
    // The same error, noted as one of bytes missing at the end.
    [[noreturn]] void RaiseEndOfData();

    QByteArray FData;
    const char *FBytes = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
    bool FHasStream = false;
    bool FAborted = false;
    bool FRanOutOfData = false;
    int64_t FCurrentChecksumPosition = 0;
    int64_t FEndOfFile = 0; // position of fold 1's checksum byte
    std::vector<TReadFoldingObject> FInnerStreamList;
    std::vector<TReadGroupObject> ReadGroupsList;
    int64_t FSimpleGroupStartPosition = 0;
    int64_t FSimpleGroupRecordLength = 0;
};
