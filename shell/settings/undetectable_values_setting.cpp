/*
 * Translates the setting both ways through one table, so that a text written by one function is
 * recognised by the other.
 */
#include "shell/settings/undetectable_values_setting.h"

#include <array>
#include <utility>

namespace {

// The first entry is also what UndetectableValuesText falls back to for a value not listed.
const std::array<std::pair<TUndetectableValues, const char *>, 3> Texts{{
    {uvInclude, "Include"},
    {uvSetToZero, "SetToZero"},
    {uvSkip, "Skip"},
}};

} // namespace

TUndetectableValues UndetectableValuesSetting(const std::optional<bool> &OlderSetToZero,
                                              const std::optional<QString> &Text)
{
    // Older true with the text "Skip" gives uvSkip; with "skip" it stays uvSetToZero.
    TUndetectableValues result = OlderSetToZero.value_or(false) ? uvSetToZero : uvInclude;
    if (Text) {
        for (const auto &[value, text] : Texts)
            if (*Text == QLatin1String(text))
                result = value;
    }
    return result;
}

QString UndetectableValuesText(TUndetectableValues Value)
{
    for (const auto &[value, text] : Texts)
        if (value == Value)
            return QLatin1String(text);
    return QLatin1String(Texts.front().second);
}
