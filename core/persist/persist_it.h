#pragma once

#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "platform/base/tobject.h"

#include <memory>

// What every object stored in the record stream does: it knows its record type (the identifier
// of the fold that holds it), writes itself, reads the items of its fold, makes an empty object
// of its class and takes the child objects read from nested folds. No reference counting: the
// owners of the objects free them.
class IPersistIT
{
public:
    virtual ~IPersistIT() = default;
    // Takes ownership of a child object read from a fold nested in this object's fold.
    virtual void AttachObjectI(std::unique_ptr<TObject> aObject) = 0;
    virtual void CompleteObjectLoadingI() = 0;
    virtual std::unique_ptr<TObject> CreateEmptyObjectI() const = 0;
    // Consumes exactly the element whose identifier is id, skipping what it does not know.
    virtual void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) = 0;
    virtual int32_t RecordTypeI() const = 0;
    virtual void SaveToStreamI(TVeltWriter &VeltWriter) = 0;
};

// The common base of persisted objects: the interface forwards to overridable operations.
class TPersistIt : public TPersistent, public IPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TPersistIt"); }

    // Skips the element by default; subclasses take their identifiers and pass on the others.
    virtual void ReadItemFromStream(int32_t, TVeltReader &VeltReader) { VeltReader.SkipItem(); }
    // Raises "Exception:RecordType not implemented for this class. jhdsa783241" unless a class has one.
    virtual int32_t RecordType() const;
    virtual void SaveToStream(TVeltWriter &) {}
    // A child read from a nested fold; by default it is not kept.
    virtual void AttachObject(std::unique_ptr<TObject>) {}
    virtual void CompleteObjectLoading() {}
    // A new empty object of the class; classes registered as prototypes override it.
    virtual std::unique_ptr<TObject> CreateEmptyObject() const { return nullptr; }

    void AttachObjectI(std::unique_ptr<TObject> aObject) final { AttachObject(std::move(aObject)); }
    void CompleteObjectLoadingI() final { CompleteObjectLoading(); }
    std::unique_ptr<TObject> CreateEmptyObjectI() const final { return CreateEmptyObject(); }
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) final { ReadItemFromStream(id, VeltReader); }
    int32_t RecordTypeI() const final { return RecordType(); }
    void SaveToStreamI(TVeltWriter &VeltWriter) final { SaveToStream(VeltWriter); }
};
