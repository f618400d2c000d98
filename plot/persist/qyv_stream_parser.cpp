/*
 * Writes series, annotations or a whole plot as nested folds, and reads series and annotations
 * back into objects. Each save points the shared writer at the device and lets the objects write
 * their own records inside one outer fold. Reading runs through callbacks: ReadObjectItem creates
 * an object, opens its fold and makes it current, so that the items after it reach that object.
 * Definitions inside a series wait on a stack until DefinitionFoldsEnded hands them over. The
 * result list and that stack serve one ReadObjects call at a time, so such calls must not be
 * nested on one parser.
 */
#include "plot/persist/qyv_stream_parser.h"

#include "core/browse/browse_virtual_data.h"
#include "core/persist/persist_it.h"
#include "core/persist/velt_stream_parser.h"
#include "core/series/serie_registry.h"
#include "platform/base/scope_exit.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/plot_record_ids.h"

TQyvStreamParser::TQyvStreamParser(QObject *AOwner)
    : TComponent(AOwner), FVeltReader(std::make_unique<TVeltReader>()), FVeltWriter(std::make_unique<TVeltWriter>())
{
}

// Defined here because the header only declares TVeltReader and TVeltWriter, and unique_ptr needs
// the complete types to free them.
TQyvStreamParser::~TQyvStreamParser() = default;

// Writing ------------------------------------------------------------------------------------------

void TQyvStreamParser::StartWriting(QIODevice *StreamToSaveTo, int32_t VersionMajor, int32_t VersionMinor)
{
    // The same writer serves every save, so device, checksum and version are all set again each
    // time and nothing carries over from the save before.
    TVeltWriter &writer = *FVeltWriter;
    writer.SetOutputStream(StreamToSaveTo);
    writer.IncludeChecksum = true;
    writer.VersionMajor = VersionMajor;
    writer.VersionMinor = VersionMinor;
}

void TQyvStreamParser::SaveSeries(bool IncludeHeader, const std::vector<TSerieObject *> &SerieList,
                                  QIODevice *StreamToSaveTo)
{
    StartWriting(StreamToSaveTo, 1, 5);
    TVeltWriter &writer = *FVeltWriter;
    if (IncludeHeader)
        writer.StartWriteSequence();
    writer.FoldBegin(idSeriesFold);
    // Each series writes its own record, so the outer fold must stay open until the last one is
    // done.
    for (TSerieObject *serie : SerieList)
        serie->SaveToStream(writer);
    writer.FoldEnd();
    if (IncludeHeader)
        writer.StopWriteSequence();
}

void TQyvStreamParser::SaveAnnotationObjects(const std::vector<TAnnotationObject *> &AnnotationObjectsList,
                                             QIODevice *StreamToSaveTo)
{
    StartWriting(StreamToSaveTo, 2, 0);
    TVeltWriter &writer = *FVeltWriter;
    writer.StartWriteSequence();
    writer.FoldBegin(idAnnotationsFold);
    for (TAnnotationObject *annotation : AnnotationObjectsList)
        annotation->SaveToStream(writer);
    writer.FoldEnd();
    writer.StopWriteSequence();
}

void TQyvStreamParser::SavePlot(TQyvObjectPlot &Plot, QIODevice *StreamToSaveTo)
{
    StartWriting(StreamToSaveTo, 2, 0);
    TVeltWriter &writer = *FVeltWriter;
    writer.StartWriteSequence();
    writer.FoldBegin(idPlotFold);
    Plot.SaveToStream(writer);
    writer.FoldEnd();
    writer.StopWriteSequence();
}

// Reading ------------------------------------------------------------------------------------------

bool TQyvStreamParser::ReadObjects(std::vector<std::unique_ptr<TObject>> &ResultList, QIODevice *StreamToReadFrom)
{
    // The caller's list may already hold objects; only those from this position on are reported
    // below.
    const size_t firstNew = ResultList.size();
    FResultList = &ResultList;
    TVeltReader &reader = *FVeltReader;
    // FResultList points at the caller's vector and the level callback captures this parser, so
    // neither may stay set after the call. Clearing the stack frees definitions whose folds never
    // ended.
    const TScopeExit clear([this, &reader] {
        FResultList = nullptr;
        FDefinitionsBeingRead.clear();
        reader.OnLevelEnded = nullptr;
    });
    reader.OnLevelEnded = [this](TVeltReader *, uint8_t, bool) { DefinitionFoldsEnded(); };
    const bool checksumsCorrect =
        reader.ReadStream(StreamToReadFrom, [this](int32_t id, TVeltReader &r) { ReadObjectItem(id, r); });
    // Messages wait until the whole stream has been read, when each object has collected all of
    // its texts. A wrong checksum does not suppress them.
    for (size_t i = firstNew; i < ResultList.size(); ++i) {
        TObject *object = ResultList[i].get();
        if (auto *serie = dynamic_cast<TSerieObject *>(object))
            serie->ShowUserMessagesRead(QStringLiteral("Clipboard"));
        else if (auto *annotation = dynamic_cast<TAnnotationObject *>(object))
            annotation->ShowUserMessagesRead();
    }
    return checksumsCorrect;
}

// The two outer folds are only opened, so their contents come back here as further items. A record
// whose object cannot be created falls through to the end, where it is offered to the current
// object or skipped.
void TQyvStreamParser::ReadObjectItem(int32_t id, TVeltReader &VeltReader)
{
    if (id == idSeriesFold || id == idAnnotationsFold) {
        VeltReader.FoldBegin(id);
        return;
    }
    if (IsStoredSeriesRecord(id)) {
        if (std::unique_ptr<TSerieObject> serie = CreateSeries(id, nullptr)) {
            serie->GetDataSet()->SetVariable(std::make_unique<TPastedData>());
            // The plain pointer stays valid after the move into the list: the list may relocate
            // its unique_ptrs, but not the series they own.
            TSerieObject *created = serie.get();
            FResultList->push_back(std::move(serie));
            VeltReader.FoldBegin(id);
            VeltReader.SetCurrentObject(created);
            return;
        }
    } else if (id >= idFirstAnnotation && id <= idLastAnnotation) {
        if (std::unique_ptr<TAnnotationObject> annotation = CreateAnnotationObject(id, 0, 0, 10, 10)) {
            TAnnotationObject *created = annotation.get();
            FResultList->push_back(std::move(annotation));
            VeltReader.FoldBegin(id);
            VeltReader.SetCurrentObject(created);
            return;
        }
    } else if (id == idCareEventSet || id == idCategorization) {
        ReadDefinitionFold(id, VeltReader);
        return;
    }
    // Everything that starts no new object belongs to the object being read. With no current
    // object, or one that cannot persist, the item must still be skipped so that the reader gets
    // past it.
    if (auto *current = dynamic_cast<IPersistIT *>(VeltReader.GetCurrentObject()))
        current->ReadItemFromStreamI(id, VeltReader);
    else
        VeltReader.SkipItem();
}

void TQyvStreamParser::ReadDefinitionFold(int32_t id, TVeltReader &VeltReader)
{
    // The care unit registers these classes as prototypes of the stream parser.
    std::unique_ptr<TObject> definition = TVeltStreamParser::CreateObjectFromID(id);
    if (!definition) {
        VeltReader.SkipItem();
        return;
    }
    // Only a series can take a definition; it is handed over once it has been read whole, so
    // that what the series keeps of it is complete.
    auto *series = dynamic_cast<TSerieObject *>(VeltReader.GetCurrentObject());
    // The enclosing series had to be fetched before this point, because the definition now becomes
    // the current object and receives the items of its fold.
    TObject *read = definition.get();
    VeltReader.FoldBegin(id);
    VeltReader.SetCurrentObject(read);
    // The level is taken after FoldBegin, so it is the level inside the definition's own fold.
    FDefinitionsBeingRead.push_back({VeltReader.GetCurrentLevel(), std::move(definition), series});
}

void TQyvStreamParser::DefinitionFoldsEnded()
{
    // A definition stored with level 3 is finished once the reader is at level 2 or lower. The
    // newest entry is the innermost fold, so nested definitions are completed from the inside out;
    // an entry whose fold is still open stops the loop.
    while (!FDefinitionsBeingRead.empty() && FVeltReader->GetCurrentLevel() < FDefinitionsBeingRead.back().Level) {
        TDefinitionBeingRead done = std::move(FDefinitionsBeingRead.back());
        FDefinitionsBeingRead.pop_back();
        // Completion must come before the hand-over, because the move below leaves done.Definition
        // empty.
        if (auto *persist = dynamic_cast<IPersistIT *>(done.Definition.get()))
            persist->CompleteObjectLoadingI();
        // A series that does not keep the definition frees it; so does the end of this scope.
        if (done.Series)
            done.Series->AttachObjectI(std::move(done.Definition));
    }
}
