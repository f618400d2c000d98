#pragma once

#include "plot/motor/series_motor.h"
#include "shell/templates/data_set_template.h"
#include "shell/templates/page_recipe.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQyvDataSet;
class TSerieObject;
class TUndoObjectsList;

using TActivePageChangedEvent = std::function<void(TObject *Sender, int32_t OldPage)>;
using TTemplateNotifyEvent = std::function<void(TObject *Sender)>;

// The plot template of the main window in memory: the pages (tabs) with their plot windows,
// and the recipes of the series those windows show, one per series of the series motor and in
// the motor's order. It reads and writes the ".jux" file and keeps the motor filled with the
// series the recipes describe.
class TTemplateController : public TComponent
{
public:
    explicit TTemplateController(QObject *AOwner = nullptr);
    ~TTemplateController() override;
    QString ClassName() const override { return QStringLiteral("TTemplateController"); }

    // The file --------------------------------------------------------------------------------
    const QString &GetFileName() const { return FFileName; }
    void SetFileName(const QString &Value);
    // Empties the template and reads FileName when it exists; the template-changed step follows.
    // A file that cannot be read leaves the template empty, and WritePages then refuses to
    // replace that file until it is read successfully or the file name changes.
    void ReadPages();
    // Writes the whole template to FileName, its folder made when needed; the file is replaced
    // only once the new one is complete. False (with a message) when it refuses.
    bool WritePages();

    // Pages -----------------------------------------------------------------------------------
    int32_t Count() const { return static_cast<int32_t>(FPages.size()); }
    TPageRecipe *Get(int32_t Index) const { return FPages.at(static_cast<size_t>(Index)).get(); }
    void Put(int32_t Index, std::unique_ptr<TPageRecipe> Page)
    {
        FPages.at(static_cast<size_t>(Index)) = std::move(Page);
    }
    int32_t IndexOf(const TPageRecipe *Page) const;
    // A new page of that name, made the active one.
    void AddPage(const QString &Name);
    // Frees the active page and the recipes no page needs any more.
    void RemoveActivePage();
    void SwapPages(int32_t PageA, int32_t PageB);
    // Frees every recipe and page and releases the protected data sets.
    void ClearAndFree();

    // Recipes ---------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<TQyvDataSetTemplate>> &GetDataSetTemplates() const { return FDataSetTemplates; }
    int32_t DataSetTemplateCount() const { return static_cast<int32_t>(FDataSetTemplates.size()); }
    void AddDataSetTemplate(std::unique_ptr<TQyvDataSetTemplate> Template)
    {
        FDataSetTemplates.push_back(std::move(Template));
    }
    // The recipe of a motor series: caption only when custom, offsets, a copy of its variable,
    // the motor indexes of its ancestors that the motor holds, and the data set's calculation
    // and format fields.
    std::unique_ptr<TQyvDataSetTemplate> MakeTemplateForSeries(const TSerieObject &ASeries) const;
    // One more user of the data set, kept while the template needs its series.
    void DeleteProtectDataSet(TQyvDataSet *ADataSet);
    // Releases the user added to each protected data set.
    void DeleteUnprotectDataSets();
    const std::vector<TQyvDataSet *> &GetProtectedDataSets() const { return FProtectedDataSets; }
    // Replaces the motor's series by those the recipes make, read again. The series of the data
    // sets in Kept, and what they are calculated from, stay as they are, behind the recipes'.
    void UpdateCurrentParameters(const std::vector<const TQyvDataSet *> &Kept = {});
    // Drops the recipes and motor series that no page shows, directly or as an ancestor.
    void RemoveUnusedParameters();

    // Properties ------------------------------------------------------------------------------
    int32_t GetActivePage() const { return FActivePage; }
    // A page of the list is taken; without pages -1; from -1, or past the end, 0; a negative
    // value while a page is active changes nothing.
    void SetActivePage(int32_t Value);
    int32_t GetActivePatient() const { return FActivePatient; }
    // Points every recipe at that registered patient.
    void SetActivePatient(int32_t Value);
    bool AutoBackToDefault = false;
    double GetBackToDefaultTimeOut() const { return FBackToDefaultTimeOut; }
    void SetBackToDefaultTimeOut(double Value);
    int32_t DefaultTimeoutPage = -1;
    TSeriesMotor *GetVeltrascanDataMotor() const { return FVeltrascanDataMotor.data(); }
    void SetVeltrascanDataMotor(TSeriesMotor *Value) { FVeltrascanDataMotor = Value; }
    // Not owned: the main window clears it before its own list goes.
    TUndoObjectsList *UndoList = nullptr;
    bool ReduceSeries = false;
    double ReduceTimeLimit = 7.0;

    TActivePageChangedEvent OnActivePageChanged;
    TTemplateNotifyEvent OnTemplateChanged;
    // Nothing in the controller fires these two; they are for the window that uses it.
    TTemplateNotifyEvent OnIdleTimeout;
    TProgressEvent OnProgress;

private:
    friend class TTemplateFileReader;

    void TemplateChanged();
    // Frees the recipes and pages and releases the protection, without telling anyone.
    void Empty();
    // Releases the protection of one data set.
    void UnprotectDataSet(TQyvDataSet *ADataSet);
    // The series a recipe makes; an empty plain series for one whose source class is unknown.
    static std::unique_ptr<TSerieObject> CreateSeriesFor(const TQyvDataSetTemplate &Template);
    void ApplyTemplate(const TQyvDataSetTemplate &Template, TSerieObject &Series,
                       const std::vector<TSerieObject *> &CreatedBefore);

    QString FFileName;
    // The file whose last read failed: not to be written over.
    QString FUnreadableFileName;
    std::vector<std::unique_ptr<TPageRecipe>> FPages;
    std::vector<std::unique_ptr<TQyvDataSetTemplate>> FDataSetTemplates;
    std::vector<TQyvDataSet *> FProtectedDataSets;
    int32_t FActivePage = -1;
    int32_t FActivePatient = 0;
    double FBackToDefaultTimeOut = 5.0 / (24 * 60);
    QPointer<TSeriesMotor> FVeltrascanDataMotor;
    bool FDestroying = false;
};
