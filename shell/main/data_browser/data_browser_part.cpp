#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/shell/image_list.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_browser/tree_view_images.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/reader_set.h"

#include <QSplitter>
#include <QString>

TDataBrowserPart::TDataBrowserPart() = default;

TDataBrowserPart::~TDataBrowserPart() = default;

void TDataBrowserPart::BuildTree(QSplitter &Splitter, QObject &Owner)
{
    FTreeView1 = new TDataBrowserTree(&Splitter);
    FTreeView1->setObjectName(QStringLiteral("TreeView1"));
    FTreeView1->setHeaderHidden(true);
    FTreeView1->setMinimumWidth(30);
    FTreeView1->setIndentation(23);
    FTreeViewAdapter = std::make_unique<TTreeWidgetAdapter>(FTreeView1);
    FTreeViewImages = new TImageList(&Owner);
    FillTreeViewImageList(*FTreeViewImages);
    FTreeViewAdapter->SetImageList(FTreeViewImages);
}

void TDataBrowserPart::CreateReaders(QObject &Owner)
{
    FReaders = std::make_unique<TReaderSet>(Owner, FTreeViewImages);
}

void TDataBrowserPart::CreateGeneralPurposeBrowser(QObject &Owner)
{
    FDiscBrowserGeneralPurpose = new TDiscBrowser(&Owner);
    FDiscBrowserGeneralPurpose->setObjectName(QStringLiteral("DiscBrowserGeneralPurpose"));
    FDiscBrowserGeneralPurpose->SetFileInterprenter(FileInterprenter1());
    FDiscBrowserGeneralPurpose->SetEnabled(false);
    FDiscBrowserGeneralPurpose->SetReadOnly(false);
}

void TDataBrowserPart::CreatePatientAndPageBrowsers(QObject &Owner, TInternalPatientKeyDB *KeyDB,
                                                    TPatientManager *Manager, TPatientManager *Archive)
{
    FActivePatientsBrowser1 = new TActivePatientsBrowser(&Owner);
    FActivePatientsBrowser1->setObjectName(QStringLiteral("ActivePatientsBrowser1"));
    FActivePatientsBrowser1->SetFileInterprenter(FileInterprenter1());
    FActivePatientsBrowser1->SetInternalPatientKeyDB(KeyDB);
    FActivePatientsBrowser1->SetPatientManager(Manager);
    FActivePatientsBrowser1->SetArchiveManager(Archive);
    FActivePatientsBrowser1->SetEnabled(true);
    FInternetPageBrowser1 = new TInternetPageBrowser(&Owner);
    FInternetPageBrowser1->setObjectName(QStringLiteral("InternetPageBrowser1"));
    FInternetPageBrowser1->SetEnabled(true);
}

void TDataBrowserPart::CreateTreeViewController(QObject &Owner, TUnitConverter *UnitConverter)
{
    FTreeViewController1 = new TTreeViewController(&Owner);
    FTreeViewController1->SetTreeView(FTreeViewAdapter.get());
    FTreeViewController1->SetUnitConverter(UnitConverter);
}

void TDataBrowserPart::ReleaseTreeViewAdapter() { FTreeViewAdapter.reset(); }

TFileInterprenter *TDataBrowserPart::FileInterprenter1() const { return FReaders->FileInterprenter1(); }
