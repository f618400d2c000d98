#include "core/browse/browse_folders.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "sources/readers/internet/internet_page_browser.h"

// The internet pages' branch over a folder tree made from the input: its folders opened and the
// ".url" shortcuts in them read and opened as pages.
VOREL_FUZZ_TARGET(url_walk)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString root = environment.Folder() + QStringLiteral("links/");
    PlaceFolderTree(root, Data, Size);
    TInternetPageBrowser browser;
    browser.OnGetPage = [](TObject *, const QString &) {};
    TFolder folder;
    folder.SetPath(root);
    BrowseBranchAndReadEverything(browser, folder);
}
