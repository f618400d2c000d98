#pragma once

#include "core/model/object_iterator.h"

#include <QStringList>
#include <memory>

class TPatient;
class TPatientManager;

// The patients of the manager's DatabasePath: each visible folder that the file interpreter
// turns into exactly one patient item.
class TPatientDBIterator : public TObjectIterator
{
public:
    // Raises "Exception:TPatientDBIterator argument error. ,msanc893214" unless the aggregate is
    // a patient manager.
    explicit TPatientDBIterator(TObject *aAggregate);
    QString ClassName() const override { return QStringLiteral("TPatientDBIterator"); }

    // The next patient item, handed to the caller; nullptr at the end.
    std::unique_ptr<TPatient> NextPatient();
    // The same as a plain pointer that the caller owns and frees.
    TObject *Next() override;
    // Lists the folders again.
    void Reset() override;

private:
    TPatientManager *FManager;
    QStringList FFolders;
    qsizetype FNext = 0;
};
