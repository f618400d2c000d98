/*
 * Checks which language is chosen and how its translation module is found, loaded and replaced,
 * mostly with real .qm files compiled into a temporary folder. The manager's program path and
 * loaded module outlive a single test, so the fixture points the manager at that folder and undoes
 * both afterwards. The effect is read from what Qt translates, directly or through an open window
 * that renews its texts on a language change.
 */
#include "core/environment/language_manager.h"
#include "platform/registry/registry.h"
#include "support/settings_sandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Also written into the compiled modules. Qt looks a text up by context and source text together,
// so the two must agree.
const char *const Context = "LanguageTestWindow";

// Gives back "Patients" itself when no installed translator knows it, which is how the tests
// recognise the built-in text.
QString Translated() { return QCoreApplication::translate(Context, "Patients"); }

// Sets its texts again, on the same widgets, whenever the language changes.
class LanguageTestWindow : public QWidget
{
public:
    LanguageTestWindow() : Label(new QLabel(this))
    {
        (new QVBoxLayout(this))->addWidget(Label);
        SetTexts();
    }

    QLabel *const Label;

protected:
    void changeEvent(QEvent *event) override
    {
        // Qt sends this event to widgets after a translator is installed or removed. The texts are
        // plain strings that do not follow the language, so they have to be fetched again.
        if (event->type() == QEvent::LanguageChange)
            SetTexts();
        QWidget::changeEvent(event);
    }

private:
    void SetTexts()
    {
        setWindowTitle(Translated());
        Label->setText(Translated());
    }
};

class LanguageManagerTest : public ::testing::Test
{
protected:
    // No such program file is made: the path just supplies the folder and the base name of the
    // modules, as in juxvorel.SVE.qm.
    LanguageManagerTest() { TLanguageManager::SetProgramPath(Folder.path() + "/juxvorel"); }
    ~LanguageManagerTest() override
    {
        // Runs while Folder still exists, as members are destroyed after this body. A translator
        // left installed would change the texts in the next test.
        TLanguageManager::UnloadResourceModule();
        TLanguageManager::SetProgramPath({});
    }

    // Compiles a module holding one translation of "Patients" with the Qt tools.
    void CompileModule(const QString &fileName, const QString &translation)
    {
        // Every call overwrites this source; the compiled modules are kept apart by fileName.
        const QString source = Folder.filePath("module.ts");
        QFile ts(source);
        ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
        ts.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                "<TS version=\"2.1\"><context><name>%1</name><message>"
                                "<source>Patients</source><translation>%2</translation>"
                                "</message></context></TS>\n")
                     .arg(QLatin1String(Context), translation)
                     .toUtf8());
        // Flushes the buffered text to disk before the other process reads it.
        ts.close();
        const QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + "/lrelease";
        ASSERT_TRUE(QFile::exists(lrelease)) << "lrelease (qt6-l10n-tools) is missing: " << lrelease.toStdString();
        QProcess process;
        process.start(lrelease, {"-silent", source, "-qm", Folder.filePath(fileName)});
        // This tells just that the process ended in time; its exit code and the output file are
        // checked separately.
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(Folder.filePath(fileName)));
    }

    SettingsSandbox Sandbox;
    QTemporaryDir Folder;
};

TEST_F(LanguageManagerTest, StoredLanguageOrTheSystemLocale)
{
    const QString key = "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General";
    // Nothing is stored yet, so the locale decides. Swedish in Finland has an identifier of its
    // own, German in Luxembourg gets that of Germany, and the C locale gives 1033.
    EXPECT_EQ(TLanguageManager::GetLanguage(key, QLocale(QLocale::Swedish, QLocale::Sweden)), 1053u);
    EXPECT_EQ(TLanguageManager::GetLanguage(key, QLocale(QLocale::Swedish, QLocale::Finland)), 2077u);
    EXPECT_EQ(TLanguageManager::GetLanguage(key, QLocale(QLocale::German, QLocale::Luxembourg)), 1031u);
    EXPECT_EQ(TLanguageManager::GetLanguage(key, QLocale::c()), 1033u);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteInteger("Language", 1031);
    }
    // The stored value wins over the Swedish locale.
    EXPECT_EQ(TLanguageManager::GetLanguage(key, QLocale(QLocale::Swedish, QLocale::Sweden)), 1031u);
}

TEST_F(LanguageManagerTest, AbbreviationsOfKnownIdentifiers)
{
    EXPECT_EQ(LocaleAbbreviation(1033), "ENU");
    EXPECT_EQ(LocaleAbbreviation(1053), "SVE");
    EXPECT_EQ(LocaleAbbreviation(1031), "DEU");
    EXPECT_EQ(LocaleAbbreviation(12345), "");
}

TEST_F(LanguageManagerTest, ModuleOfAnotherRegionIsFoundByItsFirstTwoLetters)
{
    // Swedish is SVE, which has no module here, so the search goes on to one that shares the
    // letters SV.
    CompileModule("juxvorel.SVF.qm", "Patienter");
    EXPECT_NE(TLanguageManager::LoadNewResourceModule(1053), nullptr);
    EXPECT_EQ(Translated(), "Patienter");
}

TEST_F(LanguageManagerTest, TheAvailableLanguagesAreThoseWithTheirOwnModule)
{
    EXPECT_TRUE(TLanguageManager::AvailableLanguages().empty());
    // Empty files are enough, as the list goes by file names. XXX is no known abbreviation and
    // other.FRA.qm has another base name, so both are left out.
    for (const char *name : {"juxvorel.SVE.qm", "juxvorel.DEU.qm", "juxvorel.XXX.qm", "other.FRA.qm"}) {
        QFile file(Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::vector<std::pair<QString, uint32_t>> wanted{{"Swedish (Sweden)", 1053}, {"German (Germany)", 1031}};
    EXPECT_EQ(TLanguageManager::AvailableLanguages(), wanted);
}

TEST_F(LanguageManagerTest, WithoutAModuleTheBuiltInTextsStay)
{
    CompileModule("juxvorel.SVE.qm", "Patienter");
    // German is known but has no module, and 12345 has no abbreviation. Both give null, and the
    // Swedish module does not step in.
    EXPECT_EQ(TLanguageManager::LoadNewResourceModule(1031), nullptr);
    EXPECT_EQ(TLanguageManager::LoadNewResourceModule(12345), nullptr);
    EXPECT_EQ(Translated(), "Patients");
}

TEST_F(LanguageManagerTest, ANewModuleReplacesThePreviousOne)
{
    CompileModule("juxvorel.SVE.qm", "Patienter");
    CompileModule("juxvorel.DEU.qm", "Patienten");
    // A QPointer turns null when its object is destroyed, so this shows that the old translator is
    // deleted, not merely removed. A plain pointer kept across a load would dangle.
    QPointer<QTranslator> swedish = TLanguageManager::LoadNewResourceModule(1053);
    ASSERT_TRUE(swedish);
    ASSERT_NE(TLanguageManager::LoadNewResourceModule(1031), nullptr);
    EXPECT_TRUE(swedish.isNull());
    EXPECT_EQ(Translated(), "Patienten");
}

TEST_F(LanguageManagerTest, SwitchUpdatesAnOpenWindowInPlace)
{
    LanguageTestWindow window;
    window.show();
    // Kept to show that the window is not rebuilt: after the switch the same label must carry the
    // new text.
    QLabel *const label = window.Label;
    ASSERT_EQ(window.windowTitle(), "Patients");

    CompileModule("juxvorel.SVE.qm", "Patienter");
    // No event loop runs before the checks, so the window must have its new texts by the time this
    // returns.
    TLanguageManager::SwitchLanguage(1053);
    EXPECT_EQ(window.windowTitle(), "Patienter");
    EXPECT_EQ(window.findChild<QLabel *>(), label);
    EXPECT_EQ(label->text(), "Patienter");

    // A language without a module changes nothing.
    TLanguageManager::SwitchLanguage(1036);
    EXPECT_EQ(window.windowTitle(), "Patienter");
}

} // namespace
