/*
 * Shows overlong lines in pieces and takes the added breaks out again when text leaves the editor.
 * BreakLongLines notes where it put breaks, SetShownText keeps those positions, and copying and
 * WholeDocument use them. They are ascending document positions, so they hold only while the
 * document is unchanged.
 */
#include "shell/rich_text/shown_text_editor.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

bool IsLineEnd(QChar C) { return C == u'\n' || C == u'\r' || C == QChar::ParagraphSeparator; }

} // namespace

TShownText BreakLongLines(const QString &Text, int Piece)
{
    TShownText shown;
    // Piece must be at least 1, as it divides here.
    shown.Text.reserve(Text.size() + Text.size() / Piece + 1);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (IsLineEnd(c)) {
            // One paragraph break for each line end, as the document makes of it, so that a
            // position in the text is the same position in the document.
            if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
            shown.Text += u'\n';
            lineLength = 0;
            continue;
        }
        // Tested before a character is added, so a line of exactly Piece characters gets no break.
        // With Piece 3, "abcdefg" becomes "abc", "def", "g", with breaks at 3 and 7.
        if (lineLength == Piece) {
            shown.Breaks.push_back(static_cast<int>(shown.Text.size()));
            shown.Text += u'\n';
            lineLength = 0;
        }
        shown.Text += c;
        ++lineLength;
    }
    return shown;
}

void TShownTextEditor::SetShownText(const TShownText &Shown)
{
    FBreaks = Shown.Breaks;
    setPlainText(Shown.Text);
}

std::unique_ptr<QTextDocument> TShownTextEditor::WholeDocument() const
{
    // The breaks are removed from a clone, so the shown document and its positions stay as they
    // are.
    std::unique_ptr<QTextDocument> whole(document()->clone());
    // From the last break back, so that the positions before it stay.
    QTextCursor cursor(whole.get());
    for (auto at = FBreaks.crbegin(); at != FBreaks.crend(); ++at) {
        cursor.setPosition(*at);
        cursor.deleteChar();
    }
    return whole;
}

QMimeData *TShownTextEditor::createMimeDataFromSelection() const
{
    if (FBreaks.empty() || !textCursor().hasSelection())
        return QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QString selected = cursor.selection().toPlainText();
    QString text;
    text.reserve(selected.size());
    // Skips the breaks before the selection; the rest are met in ascending order.
    auto next = std::lower_bound(FBreaks.cbegin(), FBreaks.cend(), start);
    for (int i = 0; i < selected.size(); ++i) {
        // Character i of the selection stands at start + i. In the example above, selecting 2 to 6
        // meets the break at 3 and copies "cde".
        if (next != FBreaks.cend() && *next < end && start + i == *next) {
            ++next;
            continue;
        }
        text += selected[i];
    }
    auto *mime = new QMimeData;
    mime->setText(text);
    return mime;
}
