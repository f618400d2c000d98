/*
 * Hooks the window's handlers onto the callbacks of the readers held by the data browser, so that
 * a reader can ask for a file name, have text, an image or a document shown, or report a changed
 * file structure. Each callback only forwards its arguments to a method of Main. The reader set
 * must exist before this runs.
 */
#include "shell/main/data_browser/reader_handler_wiring.h"

#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

void WireReaderHandlers(TfrmMain &Main)
{
    const TReaderSet &readers = Main.DataBrowser().Readers();
    // Main is captured by reference, here and below, so it must outlive the readers' use of these
    // callbacks. FullFileName and Cancel are references too: the handler's answer travels back
    // through them.
    readers.VeltrascanReader1()->OnGetFileName = [&Main](QString &FullFileName, TObject *SaveObject, bool &Cancel) {
        Main.VeltrascanReader1GetFileName(FullFileName, SaveObject, Cancel);
    };
    readers.SCGMReader1()->OnDisplaySection = [&Main](const QString &FileName, const QString &Section,
                                                      const QString &Text) {
        Main.SCGMReader1DisplaySection(FileName, Section, Text);
    };
    readers.UlvarReader1()->OnDisplayTextData = [&Main](const QString &Text) {
        Main.UlvarReader1DisplayTextData(Text);
    };
    readers.RichTextReader1()->OnOpenRichTextFile = [&Main](const QString &FullFileName) {
        Main.OpenRichTextFile(FullFileName);
    };
    readers.ImageReader1()->OnOpenImageFileEvent = [&Main](TObject *Sender, const QString &FullFileName) {
        Main.ImageReader1OpenImageFileEvent(Sender, FullFileName);
    };
    readers.SaveIt1()->OnFileStructureChanged = [&Main](const QString &FileName) { Main.RefreshTreeView(FileName); };
}
