// The ".jux" file of the template controller.

#include "shell/templates/template_controller.h"

#include "care/events/care_event_set.h"
#include "care/events/categorization.h"
#include "core/axis/axis.h"
#include "core/environment/file_routines.h"
#include "core/persist/persist_it.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "plot/persist/plot_record_ids.h"
#include "shell/shell_log.h"

#include <QFile>
#include <QFileInfo>

namespace {

// 1101 must stay equal to the number TPageRecipe::SaveToStream opens its fold with.
enum : int32_t {
    idTemplate = 1100,
    idPage = 1101,
    idDataSetTemplate = 1106,
    idAutoBackToDefault = 1124,
    idBackToDefaultTimeOut = 1125,
    idDefaultTimeoutPage = 1126,
};

} // namespace

// Hands every item of the file to the object of the fold that holds it: the controller at the
// top, a page, a graph part, an axis, a data-set template, or a care definition being read
// whole. Items of a kind of fold met where it does not belong are skipped with that fold.
class TTemplateFileReader
{
public:
    explicit TTemplateFileReader(TTemplateController &Controller) : FController(Controller) {}

    // Answers whether every checksum was correct; raises on a damaged file.
    bool Read(const QByteArray &Bytes)
    {
        // The handler ignores its arguments, because FinishDefinitions asks FReader for the level
        // itself.
        FReader.OnLevelEnded = [this](TVeltReader *, uint8_t, bool) { FinishDefinitions(); };
        return FReader.ReadStream(Bytes, [this](int32_t id, TVeltReader &r) { Item(id, r); });
    }

private:
    // A categorization or set read whole, with the level of its fold and where it goes.
    struct TDefinitionBeingRead
    {
        // Taken just after the fold was opened, so it is the level of the items inside. The
        // definition is finished once the reader's level is lower than this.
        int32_t Level;
        std::unique_ptr<TObject> Definition;
        TQyvDataSetTemplate *Template; // nullptr: a definition nested in the one before
    };

    void Item(int32_t id, TVeltReader &r)
    {
        // The type of the current object alone decides who gets the item. What is none of the
        // named types is taken for a care definition, so a new kind of current object needs its
        // own branch before the last one.
        TObject *current = r.GetCurrentObject();
        if (!current)
            TopItem(id, r);
        else if (auto *page = dynamic_cast<TPageRecipe *>(current))
            page->ReadItemFromStream(id, r);
        else if (auto *part = dynamic_cast<TGraphPart *>(current))
            GraphPartItem(*part, id, r);
        else if (auto *axis = dynamic_cast<TAxis *>(current))
            axis->ReadItemFromStream(id, r);
        else if (auto *recipe = dynamic_cast<TQyvDataSetTemplate *>(current))
            TemplateItem(*recipe, id, r);
        else
            DefinitionItem(id, r);
    }

    void TopItem(int32_t id, TVeltReader &r)
    {
        switch (id) {
        case idTemplate:
            // No current object is set for this fold, so the items inside it come back to TopItem.
            r.FoldBegin(id);
            break;
        case idPage: {
            r.FoldBegin(id);
            auto page = std::make_unique<TPageRecipe>();
            r.SetCurrentObject(page.get());
            // The page joins the controller before its items are read. If reading raises later,
            // the half-filled page is already in the list, and ReadPages has to empty it.
            FController.FPages.push_back(std::move(page));
            break;
        }
        case idDataSetTemplate: {
            r.FoldBegin(id);
            auto recipe = std::make_unique<TQyvDataSetTemplate>();
            r.SetCurrentObject(recipe.get());
            // File order becomes list order, which matters because pages and ancestor lists refer
            // to recipes by index.
            FController.FDataSetTemplates.push_back(std::move(recipe));
            break;
        }
        case idAutoBackToDefault:
            FController.AutoBackToDefault = r.ReadBoolean();
            break;
        case idBackToDefaultTimeOut:
            FController.SetBackToDefaultTimeOut(r.ReadDouble());
            break;
        case idDefaultTimeoutPage:
            FController.DefaultTimeoutPage = r.ReadInteger();
            break;
        default:
            r.SkipItem();
        }
    }

    static void GraphPartItem(TGraphPart &Part, int32_t id, TVeltReader &r)
    {
        // The axis folds are caught here because the part's own handler would skip them.
        // CreateAxis makes the axis inside the part, and the items that follow go straight to it.
        if (id == 5 || id == 6) {
            r.FoldBegin(id);
            r.SetCurrentObject(&Part.CreateAxis(id));
        } else {
            Part.ReadItemFromStream(id, r);
        }
    }

    void TemplateItem(TQyvDataSetTemplate &Recipe, int32_t id, TVeltReader &r)
    {
        // A definition is read whole only when the recipe already has a variable, so the variable
        // must come earlier in the file. Otherwise the recipe's own handler gets the item.
        if ((id == idCategorization || id == idCareEventSet) && Recipe.Variable)
            BeginDefinition(id, r, &Recipe);
        else
            Recipe.ReadItemFromStream(id, r, FController.FActivePatient);
    }

    void DefinitionItem(int32_t id, TVeltReader &r)
    {
        if (id == idCategorization || id == idCareEventSet) {
            // Nested in the definition being read, so there is no recipe to name;
            // FinishDefinitions attaches it to the enclosing one.
            BeginDefinition(id, r, nullptr);
            return;
        }
        auto *persist = dynamic_cast<IPersistIT *>(r.GetCurrentObject());
        if (persist)
            persist->ReadItemFromStreamI(id, r);
        else
            r.SkipItem();
    }

    // Callers pass one of the two definition ids, so what is not a categorization is a care event
    // set.
    void BeginDefinition(int32_t id, TVeltReader &r, TQyvDataSetTemplate *Recipe)
    {
        std::unique_ptr<TObject> definition;
        if (id == idCategorization)
            definition = std::make_unique<TCategorization>();
        else
            definition = std::make_unique<TCareEventSet>();
        r.FoldBegin(id);
        r.SetCurrentObject(definition.get());
        // The level is read after FoldBegin, or the definition would count as ended one level too
        // late. FDefinitions owns the object from here on, while the reader holds a plain pointer
        // to it.
        FDefinitions.push_back({r.GetCurrentLevel(), std::move(definition), Recipe});
    }

    // The definitions whose folds have ended go to their template, or to the definition they
    // were nested in.
    void FinishDefinitions()
    {
        // Innermost first. With a categorization at level 3 and a set nested at level 4, a return
        // to level 3 finishes the set alone, since 3 is not below 3. A direct drop to level 2
        // finishes both, the set while its holder is still on the list.
        while (!FDefinitions.empty() && FReader.GetCurrentLevel() < FDefinitions.back().Level) {
            TDefinitionBeingRead done = std::move(FDefinitions.back());
            FDefinitions.pop_back();
            // Completed before it is handed over, so that the receiver gets a finished object.
            dynamic_cast<IPersistIT &>(*done.Definition).CompleteObjectLoadingI();
            if (done.Template)
                done.Template->TakeCareDefinition(std::move(done.Definition));
            else if (!FDefinitions.empty())
                dynamic_cast<IPersistIT &>(*FDefinitions.back().Definition).AttachObjectI(std::move(done.Definition));
        }
    }

    TTemplateController &FController;
    TVeltReader FReader;
    std::vector<TDefinitionBeingRead> FDefinitions;
};

void TTemplateController::ReadPages()
{
    // Frees pages, recipes and protection but leaves the time-out settings, which keep their
    // values when the file has no items for them.
    Empty();
    QFile file(FFileName);
    if (!FFileName.isEmpty() && file.exists()) {
        try {
            // Raised inside the try, so a file that cannot be opened is treated like a damaged
            // one: the template is emptied and the name remembered.
            if (!file.open(QIODevice::ReadOnly))
                throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(FFileName, file.errorString()));
            const QByteArray bytes = file.readAll();
            file.close();
            TTemplateFileReader reader(*this);
            // A wrong checksum alone gives a message. What was read stays, and the file may be
            // saved over.
            if (!reader.Read(bytes))
                UIServices().ShowMessage(QStringLiteral("Checksum error in stored template file."), mtError);
            FUnreadableFileName.clear();
        } catch (const std::exception &E) {
            // Nothing half-read stays; the file itself must survive the next save.
            Empty();
            FUnreadableFileName = FFileName;
            qCWarning(lcShell).noquote() << QStringLiteral("The template file %1 could not be read: %2")
                                                .arg(FFileName, QString::fromUtf8(E.what()));
        }
    }
    // Runs after success, failure and a missing file alike, so the active page fits the new list.
    // If page 4 was active and three pages were read, page 0 is taken.
    TemplateChanged();
}

bool TTemplateController::WritePages()
{
    if (!FUnreadableFileName.isEmpty() && FUnreadableFileName == FFileName) {
        UIServices().ShowMessage(QStringLiteral("The template file %1 could not be read when it was loaded, so it is "
                                                "not replaced: its pages would be lost.")
                                     .arg(FFileName),
                                 mtError);
        return false;
    }
    ForceDirectory(QFileInfo(FFileName).absolutePath());
    TWholeFileSave file(FFileName);
    // A failure to open or commit raises; false is returned just for the refusal above.
    if (!file.Open())
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, file.ErrorString()));
    TVeltWriter writer;
    writer.IncludeChecksum = true;
    // The writer works on the device inside file, so file is declared first and destroyed last.
    writer.SetOutputStream(&file.Device());
    writer.StartWriteSequence();
    writer.FoldBegin(idTemplate);
    for (const std::unique_ptr<TQyvDataSetTemplate> &recipe : FDataSetTemplates)
        recipe->SaveToStream(writer);
    for (const std::unique_ptr<TPageRecipe> &page : FPages)
        page->SaveToStream(writer);
    writer.WriteBoolean(idAutoBackToDefault, AutoBackToDefault);
    writer.WriteDouble(idBackToDefaultTimeOut, FBackToDefaultTimeOut);
    writer.WriteInteger(idDefaultTimeoutPage, DefaultTimeoutPage);
    writer.FoldEnd();
    // The record is closed before Commit puts the new file in place of the old one.
    writer.StopWriteSequence();
    if (!file.Commit())
        throw EInOutError(QStringLiteral("Could not write the file \"%1\". %2").arg(FFileName, file.ErrorString()));
    return true;
}
