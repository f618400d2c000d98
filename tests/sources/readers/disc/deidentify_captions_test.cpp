/*
 * Checks that a change of identity also reaches the free text inside saved plots, that is the
 * window title and the series captions, and not only the header. Each test writes plots with
 * TSaveIt, lets the browser perform its menu entry on a file or on the whole patient folder, and
 * then looks at the result twice: the raw bytes are searched for the old identity, and the file is
 * opened again to compare the texts. The browser asks for the new identity through a handler that
 * SetUp installs, so every test gets the same answer.
 */
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "deidentify_fixture.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/saved_files/plot_settings.h"

#include <QWidget>

namespace {

// Whether Bytes hold Text in any letter case, as UTF-16LE (at either byte alignment), as UTF-8 or
// as Latin-1.
bool CaptionBytesHold(const QByteArray &Bytes, const QString &Text)
{
    // Both sides are case-folded, so "TOLVANSSON" in a caption counts as a find for "Tolvansson".
    const QString wanted = Text.toCaseFolded();
    QStringList readings = {QString::fromLatin1(Bytes), QString::fromUtf8(Bytes)};
    // A UTF-16 text may begin at an odd offset in the stream, so the second pass drops the first
    // byte. Dividing by 2 leaves out a last half unit: 7 bytes give 3 units from offset 0 and 3
    // from offset 1.
    for (qsizetype start = 0; start < 2; ++start) {
        const QByteArray aligned = Bytes.mid(start);
        readings << QString::fromUtf16(reinterpret_cast<const char16_t *>(aligned.constData()), aligned.size() / 2);
    }
    return std::any_of(readings.begin(), readings.end(),
                       [&](const QString &Reading) { return Reading.toCaseFolded().contains(wanted); });
}

} // namespace

// A saved plot whose window title and series captions name the patient, in the patient's own
// folder, given a new identity through the browser's entry.
class DeidentifyCaptionsTest : public DeidentifyTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it sets OldFolder, fills the patient folder and puts the browser in
        // the analyzer's naming.
        DeidentifyTest::SetUp();
        RegisterSeriesClasses();
        RegisterSeriesKinds();
        // The unnamed reference is the keep-history flag, which stays as the browser passed it in.
        // The new ID also decides the name of the copied folder: 654321-0987 without its dash is
        // 6543210987, which gives "65432109.$87".
        Browser->OnGetNewPersonalInformation = [](const QString &, bool, bool, QString &PersonalID, QString &Last,
                                                  QString &First, bool &makeCopy, bool &, bool &carryOn) {
            PersonalID = QStringLiteral("654321-0987");
            Last = QStringLiteral("Anon");
            First = QStringLiteral("Alex");
            makeCopy = true;
            carryOn = true;
        };
    }

    // The plot saved as File with the identity ID and LastName in its header.
    static void SavePlot(const QString &File, const QString &Title, const QStringList &Captions, const QString &ID,
                         const QString &LastName)
    {
        // The plot gets the form as its parent and is not deleted here, so the form has to live
        // until Save has run.
        QWidget form;
        form.setWindowTitle(Title);
        auto *plot = new TQyvObjectPlot(&form);
        for (const QString &caption : Captions) {
            auto serie = std::make_unique<TSerie>(nullptr);
            serie->GetDataSet()->SetSilentCaption(caption);
            serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(46000, 1));
            // The move leaves serie empty, so its caption and point have to be set before this
            // call.
            plot->AttachNewSerieToNewYAxis(std::move(serie));
        }
        // The header takes its identity from ID and LastName alone, independent of Title and
        // Captions. A test can therefore save a plot of one patient whose captions name another.
        TSaveIt saveIt;
        saveIt.FileName = File;
        saveIt.FileType = ftSaveSinglePlot;
        saveIt.PatientID = ID;
        saveIt.PatientLastName = LastName;
        saveIt.SaveObject = plot;
        saveIt.Save();
    }
    // The result of PerformItemAction is false whether or not the file was changed, so callers
    // have to check the files themselves.
    void Perform(const QString &Folder, const QString &FileName, bool EntireFolder)
    {
        std::unique_ptr<TDiscBrowseItem> item;
        if (EntireFolder)
            item = std::make_unique<TPatient>();
        else
            item = std::make_unique<TSavedPlot>();
        item->SetPath(Folder);
        item->SetFileName(FileName);
        TDeidentifyFileMenuItem entry;
        entry.DeIdentifyEntireFolder = EntireFolder;
        EXPECT_FALSE(Browser->PerformItemAction(item.get(), &entry));
    }
    // The window title and the series captions of the saved plot, read back by the program.
    static QStringList OpenedCaptions(const QString &File)
    {
        TSaveIt saveIt;
        saveIt.FileName = File;
        saveIt.Open();
        // "Tolvansson" and "Anon" differ in length, so a replaced text moves what follows it; the
        // checksums have to match the rewritten stream.
        EXPECT_TRUE(saveIt.GetLastReadChecksumsCorrect());
        QStringList captions;
        const auto addSeries = [&](const std::vector<std::unique_ptr<TObject>> &Objects) {
            for (const auto &object : Objects)
                if (const auto *serie = dynamic_cast<const TSerieObject *>(object.get()))
                    captions << serie->GetCaption();
        };
        // For a plot the title comes first and its series follow in stored order; the expected
        // lists rely on this. Series that stand directly in the result come last.
        for (const auto &object : saveIt.ResultList)
            if (const auto *plot = dynamic_cast<const TPlotTemplate *>(object.get())) {
                captions << plot->GetPlotSettings().FormCaption;
                addSeries(plot->SerieTemplateList);
            }
        addSeries(saveIt.ResultList);
        return captions;
    }
};

TEST_F(DeidentifyCaptionsTest, ASavedPlotNamesOnlyTheNewIdentityAndStillOpens)
{
    const QString file = OldFolder + "named.vrl";
    SavePlot(file, "Tolvansson 19121212-1212",
             {"Glucose TOLVANSSON 19121212-1212", "Lactate tolvansson (19121212-1212)", "Urea"}, "19121212-1212",
             "Tolvansson");
    // Shows that the search finds the old identity while it is there. Without this the same search
    // after the change could pass by finding nothing at all.
    for (const char *old : {"Tolvansson", "19121212-1212"})
        ASSERT_TRUE(CaptionBytesHold(ReadFileBytes(file), QString::fromUtf8(old))) << old;

    Perform(OldFolder, "named.vrl", false);

    const QByteArray bytes = ReadFileBytes(file);
    for (const char *old : {"Tolvansson", "19121212-1212"})
        EXPECT_FALSE(CaptionBytesHold(bytes, QString::fromUtf8(old))) << old;
    // The match ignores case and leaves the text around it alone: the parentheses stay, and "Urea"
    // is unchanged.
    EXPECT_EQ(OpenedCaptions(file),
              QStringList({"Anon 654321-0987", "Glucose Anon 654321-0987", "Lactate Anon (654321-0987)", "Urea"}));
    EXPECT_EQ(SavedIdentity(file), (TIdentity{"654321-0987", "", "Anon"}));
}

TEST_F(DeidentifyCaptionsTest, AFolderCopyReplacesTheFirstNameThatOnlyThePatientFileHolds)
{
    // The folder's patient is Karin Svensson, 123456-7890; the saved file knows no first name.
    SavePlot(OldFolder + "named.vrl", "Svensson, Karin 123456-7890", {"Glucose KARIN svensson"}, "123456-7890",
             "Svensson");

    Perform(OldFolder, "PATIENT", true);

    const QString copy = Root + "65432109.$87/named.vrl";
    ASSERT_TRUE(QFileInfo::exists(copy));
    const QByteArray bytes = ReadFileBytes(copy);
    for (const char *old : {"Svensson", "Karin", "123456-7890"})
        EXPECT_FALSE(CaptionBytesHold(bytes, QString::fromUtf8(old))) << old;
    // Each name is replaced by its own counterpart where it stands, so the order of the caption is
    // kept: "KARIN svensson" becomes "Alex Anon". "Karin" can only be known from the PATIENT file.
    EXPECT_EQ(OpenedCaptions(copy), QStringList({"Anon, Alex 654321-0987", "Glucose Alex Anon"}));
    // The copy's old original is left as it was.
    EXPECT_TRUE(CaptionBytesHold(ReadFileBytes(OldFolder + "named.vrl"), "Karin"));
}

TEST_F(DeidentifyCaptionsTest, AFolderChangeReplacesEveryIdentityAnyOfItsFilesHolds)
{
    // A plot saved under an earlier identity, and one of the current patient whose caption still
    // names that earlier identity; a file and a folder whose own names hold old identities.
    const QString earlier = QStringLiteral("O'Brien/Ek\\S\u00f6der");
    // The quote, slash, backslash and non-ASCII letter are part of the name and have to be matched
    // as plain text.
    SavePlot(OldFolder + "earlier.vrl", earlier + " 600430-1234", {earlier + " 600430-1234", "Urea"}, "600430-1234",
             earlier);
    // The header of this plot names only Svensson. The earlier identity in its captions is known
    // from the header of earlier.vrl, so the identities of the whole folder have to be gathered
    // before they are replaced in each file.
    SavePlot(OldFolder + "current.vrl", "Svensson 123456-7890", {"Glucose " + earlier, "Lactate 600430-1234"},
             "123456-7890", "Svensson");
    Put("12345678.$90/Svensson day 1.txt", "day 1");
    Put("12345678.$90/600430-1234 pictures/a.txt", "a");

    Perform(OldFolder, "PATIENT", true);

    const QString copy = Root + "65432109.$87/";
    ASSERT_TRUE(QFileInfo::exists(copy + "earlier.vrl"));
    QDirIterator walk(copy, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Only the contents are searched, hidden files and sub-folders included; names that still hold
    // an old identity are checked further down.
    while (walk.hasNext()) {
        const QString file = walk.next();
        const QByteArray bytes = ReadFileBytes(file);
        for (const QString &old : {earlier, QStringLiteral("S\u00f6der"), QStringLiteral("600430-1234"),
                                   QStringLiteral("Svensson"), QStringLiteral("123456-7890")})
            EXPECT_FALSE(CaptionBytesHold(bytes, old)) << file.toStdString() << " " << old.toStdString();
    }
    EXPECT_EQ(OpenedCaptions(copy + "earlier.vrl"), QStringList({"Anon 654321-0987", "Anon 654321-0987", "Urea"}));
    EXPECT_EQ(OpenedCaptions(copy + "current.vrl"),
              QStringList({"Anon 654321-0987", "Glucose Anon", "Lactate 654321-0987"}));
    // Renaming them could break what other files refer to: they are named instead.
    QStringList kept = Browser->NamesHoldingOldIdentity();
    // Sorted so that the order in which the browser met the names does not matter.
    kept.sort();
    // The folder is listed by its own name, and a.txt inside it is not listed, since its own name
    // holds no identity.
    EXPECT_EQ(kept, QStringList({"600430-1234 pictures", "Svensson day 1.txt"}));
    EXPECT_TRUE(QFileInfo::exists(copy + "Svensson day 1.txt"));
}
