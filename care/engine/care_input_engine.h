#pragma once

#include "care/engine/meta_data_structure.h"
#include "care/occurrences/care_event_file_info.h"
#include "care/occurrences/care_event_occurrences.h"
#include "care/options/option_tree_root.h"
#include "care/pool/category_pool.h"
#include "platform/base/tobject.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TCategorization;

// What a care data file says about itself.
struct TCareDataFileIdentity
{
    QString TreeDisplayName;
    QString PatientID;
};

// Behind care-event entry: loads input templates (one option tree per template, which also
// holds the data entered for it), writes the entered data into one care data file per template
// in a patient's folder, and reads such files back. The episodic engine appends to its files,
// the once-only engine rewrites them.
//
// Ownership: the engine owns its roots, its other selections and their points; the definitions
// belong to the category pool. Without a pool nothing is pooled, and the
// lists read keep their own definitions.
class TCareInputEngine : public TComponent
{
public:
    explicit TCareInputEngine(QObject *AOwner = nullptr);
    ~TCareInputEngine() override;
    QString ClassName() const override { return QStringLiteral("TCareInputEngine"); }

    // Not owned; forgotten when the pool component goes.
    TCategoryPool *GetCategoryPool() const { return FCategoryPool; }
    void SetCategoryPool(TCategoryPool *Value) { FCategoryPool = Value; }
    // The save file name of every loaded template, in load order.
    const QStringList &GetLocalFileNames() const { return FLocalFileNames; }
    bool GetOnceOnlyData() const { return FOnceOnlyData; }
    void SetOnceOnlyData(bool Value) { FOnceOnlyData = Value; }
    // Lists read from care data files whose categorization no loaded template offers.
    int32_t OtherSelectionCount() const { return static_cast<int32_t>(FOtherSelections.size()); }
    TCareEventOccurrences *GetOtherSelection(int32_t index) const;
    int32_t TopRootCount() const { return static_cast<int32_t>(FTopRoots_ObjectList.size()); }
    TOptionTreeRoot *GetTopRoots(int32_t index) const;

    // Templates.
    //
    // Adds one template; nothing happens for an empty name or a missing file. A template whose
    // save file name another loaded template has raises "<name> conflict in care event template
    // <file>"; one whose save file name leads out of a patient's folder, XML errors and missing
    // required elements raise as well, and a template that fails changes nothing. Needs a pool.
    void LoadTemplate(const QString &fullFileName);
    // Forgets every template and every entry.
    void CreateBlankTemplate();
    // Appends a new empty root with these names (LocalFileNames stays as it is).
    TOptionTreeRoot *CreateNewRoot(const QString &localSaveFileName, const QString &treeDisplayName);
    // Writes every loaded option tree into one template file.
    void SaveTemplate(const QString &fullFileName, const QString &localSaveFileName,
                      const QString &treeDisplayName) const;
    // The "SaveFileName" of a template file; empty for an empty name, a missing file or a
    // document without an element.
    QString GetSaveFileNameFromTemplate(const QString &aTemplateFileName) const;

    // Entered data.
    //
    // Empties the other selections and every root's selections.
    void ClearAllSelections();
    // The first root whose option tree offers this very categorization object, or nullptr.
    TOptionTreeRoot *GetTopRootForCat(const TCategorization *aCat) const;
    // The root that holds this list object, or nullptr.
    TOptionTreeRoot *GetTopRootForSelection(const TCareEventOccurrences *aSel) const;
    // The first list of the roots whose categorization equals aCat (by Equals), or nullptr.
    TCareEventOccurrences *GetExistingSelection(const TCategorization *aCat) const;
    // The existing list of aCat; else, for a categorization a root offers, a new list holding
    // one empty entry, appended to that root; nullptr when no root offers it.
    TCareEventOccurrences *GetSelection(TCategorization *aCat);
    std::unique_ptr<TCareEventOccurrencePoint> PrepareCareEventOccurrence(TCategorization *aCat) const;
    // Test data: one random entry for every categorization of every root, from a generator
    // seeded by the clock (a fixed clock fixes the entries).
    void Verification_AddRandomSelectionsForAll();

    // Care data files.
    //
    // Once-only: rewrites the file of every root in the folder; nothing happens when the folder
    // does not exist. A root without a save file name raises "No local save file name is set".
    void SaveData(const QString &fileDirectory, const QString &patientID);
    // Episodic: merges every root's entries into its file in the folder (nothing happens when the
    // folder does not exist). A file of another patient, of another kind or one that does not
    // read cleanly is kept under a new name and a new file written; a damaged one is reported
    // after the save. changedFiles receives the files that gained a categorization. Afterwards
    // the roots hold the merged contents.
    void AppendData(const QString &fileDirectory, const QString &patientID, QStringList &changedFiles);
    // Reads a care data file into the roots (or the other selections). Nothing for a missing
    // file or one that is not a care data file; a checksum error raises "<file> has a checksum
    // error.".
    TCareDataFileIdentity LoadData(const QString &fullFileName);
    // The same for the expected patient: a file of another patient raises "PatientID mismatch"
    // and adds nothing. Answers the tree display name.
    QString LoadDataForPatient(const QString &fullFileName, const QString &expectedPatientID);
    // The file's information record, or nullptr for a missing file, a file that is not a care
    // data file or one without such a record.
    std::unique_ptr<TCareEventFileInfo> GetFileInfo(const QString &fullFileName) const;

private:
    // Reads the file, checks it and hands out its occurrence lists, pooled; Check sees the
    // file information before anything is taken.
    TCareDataFileIdentity LoadDataChecked(const QString &fullFileName,
                                          const std::function<void(const TCareEventFileInfo &)> &Check);
    // Pools the list's categorization and points every entry at the pooled object; false for a
    // list whose first entry does not carry a categorization read with the list.
    bool PoolSelection(TCareEventOccurrences &aSelection) const;
    // Every occurrence list of the records, pooled; lists without entries name no
    // categorization and are dropped.
    std::vector<std::unique_ptr<TCareEventOccurrences>> TakeSelections(std::vector<std::unique_ptr<TObject>> &records);
    // One root's part of AppendData; answers the text of a damaged file that was kept aside, or
    // an empty text.
    QString AppendRootData(TOptionTreeRoot &root, const QString &folder, const QString &patientID,
                           QStringList &changedFiles);

    QPointer<TCategoryPool> FCategoryPool;
    QStringList FLocalFileNames;
    bool FOnceOnlyData = false;
    std::vector<std::unique_ptr<TCareEventOccurrences>> FOtherSelections;
    std::vector<std::unique_ptr<TOptionTreeRoot>> FTopRoots_ObjectList;
};
