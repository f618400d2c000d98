#pragma once

#include <QString>
#include <QTextEdit>
#include <memory>
#include <vector>

class QMimeData;
class QTextDocument;

// A plain text with the lines longer than Piece broken into paragraphs of Piece characters, for
// showing; Breaks are the positions of the line breaks put in, in the text as broken.
struct TShownText
{
    QString Text;
    std::vector<int> Breaks;
};
TShownText BreakLongLines(const QString &Text, int Piece);

// The text editor of the rich-text window. A read-only text may be shown with its longest lines
// broken into paragraphs (the layout of a paragraph is made again, whole, at every click and key
// in it, so one of millions of characters held the program a second or more each time); what
// leaves the editor (a copy, a save) is the text as it was, without those breaks.
class TShownTextEditor : public QTextEdit
{
public:
    explicit TShownTextEditor(QWidget *Parent) : QTextEdit(Parent) {}

    // The text shown with its long lines broken (none when the text has none).
    void SetShownText(const TShownText &Shown);
    bool HasShownBreaks() const { return !FBreaks.empty(); }
    // For a document filled otherwise, which has no breaks of the editor's.
    void ForgetShownBreaks() { FBreaks.clear(); }
    // The document as it was before its lines were broken for showing.
    std::unique_ptr<QTextDocument> WholeDocument() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    std::vector<int> FBreaks;
};
