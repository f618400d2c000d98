// The data browser's components, its added branches and the settings its browsers and readers
// share.

#include "shell/main/data_browser/data_browser_part.h"

#include "care/browse/care_event_reader.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/shell/image_list.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_browser/tree_view_images.h"
#include "shell/main/main_form.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

#include <QDir>
#include <QFileInfo>
#include <QSplitter>
#include <QString>
#include <algorithm>

// Only the window is noted here, and the component pointers stay null until the creation steps
// run. Their order counts: CreateReaders passes on the images BuildTree made, the browsers take
// their interpreter from the readers, and the controller takes the adapter.
TDataBrowserPart::TDataBrowserPart(TfrmMain &Window) : FWindow(Window) {}

// Defined here rather than in the header, where the types held by the unique_ptr members are only
// declared; destroying them needs the full types.
TDataBrowserPart::~TDataBrowserPart() = default;

void TDataBrowserPart::BuildTree(QSplitter &Splitter)
{
    FTreeView1 = new TDataBrowserTree(&Splitter);
    FTreeView1->setObjectName(QStringLiteral("TreeView1"));
    FTreeView1->setHeaderHidden(true);
    FTreeView1->setMinimumWidth(30);
    FTreeView1->setIndentation(23);
    FTreeViewAdapter = std::make_unique<TTreeWidgetAdapter>(FTreeView1);
    FTreeViewImages = new TImageList(&FWindow);
    FillTreeViewImageList(*FTreeViewImages);
    FTreeViewAdapter->SetImageList(FTreeViewImages);
}

// Must come before the browsers are made, since FileInterprenter1 reads from this set.
void TDataBrowserPart::CreateReaders() { FReaders = std::make_unique<TReaderSet>(FWindow, FTreeViewImages); }

void TDataBrowserPart::CreateGeneralPurposeBrowser()
{
    FDiscBrowserGeneralPurpose = new TDiscBrowser(&FWindow);
    FDiscBrowserGeneralPurpose->setObjectName(QStringLiteral("DiscBrowserGeneralPurpose"));
    FDiscBrowserGeneralPurpose->SetFileInterprenter(FileInterprenter1());
    FDiscBrowserGeneralPurpose->SetEnabled(false);
    FDiscBrowserGeneralPurpose->SetReadOnly(false);
}

void TDataBrowserPart::CreatePatientAndPageBrowsers(TInternalPatientKeyDB *KeyDB, TPatientManager *Manager,
                                                    TPatientManager *Archive)
{
    FActivePatientsBrowser1 = new TActivePatientsBrowser(&FWindow);
    FActivePatientsBrowser1->setObjectName(QStringLiteral("ActivePatientsBrowser1"));
    FActivePatientsBrowser1->SetFileInterprenter(FileInterprenter1());
    FActivePatientsBrowser1->SetInternalPatientKeyDB(KeyDB);
    FActivePatientsBrowser1->SetPatientManager(Manager);
    FActivePatientsBrowser1->SetArchiveManager(Archive);
    FActivePatientsBrowser1->SetEnabled(true);
    FInternetPageBrowser1 = new TInternetPageBrowser(&FWindow);
    FInternetPageBrowser1->setObjectName(QStringLiteral("InternetPageBrowser1"));
    FInternetPageBrowser1->SetEnabled(true);
}

void TDataBrowserPart::CreateTreeViewController(TUnitConverter *UnitConverter)
{
    FTreeViewController1 = new TTreeViewController(&FWindow);
    // The controller gets a plain pointer while this part keeps ownership, so ReleaseBranches has
    // to take it back before the adapter is freed.
    FTreeViewController1->SetTreeView(FTreeViewAdapter.get());
    FTreeViewController1->SetUnitConverter(UnitConverter);
}

void TDataBrowserPart::IgnoreTreeEdits() { FTreeView1->OnEdited = nullptr; }

void TDataBrowserPart::ReleaseBranches()
{
    // The controller is made last, so it may be missing if the window goes before it was
    // completely built.
    if (FTreeViewController1)
        FTreeViewController1->SetTreeView(nullptr);
    FDiscBrowsers.clear();
}

// Call it after ReleaseBranches; until then the controller still points at this adapter.
void TDataBrowserPart::ReleaseTreeViewAdapter() { FTreeViewAdapter.reset(); }

TFileInterprenter *TDataBrowserPart::FileInterprenter1() const { return FReaders->FileInterprenter1(); }

void TDataBrowserPart::RebuildTree() { FTreeViewController1->StartFresh(); }

void TDataBrowserPart::HoldTreeUpdates(bool Held) { FTreeView1->setUpdatesEnabled(!Held); }

void TDataBrowserPart::FreeDiscBrowsers()
{
    // The tree's nodes point at the branches' items: they go before the branches do.
    FTreeViewAdapter->Clear();
    // Erasing from the front fixes the order in which the branches are freed; clear() promises
    // none.
    while (!FDiscBrowsers.empty())
        FDiscBrowsers.erase(FDiscBrowsers.begin());
    RebuildTree();
}

bool TDataBrowserPart::RemoveDiscBrowser(const TTreeBranchBrowser *Browser)
{
    // Compares addresses only, so a browser that is not an added branch, such as the
    // general-purpose one, is simply not found.
    const auto found =
        std::find_if(FDiscBrowsers.begin(), FDiscBrowsers.end(),
                     [Browser](const std::unique_ptr<TDiscBrowser> &Branch) { return Branch.get() == Browser; });
    if (found == FDiscBrowsers.end())
        return false;
    // Off first, so that the fresh tree, which frees every node and item, leaves it out; then
    // nothing shows its items when it goes.
    (*found)->SetEnabled(false);
    RebuildTree();
    // The iterator was taken before the rebuild, so it holds only as long as rebuilding the tree
    // adds or removes no branches.
    FDiscBrowsers.erase(found);
    return true;
}

namespace {

// One folder however it is written: a trailing "/", "." and ".." steps, a link to it.
bool IsSameFolder(const QString &A, const QString &B)
{
    // Compares the text alone, without the disk: "/d/a/../b/" and "/d/b" both become "/d/b". It
    // also matches folders that do not exist at the moment.
    if (QDir::cleanPath(A) == QDir::cleanPath(B))
        return true;
    // Resolves links on the disk. The canonical path of a missing folder is empty, so without the
    // test for empty any two missing folders would count as the same.
    const QString canonicalA = QFileInfo(A).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(B).canonicalFilePath();
}

} // namespace

// The branch stays owned by FDiscBrowsers; the pointer is good until that branch is removed.
TDiscBrowser *TDataBrowserPart::BranchAt(const QString &Path) const
{
    for (const std::unique_ptr<TDiscBrowser> &branch : FDiscBrowsers)
        if (IsSameFolder(branch->GetStartPath(), Path))
            return branch.get();
    return nullptr;
}

bool TDataBrowserPart::AddBrowserPath(QString Path)
{
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');
    // A second branch of one folder would show every item twice and be stored twice.
    if (BranchAt(Path))
        return false;
    // Made without a Qt parent, unlike the window's own browsers, because the vector alone owns
    // it.
    auto browser = std::make_unique<TDiscBrowser>();
    browser->SetFileInterprenter(FileInterprenter1());
    // The settings give the general browser's compatibility before any branch is added.
    browser->SetCompatibility(FDiscBrowserGeneralPurpose->GetCompatibility());
    WireLikeGeneralPurpose(*browser);
    // Taken before the move below, which leaves browser empty.
    TDiscBrowser *added = browser.get();
    FDiscBrowsers.push_back(std::move(browser));
    added->SetStartPath(Path);
    added->SetEnabled(true);
    // Comes last, when the branch has its handlers, compatibility and folder and is switched on.
    FTreeViewController1->InsertBrowser(added);
    return true;
}

void TDataBrowserPart::ShowBranch(QString Path)
{
    // A folder that has a branch already needs no rebuild; the lookup below finds the old branch
    // or the new one alike.
    if (AddBrowserPath(Path))
        RebuildTree();
    const TDiscBrowser *branch = BranchAt(Path);
    if (!branch)
        return;
    // A null parent stands for the top level, where each branch has its node. If none belongs to
    // the branch, the selection stays as it was.
    for (int32_t i = 0; i < FTreeViewAdapter->GetCount(nullptr); ++i) {
        TTreeNode *node = FTreeViewAdapter->GetChild(nullptr, i);
        if (node && FTreeViewController1->GetBrowser(node->GetData()) == branch) {
            FTreeViewAdapter->SetSelected(node);
            FTreeViewAdapter->MakeVisible(node);
            return;
        }
    }
}

// The value is kept in five places. A new reader of measured values has to be added here, or it
// would go on with its own setting.
void TDataBrowserPart::SetUndetectableValues(TUndetectableValues Value)
{
    FReaders->ReadQyv600QyxFiles1()->UndetectableValues = Value;
    FReaders->Qyv600Reader1()->SetUndetectableValues(Value);
    FReaders->PlexaReader1()->SetUndetectableValues(Value);
    FReaders->VeltrascanReader1()->SetUndetectableValues(Value);
    FReaders->SaveIt1()->UndetectableValues = Value;
}

TUndetectableValues TDataBrowserPart::UndetectableValues() const
{
    // Asks one of the five holders, so the answer speaks for all of them only while changes go
    // through SetUndetectableValues.
    return FReaders->ReadQyv600QyxFiles1()->UndetectableValues;
}

double TDataBrowserPart::AnalysisDelay() const { return FReaders->ReadQyv600QyxFiles1()->AnalysisDelay; }

void TDataBrowserPart::SetAnalysisDelay(double Days) { FReaders->ReadQyv600QyxFiles1()->AnalysisDelay = Days; }

void TDataBrowserPart::SetCareEventCategoryPool(TCategoryPool *Pool)
{
    FReaders->CareEventReader1()->SetCategoryPool(Pool);
}

void TDataBrowserPart::SetAnalyzerSettingsFolder(const QString &Folder)
{
    FReaders->ReadQyv600QyxFiles1()->SetINIFilePath(Folder);
}

void TDataBrowserPart::SetCompatibility(TCompatibility Value)
{
    // Branches added later copy the value from the general-purpose browser, so it has to be set
    // here even when there are no branches yet.
    FDiscBrowserGeneralPurpose->SetCompatibility(Value);
    for (const std::unique_ptr<TDiscBrowser> &browser : FDiscBrowsers)
        browser->SetCompatibility(Value);
}

void TDataBrowserPart::SetPatientFolders(const QString &Database, const QString &Archive)
{
    FActivePatientsBrowser1->SetArchivePath(Archive);
    FActivePatientsBrowser1->SetStartPath(Database);
}

bool TDataBrowserPart::InternetEnabled() const { return FInternetPageBrowser1->GetEnabled(); }

void TDataBrowserPart::SetInternetEnabled(bool Enabled) { FInternetPageBrowser1->SetEnabled(Enabled); }

QChar TDataBrowserPart::CDLetter() const { return FInternetPageBrowser1->GetCDLetter(); }

void TDataBrowserPart::SetCDLetter(QChar Letter) { FInternetPageBrowser1->SetCDLetter(Letter); }

void TDataBrowserPart::WhileDroppedOn(QObject *Target, const std::function<void()> &Show)
{
    // Held in a QPointer, so if Show destroys the target, DragAndDropTarget answers null instead
    // of a dangling pointer.
    FDragAndDropTarget = Target;
    Show();
    FDragAndDropTarget = nullptr;
}
