#include "disc_browser_fixture.h"

#include "core/environment/file_routines.h"
#include "platform/base/exception.h"
#include "platform/rtf/rtf_writer.h"
#include "sources/readers/disc/own_file_saver.h"
#include "support/qstring_print.h"

#include <QTextEdit>

namespace {

// Stands in for the reader of own files: saves by writing a small file named after the object
// kind into the destination's folder (or, with Hidden, a name the readers show nowhere).
class TSavingReader : public TFileTypeReader, public IOwnFileSaver
{
public:
    using TFileTypeReader::TFileTypeReader;

    bool SavePlot(TQyvObjectPlot *, QString &FullFileName) override
    {
        Calls << "SavePlot";
        FullFileName = {};
        return true;
    }
    bool SavePlotTo(TQyvObjectPlot *, TBrowseItem *Dest, QString &FullFileName) override
    {
        return Write(Dest, "New Plot", FullFileName);
    }
    bool SaveSeries(TSerieObject *, bool SaveAs) override
    {
        Calls << (SaveAs ? "SaveSeries as" : "SaveSeries");
        return true;
    }
    bool SaveSeriesTo(TSerieObject *, TBrowseItem *Dest, QString &FullFileName) override
    {
        return Write(Dest, "New Series", FullFileName);
    }

    bool Hidden = false;
    QStringList Calls;

protected:
    bool DoBrowse(TDiscBrowseItem *, TBrowseItemList &) override { return false; }
    bool DoBrowseFile(TBrowseItem *, const QString &, TBrowseItemList &) override { return false; }
    bool DoSupportsExtension(const QString &) override { return false; }
    bool DoGetData(TDiscBrowseItem *, TGetDataResultList &, TGetDataResultType &) override { return false; }
    QString DoFileTypeReaderIdentifier() override { return QStringLiteral("Saver"); }

private:
    bool Write(TBrowseItem *Dest, const QString &Base, QString &FullFileName)
    {
        const QString folder = static_cast<TDiscBrowseItem *>(Dest)->GetPath();
        FullFileName = folder + GetUniqueFileName(folder, Hidden ? "." + Base : Base, ".bin");
        WriteFileBytes(FullFileName, "saved");
        return true;
    }
};

} // namespace

TEST_F(DiscBrowserTest, WithoutTheOwnFileReaderNothingIsSaved)
{
    EXPECT_FALSE(Browser->CanSaveEntirePlots());
    EXPECT_FALSE(Browser->CanSaveSeries());
    EXPECT_TRUE(Browser->CanSaveRTF());
    EXPECT_FALSE(Browser->SavePlot(nullptr));
    EXPECT_EQ(Browser->SavePlotTo(nullptr, Top()), nullptr);
    TBrowseItem *result = nullptr;
    EXPECT_FALSE(Browser->SaveSeriesTo(nullptr, Top(), result));
    EXPECT_TRUE(Entries(Root).isEmpty());
}

TEST_F(DiscBrowserTest, PlotsAndSeriesSavedIntoAFolderGiveTheirNewItems)
{
    auto *saver = new TSavingReader(&Owner);
    EXPECT_TRUE(Browser->CanSaveEntirePlots());
    EXPECT_TRUE(Browser->CanSaveSeries());
    EXPECT_TRUE(Browser->SavePlot(nullptr));
    EXPECT_TRUE(Browser->SaveSeries(nullptr, true));
    EXPECT_EQ(saver->Calls, QStringList({"SavePlot", "SaveSeries as"}));

    TBrowseItem *top = Top();
    auto *plot = dynamic_cast<TDiscBrowseItem *>(Browser->SavePlotTo(nullptr, top));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetFather(), top);
    EXPECT_EQ(plot->GetFileName(), "New Plot.bin");
    EXPECT_EQ(plot->GetBrowserType(), "FileBrowser");
    TBrowseItem *series = nullptr;
    ASSERT_TRUE(Browser->SaveSeriesTo(nullptr, top, series));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(static_cast<TDiscBrowseItem *>(series)->GetFileName(), "New Series.bin");

    // A saved file the readers do not show is no new item.
    saver->Hidden = true;
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                Browser->SavePlotTo(nullptr, top);
            else
                Browser->SaveSeriesTo(nullptr, top, series);
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), "Error hgas873kjh");
        }
    }
    EXPECT_EQ(top->GetSons().size(), 2u);
}

TEST_F(DiscBrowserTest, RichTextIsSavedAsRtfUnderAUniqueName)
{
    TBrowseItem *top = Top();
    QTextEdit editor;
    editor.document()->setDefaultFont(QFont("Arial", 10));
    editor.setPlainText("A note");
    editor.document()->setModified(true);
    Put("Note.rtf", "older note");

    QString fullFileName = "/elsewhere/Note.txt";
    auto *saved = dynamic_cast<TDiscBrowseItem *>(Browser->SaveRTFTo(&editor, fullFileName, top));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(fullFileName, Root + "Note(1).rtf");
    EXPECT_EQ(saved->GetFileName(), "Note(1).rtf");
    EXPECT_EQ(ReadFileBytes(fullFileName), DocumentToRtf(*editor.document()));
    EXPECT_TRUE(ReadFileBytes(fullFileName).contains("A note"));
    EXPECT_FALSE(editor.document()->isModified());
    EXPECT_EQ(ReadFileBytes(Root + "Note.rtf"), "older note");
}

TEST(DiscBrowserSaveRtf, ARichTextNoReaderShowsIsAnError)
{
    QTemporaryDir dir;
    QObject owner;
    TDiscBrowser browser;
    browser.SetFileInterprenter(new TFileInterprenter(&owner));
    TFolder folder;
    folder.SetPath(dir.path() + "/");
    QTextEdit editor;
    editor.setPlainText("x");
    QString name = "Comment";
    try {
        browser.SaveRTFTo(&editor, name, &folder);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Wrong number of items in list. 981346");
    }
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Comment.rtf"));
}
