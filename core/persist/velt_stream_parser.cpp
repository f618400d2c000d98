/*
 * Loads and saves lists of objects as record streams. A process-wide registry maps record types to
 * prototypes; in a full read an object record makes a new object, which is pushed on a stack,
 * receives the items inside its fold and goes to its parent, or to the result list, when the
 * reader reports the level's end. The reader's callbacks and LevelEnded share FObjectStack and
 * FCurrentObjectI and have to stay in step. Saving writes the tag record first, then lets each
 * object write itself.
 */
#include "core/persist/velt_stream_parser.h"

#include "core/persist/saved_file_bytes.h"
#include "platform/base/exception.h"
#include "platform/base/whole_file_save.h"

#include <typeinfo>
#include <unordered_map>

namespace {

// The prototypes in registration order, and the first prototype of each record type.
struct TPrototypeRegistry
{
    std::vector<std::unique_ptr<TObject>> Prototypes;
    std::unordered_map<int32_t, const IPersistIT *> ByRecordType;
    bool IndexIsCurrent = false;

    // Asking a registered class that has no record type raises its error, as a search would.
    void Index()
    {
        if (IndexIsCurrent)
            return;
        // Built aside and moved in at the end, so a prototype that raises leaves the old index and
        // the flag as they were. emplace keeps the first prototype when two share a record type.
        std::unordered_map<int32_t, const IPersistIT *> index;
        for (const auto &prototype : Prototypes)
            if (const auto *persist = dynamic_cast<const IPersistIT *>(prototype.get()))
                index.emplace(persist->RecordTypeI(), persist);
        ByRecordType = std::move(index);
        IndexIsCurrent = true;
    }
};

TPrototypeRegistry &Registry()
{
    // Created on first use, so registration may also run during static initialisation.
    static TPrototypeRegistry registry;
    return registry;
}

[[noreturn]] void RaiseCannotCreate(const QString &fileName, const QString &reason)
{
    throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

} // namespace

TVeltStreamParser::TVeltStreamParser(QObject *Owner)
    : TComponent(Owner), FVeltReader(std::make_unique<TVeltReader>()), FVeltWriter(std::make_unique<TVeltWriter>())
{
    FVeltWriter->IncludeChecksum = true;
    FVeltReader->OnLevelEnded = [this](TVeltReader *, uint8_t, bool) { LevelEnded(); };
}

TVeltStreamParser::~TVeltStreamParser() = default;

void TVeltStreamParser::RegisterStreamParserObject(std::unique_ptr<TObject> classObjectThatImplementsISaveITAdvanced)
{
    if (!classObjectThatImplementsISaveITAdvanced)
        return;
    TPrototypeRegistry &registry = Registry();
    const TObject &candidate = *classObjectThatImplementsISaveITAdvanced;
    // Classes are compared by their dynamic type, not by name or record type; a repeated prototype
    // is freed on return.
    for (const auto &prototype : registry.Prototypes) {
        const TObject &registered = *prototype;
        if (typeid(registered) == typeid(candidate))
            return;
    }
    registry.Prototypes.push_back(std::move(classObjectThatImplementsISaveITAdvanced));
    registry.IndexIsCurrent = false;
}

QStringList TVeltStreamParser::RegisteredClassNames()
{
    QStringList names;
    for (const auto &prototype : Registry().Prototypes)
        names << prototype->ClassName();
    return names;
}

std::unique_ptr<TObject> TVeltStreamParser::CreateObjectFromID(int32_t id)
{
    TPrototypeRegistry &registry = Registry();
    registry.Index();
    const auto found = registry.ByRecordType.find(id);
    return found == registry.ByRecordType.end() ? nullptr : found->second->CreateEmptyObjectI();
}

void TVeltStreamParser::ClearRegistry() { Registry() = TPrototypeRegistry(); }

void TVeltStreamParser::OpenFile(const QString &FullFileName, bool Scan)
{
    // Emptied before the file is read, so nothing of an earlier file remains if reading raises.
    Clear();
    TagString.clear();
    ReadBytes(ReadSavedFileBytes(FullFileName).Bytes, Scan);
}

bool TVeltStreamParser::LastReadRanOutOfData() const { return FVeltReader->RanOutOfData(); }

void TVeltStreamParser::OpenStream(QIODevice *Stream, bool Scan)
{
    Clear();
    TagString.clear();
    if (!Stream)
        throw Exception(QStringLiteral("Exception:No Stream"));
    if (!Stream->isSequential())
        Stream->seek(0);
    ReadBytes(Stream->readAll(), Scan);
}

void TVeltStreamParser::ReadBytes(const QByteArray &bytes, bool Scan)
{
    if (Scan) {
        // A scan stops after the tag, which the reader reports as not read cleanly.
        FLastReadChecksumIsCorrect = true;
        FVeltReader->ReadStream(bytes, [this](int32_t id, TVeltReader &r) { ScanningCallback(id, r); });
    } else {
        // A read that raises leaves the answer at false.
        FLastReadChecksumIsCorrect = false;
        FLastReadChecksumIsCorrect =
            FVeltReader->ReadStream(bytes, [this](int32_t id, TVeltReader &r) { LoadingCallback(id, r); });
    }
}

void TVeltStreamParser::Clear()
{
    // Points into the stack or at the parser itself, so it is reset along with the objects freed
    // next.
    FCurrentObjectI = nullptr;
    FObjectStack.clear();
    FResultList.clear();
}

// Identifiers below -1 stand for objects, -1 for the tag record, others for items of the current
// object. OnObjectCreated is asked even when no class is registered for the id, so it may supply
// an object. If none results, the record is treated as an ordinary item: the current object gets
// it, or it is skipped whole.
void TVeltStreamParser::LoadingCallback(int32_t id, TVeltReader &reader)
{
    if (id < -1) {
        std::unique_ptr<TObject> created = CreateObjectFromID(id);
        if (OnObjectCreated)
            OnObjectCreated(this, created);
        if (created) {
            auto *persist = dynamic_cast<IPersistIT *>(created.get());
            if (!persist)
                throw Exception(QStringLiteral("Exception:Could not get Interface. daiu873"));
            // Pushed before FoldBegin, since the end of the level begun there makes LevelEnded pop
            // the object again.
            FObjectStack.push_back(std::move(created));
            FCurrentObjectI = persist;
            reader.FoldBegin(id);
            return;
        }
    } else if (id == -1) {
        // Nothing is pushed for the tag record; LevelEnded knows its end by the empty stack.
        FCurrentObjectI = this;
        reader.FoldBegin(id);
        return;
    }
    if (FCurrentObjectI)
        FCurrentObjectI->ReadItemFromStreamI(id, reader);
    else
        reader.SkipItem();
}

void TVeltStreamParser::ScanningCallback(int32_t id, TVeltReader &reader)
{
    if (id == -1) {
        FCurrentObjectI = this;
        reader.FoldBegin(id);
    } else if (FCurrentObjectI) {
        FCurrentObjectI->ReadItemFromStreamI(id, reader);
    } else {
        // Reached once the tag record has ended and LevelEnded has cleared the current object, or
        // at once when the records start with another one.
        reader.Abort();
    }
}

// Children finish before their parent: with B inside A, B completes and is attached to A, then A
// completes with B in place and goes to the result list. An empty stack means that the tag record
// or the outermost fold has ended.
void TVeltStreamParser::LevelEnded()
{
    if (FObjectStack.empty()) {
        FCurrentObjectI = nullptr;
        return;
    }
    if (FCurrentObjectI)
        FCurrentObjectI->CompleteObjectLoadingI();
    std::unique_ptr<TObject> finished = std::move(FObjectStack.back());
    FObjectStack.pop_back();
    if (FObjectStack.empty()) {
        FResultList.push_back(std::move(finished));
        FCurrentObjectI = nullptr;
        return;
    }
    // Not null, since LoadingCallback pushes only objects that have this interface.
    FCurrentObjectI = dynamic_cast<IPersistIT *>(FObjectStack.back().get());
    FCurrentObjectI->AttachObjectI(std::move(finished));
}

void TVeltStreamParser::SaveToFile(const QString &FullFileName, const std::vector<TObject *> &ObjectsToSave)
{
    // Null pointers fail the cast too and are left out; the order of the others is kept.
    std::vector<IPersistIT *> persisted;
    for (TObject *object : ObjectsToSave)
        if (auto *persist = dynamic_cast<IPersistIT *>(object))
            persisted.push_back(persist);
    SaveToFileI(FullFileName, persisted);
}

void TVeltStreamParser::SaveToStream(QIODevice *Stream, const std::vector<TObject *> &ObjectsToSave)
{
    std::vector<IPersistIT *> persisted;
    for (TObject *object : ObjectsToSave)
        if (auto *persist = dynamic_cast<IPersistIT *>(object))
            persisted.push_back(persist);
    SaveToStreamInterfaceList(Stream, persisted);
}

void TVeltStreamParser::SaveToFileI(const QString &FullFileName, const std::vector<IPersistIT *> &ObjectsToSave)
{
    if (const auto failure =
            SaveWholeFile(FullFileName, [&](QIODevice &file) { SaveToStreamInterfaceList(&file, ObjectsToSave); }))
        RaiseCannotCreate(FullFileName, *failure);
}

// None of the pointers may be null. The tag goes first because a scan stops at the first other
// record; an empty tag writes no record, and reading such a file leaves TagString empty.
void TVeltStreamParser::SaveToStreamInterfaceList(QIODevice *Stream, const std::vector<IPersistIT *> &ObjectsToSave)
{
    TVeltWriter &writer = *FVeltWriter;
    writer.SetOutputStream(Stream);
    writer.IncludeChecksum = true;
    writer.StartWriteSequence();
    if (!TagString.isEmpty()) {
        writer.FoldBegin(-1);
        writer.WriteString(2019, TagString);
        writer.FoldEnd();
    }
    for (IPersistIT *object : ObjectsToSave)
        object->SaveToStreamI(writer);
    writer.StopWriteSequence();
}

std::unique_ptr<TObject> TVeltStreamParser::CreateEmptyObjectI() const { return std::make_unique<TVeltStreamParser>(); }

void TVeltStreamParser::ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader)
{
    // The same number SaveToStreamInterfaceList writes the tag under. Other items still have to be
    // consumed, or the reader would take their content for the next identifier.
    if (id == 2019)
        TagString = VeltReader.ReadString();
    else
        VeltReader.SkipItem();
}
