/*
 * Walks the folders below the manager's database path and hands out a patient for each one that
 * the file interpreter expands to a single patient item. Reset takes the folder names as a
 * snapshot and NextPatient moves through it, so a folder added later appears only after another
 * Reset.
 */
#include "sources/patients/patient_db_iterator.h"

#include "core/browse/browse_patients.h"
#include "core/browse/file_interprenter.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "sources/patients/patient_manager.h"

#include <QDir>

namespace {

// Runs while the members are initialized, so a null or foreign aggregate raises before Reset uses
// the manager.
TPatientManager *ManagerOf(TObject *aAggregate)
{
    auto *manager = dynamic_cast<TPatientManager *>(aAggregate);
    if (!manager)
        throw Exception(QStringLiteral("Exception:TPatientDBIterator argument error. ,msanc893214"));
    return manager;
}

} // namespace

TPatientDBIterator::TPatientDBIterator(TObject *aAggregate)
    : TObjectIterator(aAggregate), FManager(ManagerOf(aAggregate))
{
    Reset();
}

void TPatientDBIterator::Reset()
{
    // Position and list are cleared before the path is checked, so an empty path means an
    // immediate end.
    FNext = 0;
    FFolders.clear();
    const QString path = FManager->GetDatabasePath();
    if (path.isEmpty())
        return;
    // Without QDir::Hidden the names starting with "." stay out, as hidden entries did.
    FFolders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

std::unique_ptr<TPatient> TPatientDBIterator::NextPatient()
{
    TFileInterprenter *interpreter = FManager->GetFileInterpreter();
    while (interpreter && FNext < FFolders.size()) {
        // FNext moves on before the tests, so a folder that is skipped is not tried again.
        const QString folder = IncludeTrailingPathDelimiter(FManager->GetDatabasePath()) + FFolders[FNext++];
        TBrowseItemList items;
        interpreter->ExpandFile(nullptr, folder, items);
        if (items.Count() != 1 || !dynamic_cast<TPatient *>(items[0]))
            continue;
        std::vector<std::unique_ptr<TBrowseItem>> owned = items.TakeOwned();
        if (owned.size() != 1)
            continue;
        // The type was tested above, so a static_cast is enough.
        return std::unique_ptr<TPatient>(static_cast<TPatient *>(owned.front().release()));
    }
    return nullptr;
}

TObject *TPatientDBIterator::Next() { return NextPatient().release(); }
