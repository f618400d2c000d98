/*
 * Turns a Windows locale identifier into a Qt translation file and keeps at most one such file
 * loaded as the program's translation. A switch goes from identifier to abbreviation, to file
 * name, to loaded translator, and the windows are told only when that whole chain has succeeded.
 * The chosen program path and the loaded translator sit in one static object that the methods
 * share without a lock, so they belong on the main thread.
 */
#include "core/environment/language_manager.h"

#include "platform/registry/registry.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTranslator>
#include <QWidget>
#include <memory>

namespace {

// One row ties a locale identifier to its Qt language and territory and to the abbreviation that
// both names the module file and, by its first two letters, finds a substitute.
struct TLocaleEntry
{
    uint32_t Identifier;
    QLocale::Language Language;
    QLocale::Territory Territory;
    const char *Abbreviation;
};

// The first entry of a language is the one a locale of another territory falls back to.
constexpr TLocaleEntry LocaleTable[] = {
    {1033, QLocale::English, QLocale::UnitedStates, "ENU"},    {2057, QLocale::English, QLocale::UnitedKingdom, "ENG"},
    {3081, QLocale::English, QLocale::Australia, "ENA"},       {4105, QLocale::English, QLocale::Canada, "ENC"},
    {1053, QLocale::Swedish, QLocale::Sweden, "SVE"},          {2077, QLocale::Swedish, QLocale::Finland, "SVF"},
    {1031, QLocale::German, QLocale::Germany, "DEU"},          {3079, QLocale::German, QLocale::Austria, "DEA"},
    {2055, QLocale::German, QLocale::Switzerland, "DES"},      {1036, QLocale::French, QLocale::France, "FRA"},
    {2060, QLocale::French, QLocale::Belgium, "FRB"},          {3084, QLocale::French, QLocale::Canada, "FRC"},
    {4108, QLocale::French, QLocale::Switzerland, "FRS"},      {3082, QLocale::Spanish, QLocale::Spain, "ESN"},
    {2058, QLocale::Spanish, QLocale::Mexico, "ESM"},          {1040, QLocale::Italian, QLocale::Italy, "ITA"},
    {1043, QLocale::Dutch, QLocale::Netherlands, "NLD"},       {2067, QLocale::Dutch, QLocale::Belgium, "NLB"},
    {1030, QLocale::Danish, QLocale::Denmark, "DAN"},          {1044, QLocale::NorwegianBokmal, QLocale::Norway, "NOR"},
    {2068, QLocale::NorwegianNynorsk, QLocale::Norway, "NON"}, {1035, QLocale::Finnish, QLocale::Finland, "FIN"},
    {1039, QLocale::Icelandic, QLocale::Iceland, "ISL"},       {1045, QLocale::Polish, QLocale::Poland, "PLK"},
    {1029, QLocale::Czech, QLocale::CzechRepublic, "CSY"},     {1051, QLocale::Slovak, QLocale::Slovakia, "SKY"},
    {1038, QLocale::Hungarian, QLocale::Hungary, "HUN"},       {1060, QLocale::Slovenian, QLocale::Slovenia, "SLV"},
    {1050, QLocale::Croatian, QLocale::Croatia, "HRV"},        {1048, QLocale::Romanian, QLocale::Romania, "ROM"},
    {1026, QLocale::Bulgarian, QLocale::Bulgaria, "BGR"},      {1032, QLocale::Greek, QLocale::Greece, "ELL"},
    {1055, QLocale::Turkish, QLocale::Turkey, "TRK"},          {1049, QLocale::Russian, QLocale::Russia, "RUS"},
    {1058, QLocale::Ukrainian, QLocale::Ukraine, "UKR"},       {1061, QLocale::Estonian, QLocale::Estonia, "ETI"},
    {1062, QLocale::Latvian, QLocale::Latvia, "LVI"},          {1063, QLocale::Lithuanian, QLocale::Lithuania, "LTH"},
    {2070, QLocale::Portuguese, QLocale::Portugal, "PTG"},     {1046, QLocale::Portuguese, QLocale::Brazil, "PTB"},
    {1037, QLocale::Hebrew, QLocale::Israel, "HEB"},           {1025, QLocale::Arabic, QLocale::SaudiArabia, "ARA"},
    {1054, QLocale::Thai, QLocale::Thailand, "THA"},           {1041, QLocale::Japanese, QLocale::Japan, "JPN"},
    {1042, QLocale::Korean, QLocale::SouthKorea, "KOR"},       {2052, QLocale::Chinese, QLocale::China, "CHS"},
    {1028, QLocale::Chinese, QLocale::Taiwan, "CHT"},
};

constexpr uint32_t EnglishUnitedStates = 1033;

struct TLanguageState
{
    QString ProgramPath;
    std::unique_ptr<QTranslator> Module;
};

TLanguageState &State()
{
    static TLanguageState state;
    return state;
}

QString ProgramPath()
{
    // An empty path means the running program's own file. It is looked up at each call, so a new
    // path counts from the next search and leaves a loaded module alone.
    const QString &path = State().ProgramPath;
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

// The module of abbreviation, or the first one in name order whose third letter differs.
QString ModuleFileName(const QString &abbreviation)
{
    const QString exact = ProgramPath() + u'.' + abbreviation + QStringLiteral(".qm");
    if (QFileInfo(exact).isFile())
        return exact;
    // With "SVF" and no such module, the pattern ends in ".SV?.qm" and finds the SVE one. With
    // "ENC" and both ENG and ENU present, ENG is taken, being first by name.
    const QFileInfo program(ProgramPath());
    const QString pattern = program.fileName() + u'.' + abbreviation.left(2) + QStringLiteral("?.qm");
    const QStringList matches = QDir(program.absolutePath()).entryList({pattern}, QDir::Files, QDir::Name);
    return matches.isEmpty() ? QString() : program.absolutePath() + u'/' + matches.first();
}

} // namespace

QString LocaleAbbreviation(uint32_t localeIdentifier)
{
    for (const TLocaleEntry &entry : LocaleTable)
        if (entry.Identifier == localeIdentifier)
            return QString::fromLatin1(entry.Abbreviation);
    return {};
}

uint32_t LocaleIdentifier(const QLocale &locale)
{
    // The exact pair is sought through the whole table before language alone counts. German in
    // Switzerland thus gives 2055, although the row for Germany stands earlier; German in
    // Luxembourg has no row and gives 1031 in the second pass.
    for (const TLocaleEntry &entry : LocaleTable)
        if (entry.Language == locale.language() && entry.Territory == locale.territory())
            return entry.Identifier;
    for (const TLocaleEntry &entry : LocaleTable)
        if (entry.Language == locale.language())
            return entry.Identifier;
    return 0;
}

uint32_t TLanguageManager::GetLanguage(const QString &Key) { return GetLanguage(Key, QLocale::system()); }

uint32_t TLanguageManager::GetLanguage(const QString &Key, const QLocale &SystemLocale)
{
    TRegistry registry;
    // The type is checked before reading, so a "Language" value stored as text is passed over like
    // a missing one and the system locale decides.
    if (registry.OpenKeyReadOnly(Key) && registry.GetDataType(QStringLiteral("Language")) == rdInteger)
        return static_cast<uint32_t>(registry.ReadInteger(QStringLiteral("Language")));
    const uint32_t identifier = LocaleIdentifier(SystemLocale);
    return identifier != 0 ? identifier : EnglishUnitedStates;
}

QTranslator *TLanguageManager::LoadNewResourceModule(uint32_t Locale)
{
    // Up to the successful load each failure returns before the shared state is touched, which is
    // what keeps the current translation in use.
    const QString abbreviation = LocaleAbbreviation(Locale);
    if (abbreviation.isEmpty())
        return nullptr;
    const QString fileName = ModuleFileName(abbreviation);
    if (fileName.isEmpty())
        return nullptr;
    auto module = std::make_unique<QTranslator>();
    if (!module->load(fileName))
        return nullptr;
    TLanguageState &state = State();
    // The new translator is installed before the old one is removed, so the program is not left
    // without a translation in between. Qt asks the latest installed translator first, so the new
    // texts win while both are there.
    QCoreApplication::installTranslator(module.get());
    if (state.Module)
        QCoreApplication::removeTranslator(state.Module.get());
    // This assignment destroys the previous translator, so pointers returned by earlier calls end
    // here. The caller gets a borrowed pointer and must not delete it.
    state.Module = std::move(module);
    return state.Module.get();
}

void TLanguageManager::ReinitializeForms()
{
    // The event is sent, not posted: each window has handled it before the next one gets it.
    // Hidden top-level windows are in the list too.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &languageChange);
    }
}

void TLanguageManager::SwitchLanguage(uint32_t newLanguage)
{
    // The module must be in place first, because the windows fetch their texts again while
    // handling the event.
    if (LoadNewResourceModule(newLanguage))
        ReinitializeForms();
}

void TLanguageManager::SetProgramPath(const QString &path) { State().ProgramPath = path; }

std::vector<std::pair<QString, uint32_t>> TLanguageManager::AvailableLanguages()
{
    std::vector<std::pair<QString, uint32_t>> languages;
    // Only exact file names count here. With just the SVE module present, 1053 is listed and 2077
    // is not, though switching to 2077 would load that same module.
    for (const TLocaleEntry &entry : LocaleTable)
        if (QFileInfo(ProgramPath() + u'.' + QString::fromLatin1(entry.Abbreviation) + QStringLiteral(".qm")).isFile())
            languages.emplace_back(QStringLiteral("%1 (%2)").arg(QLocale::languageToString(entry.Language),
                                                                 QLocale::territoryToString(entry.Territory)),
                                   entry.Identifier);
    return languages;
}

void TLanguageManager::UnloadResourceModule()
{
    TLanguageState &state = State();
    // Taken out of the application before it is destroyed; with nothing loaded, both steps do
    // nothing.
    if (state.Module)
        QCoreApplication::removeTranslator(state.Module.get());
    state.Module.reset();
}
