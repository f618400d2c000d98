#pragma once

#include "core/persist/persist_it.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TVeltStreamParser;

// May replace the object created for a fold, or drop it (set it to nullptr).
using TVeltObjectCreatedEvent = std::function<void(TVeltStreamParser *Sender, std::unique_ptr<TObject> &NewObject)>;

// Turns a record-stream file into the objects stored in it and writes lists of objects as a file.
// A process-wide registry holds one prototype per persisted class; every fold whose identifier
// is the record type of a registered class becomes a new object of that class, nested folds
// become its children.
class TVeltStreamParser : public TComponent, public IPersistIT
{
public:
    explicit TVeltStreamParser(QObject *Owner = nullptr);
    ~TVeltStreamParser() override;
    QString ClassName() const override { return QStringLiteral("TVeltStreamParser"); }

    TVeltObjectCreatedEvent OnObjectCreated;
    // The tag naming the kind of file; read from and written to record -1.
    QString TagString;

    // The top-level objects of the last file read. Callers take what they need before the
    // parser is cleared or freed.
    std::vector<std::unique_ptr<TObject>> &GetResultList() { return FResultList; }

    // Appends a prototype; a second prototype of the same class is ignored, so registration
    // functions may run more than once.
    static void RegisterStreamParserObject(std::unique_ptr<TObject> classObjectThatImplementsISaveITAdvanced);
    // A new object of the first registered class whose record type is id, or nullptr.
    static std::unique_ptr<TObject> CreateObjectFromID(int32_t id);
    // Empties the registry (tests, program end).
    static void ClearRegistry();
    // The class names of the prototypes in registration order (start-up checks).
    static QStringList RegisteredClassNames();

    // Without Scan the whole file is read and every object created; with Scan only the tag
    // record at its start is read. Neither raises on a checksum error. A file is read no further
    // than its records reach (ReadSavedFileBytes, whose refusals raise).
    void OpenFile(const QString &FullFileName, bool Scan);
    void OpenStream(QIODevice *Stream, bool Scan);
    // Whether the last read failed for want of bytes beyond the end of what it was given.
    bool LastReadRanOutOfData() const;
    // Whether the last whole read met only correct checksums (a file without checksums counts as
    // correct; a scan reads too little to tell and answers true). Callers that must not take a
    // damaged file for a sound one ask it after opening.
    bool LastReadChecksumIsCorrect() const { return FLastReadChecksumIsCorrect; }
    void Clear();

    // Objects without IPersistIT are left out. The file is replaced only once it is complete.
    void SaveToFile(const QString &FullFileName, const std::vector<TObject *> &ObjectsToSave);
    void SaveToStream(QIODevice *Stream, const std::vector<TObject *> &ObjectsToSave);
    void SaveToFileI(const QString &FullFileName, const std::vector<IPersistIT *> &ObjectsToSave);
    void SaveToStreamInterfaceList(QIODevice *Stream, const std::vector<IPersistIT *> &ObjectsToSave);

    // The parser's own record -1.
    void AttachObjectI(std::unique_ptr<TObject>) override {}
    void CompleteObjectLoadingI() override {}
    std::unique_ptr<TObject> CreateEmptyObjectI() const override;
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) override;
    int32_t RecordTypeI() const override { return -1; }
    void SaveToStreamI(TVeltWriter &) override {}

private:
    void ReadBytes(const QByteArray &bytes, bool Scan);
    void LoadingCallback(int32_t id, TVeltReader &reader);
    void ScanningCallback(int32_t id, TVeltReader &reader);
    void LevelEnded();

    IPersistIT *FCurrentObjectI = nullptr;
    std::unique_ptr<TVeltReader> FVeltReader;
    std::unique_ptr<TVeltWriter> FVeltWriter;
    std::vector<std::unique_ptr<TObject>> FObjectStack;
    std::vector<std::unique_ptr<TObject>> FResultList;
    bool FLastReadChecksumIsCorrect = true;
};
