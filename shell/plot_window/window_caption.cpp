/*
 * Builds a window caption by splitting the first series caption into words, keeping those found in
 * all the others, and shortening the result.
 */
#include "shell/plot_window/window_caption.h"

#include "core/text/text_routines.h"

namespace {

constexpr int WindowCaptionLimit = 40;

// Words parted by blanks and control characters.
QStringList WordsOfCaption(const QString &Caption)
{
    QStringList words;
    QString word;
    for (const QChar c : Caption) {
        if (c.unicode() <= 32) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace

QString AutomaticWindowCaption(const QStringList &SeriesCaptions)
{
    if (SeriesCaptions.isEmpty())
        return {};
    QString caption = SeriesCaptions.front();
    if (SeriesCaptions.size() > 1) {
        QStringList kept;
        for (const QString &word : WordsOfCaption(caption.trimmed())) {
            bool everywhere = true;
            // The test finds parts of words too: "rate" is kept if another caption has "rates".
            // "Heart rate left" and "Heart rate right" give "Heart rate". The loop stops at the
            // first caption without the word.
            for (qsizetype i = 1; i < SeriesCaptions.size() && everywhere; ++i)
                everywhere = SeriesCaptions[i].contains(word, Qt::CaseSensitive);
            if (everywhere)
                kept << word;
        }
        // With no word in common, the first caption stays whole.
        if (!kept.isEmpty())
            caption = kept.join(QLatin1Char(' '));
    }
    return TruncateWithEllipsis(caption, WindowCaptionLimit);
}
