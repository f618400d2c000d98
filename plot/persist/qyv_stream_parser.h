#pragma once

#include "platform/base/tobject.h"

#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

class IPersistIT;
class TAnnotationObject;
class TQyvObjectPlot;
class TSerieObject;
class TVeltReader;
class TVeltWriter;

// The object streams of the clipboard: series or annotations alone ("Vorel object") and the whole
// plot record ("Vorel Plot object"), all checksummed; and the reader of an object stream.
class TQyvStreamParser : public TComponent
{
public:
    explicit TQyvStreamParser(QObject *AOwner = nullptr);
    ~TQyvStreamParser() override;
    QString ClassName() const override { return QStringLiteral("TQyvStreamParser"); }

    // Version 1.5, fold 1000 with each series' record; the file header and the end of the write
    // sequence only with IncludeHeader.
    void SaveSeries(bool IncludeHeader, const std::vector<TSerieObject *> &SerieList, QIODevice *StreamToSaveTo);
    // Version 2.0, fold 140 with each annotation's record.
    void SaveAnnotationObjects(const std::vector<TAnnotationObject *> &AnnotationObjectsList,
                               QIODevice *StreamToSaveTo);
    // Version 2.0, fold 1001 with the plot record.
    void SavePlot(TQyvObjectPlot &Plot, QIODevice *StreamToSaveTo);
    // Appends every series and annotation of the stream to ResultList in stream order; the care
    // definitions inside a category series go to that series, those no series takes are freed.
    // False when a checksum was wrong; what was read stays in the list either way. The texts the
    // objects collected while reading are shown once, under "Clipboard".
    bool ReadObjects(std::vector<std::unique_ptr<TObject>> &ResultList, QIODevice *StreamToReadFrom);

private:
    // A care definition being read, handed to its series when its fold ends.
    struct TDefinitionBeingRead
    {
        int32_t Level = 0;
        std::unique_ptr<TObject> Definition;
        IPersistIT *Series = nullptr;
    };

    void ReadObjectItem(int32_t id, TVeltReader &VeltReader);
    void ReadDefinitionFold(int32_t id, TVeltReader &VeltReader);
    void DefinitionFoldsEnded();
    void StartWriting(QIODevice *StreamToSaveTo, int32_t VersionMajor, int32_t VersionMinor);

    std::unique_ptr<TVeltReader> FVeltReader;
    std::unique_ptr<TVeltWriter> FVeltWriter;
    std::vector<std::unique_ptr<TObject>> *FResultList = nullptr;
    std::vector<TDefinitionBeingRead> FDefinitionsBeingRead;
};
