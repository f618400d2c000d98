/*
 * Collects pointers to the usable replacements, then builds a new string while an index walks the
 * unchanged input.
 */
#include "core/persist/identity_replacement.h"

#include <algorithm>

QString ReplaceIdentityTexts(const QString &Text, const std::vector<TIdentityReplacement> &Replacements)
{
    std::vector<const TIdentityReplacement *> longestFirst;
    // An empty Old would match everywhere and advance by 0, so the loop below would never end.
    for (const TIdentityReplacement &replacement : Replacements)
        if (!replacement.Old.trimmed().isEmpty())
            longestFirst.push_back(&replacement);
    // The stable sort lets the replacement given first win among Olds of equal length.
    std::stable_sort(
        longestFirst.begin(), longestFirst.end(),
        [](const TIdentityReplacement *A, const TIdentityReplacement *B) { return A->Old.size() > B->Old.size(); });
    QString result;
    result.reserve(Text.size());
    const QStringView text(Text);
    for (qsizetype at = 0; at < text.size();) {
        const auto match = std::find_if(longestFirst.begin(), longestFirst.end(), [&](const TIdentityReplacement *R) {
            return text.mid(at).startsWith(R->Old, Qt::CaseInsensitive);
        });
        if (match == longestFirst.end()) {
            result += text[at];
            ++at;
        } else {
            result += (*match)->New;
            at += (*match)->Old.size();
        }
    }
    return result;
}
