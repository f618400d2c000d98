#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QTranslator;

// Switches the user-interface language. A language module is a Qt translation file beside the
// program, named after the program file with the language's three-letter abbreviation
// ("juxvorel.SVE.qm"). Windows in this program set their texts again in place when they receive
// the language-change event, so a switch updates every open window without recreating it.
class TLanguageManager
{
public:
    TLanguageManager() = delete;

    // The integer value "Language" (a Windows locale identifier) of the current user's Key;
    // without it, the identifier of the system locale, or 1033 when the locale has none.
    static uint32_t GetLanguage(const QString &Key);
    static uint32_t GetLanguage(const QString &Key, const QLocale &SystemLocale);

    // Loads the module of the locale (or, failing that, the first in name order whose
    // abbreviation differs in the third letter) and makes it the program's translation, releasing
    // the previous one. nullptr when nothing was loaded; the translation in use stays then.
    static QTranslator *LoadNewResourceModule(uint32_t Locale);
    // Sends every open window the language-change event.
    static void ReinitializeForms();
    // Start-up calls SwitchLanguage(GetLanguage(RegPathGeneral)) before the first window.
    static void SwitchLanguage(uint32_t newLanguage);

    // The program file the modules sit beside; tests point it elsewhere. Empty restores the
    // running program's own.
    static void SetProgramPath(const QString &path);
    // Every known locale whose own module lies beside the program, by name ("Swedish (Sweden)")
    // and identifier, in the order of the table.
    static std::vector<std::pair<QString, uint32_t>> AvailableLanguages();
    // Removes the loaded module, for tests.
    static void UnloadResourceModule();
};

// The Windows locale identifiers this program knows, with their locales and abbreviations.
// LocaleAbbreviation is empty for an unknown identifier; LocaleIdentifier is 0 for a locale
// whose language is not in the table.
QString LocaleAbbreviation(uint32_t localeIdentifier);
uint32_t LocaleIdentifier(const QLocale &locale);
