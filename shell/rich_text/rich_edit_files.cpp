// The rich-text window's files: opening, showing a text, saving, printing and closing.

#include "shell/rich_text/rich_edit_mdi_child.h"

#include "core/environment/regular_files.h"
#include "core/text/text_file_decoding.h"
#include "core/text/text_file_encoding.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/print/print_text_document.h"
#include "platform/print/printer.h"
#include "platform/rtf/rtf_writer.h"
#include "shell/app/guarded_call.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "shell/services/overwrite_question.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace {

// Moves a text between files and the rich-text window, prints it and guards unsaved changes on
// closing. Bytes are read as RTF first and as plain text when they are not RTF; on saving, the
// file name alone decides between the two forms. Loading records whether a plain text was UTF-8
// and had a mark, and WriteTo uses that to keep the encoding. Texts with very long lines are shown
// with added breaks and read-only, and the read-only state in turn decides whether saving and
// closing have anything to do.
bool IsPlainTextFileName(const QString &Name) { return Name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive); }

// The UTF-8 byte order mark: recognised at the start of a file, and written back only if the file
// had it.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Whether a text file's bytes are UTF-8 beyond plain ASCII, as the decoding took them.
bool IsUtf8Text(const QByteArray &Bytes)
{
    // The mark settles the question without looking at the rest of the bytes.
    if (Bytes.startsWith(kUtf8Mark))
        return true;
    bool ascii = true;
    for (const char byte : Bytes)
        if (static_cast<unsigned char>(byte) > 127) {
            ascii = false;
            break;
        }
    // Pure ASCII does not show which encoding was meant, so it is not counted as UTF-8 and is
    // saved through EncodeTextFileBytes.
    if (ascii)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Storing the result in a QString is what runs the decoding; hasError tells nothing about
    // these bytes before that.
    const QString text = decoder(Bytes);
    return !decoder.hasError() && !text.isNull();
}

// Beyond this many characters a line is laid out by breaking it anywhere: the search for a
// word boundary in one long line grows with the square of its length.
constexpr qsizetype LongTextLineLength = 10000;

// Answers true at the first character beyond Length, without reading on. With a Length of 3, "abc"
// is not longer but "abcd" is. The pair "\r\n" merely restarts the count twice.
bool HasLineLongerThan(const QString &Text, qsizetype Length)
{
    qsizetype lineStart = 0;
    const qsizetype size = Text.size();
    for (qsizetype i = 0; i < size; ++i)
        if (Text[i] == u'\n' || Text[i] == u'\r' || Text[i] == QChar::ParagraphSeparator)
            lineStart = i + 1;
        else if (i - lineStart >= Length)
            return true;
    return false;
}

bool HasParagraphLongerThan(const QTextDocument &Document, qsizetype Length)
{
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
        if (block.length() > Length)
            return true;
    return false;
}

} // namespace

// Only ever switches read-only on. When it answers false the flag stays as it was, so a caller
// that reuses the window has to clear it beforehand.
bool TRichEditMDIChild::ReadOnlyForALongParagraph()
{
    // Shown breaks are tested first because they have already cut the long line into short
    // paragraphs, which the paragraph test would pass as editable.
    if (!Editor->HasShownBreaks() && !HasParagraphLongerThan(*Editor->document(), LongestEditableParagraph))
        return false;
    // Without the editing flags there is no cursor, and nothing that blinks.
    Editor->setReadOnly(true);
    SetStateText(tr("Read only"));
    UIServices().ShowMessage(tr("This text has a paragraph of more than %1 characters: it is shown read-only, "
                                "since editing so long a paragraph would hold the program at every cursor blink.")
                                 .arg(LongestEditableParagraph),
                             mtInformation);
    return true;
}

// Two limits apply: a line over LongTextLineLength changes only the wrapping, while one over
// LongestEditableParagraph also gets breaks inserted for display. Those breaks are kept with the
// shown text so that WriteTo can leave them out.
void TRichEditMDIChild::SetPlainTextWhole(const QString &Text)
{
    // The text stays as it is; only where the layout breaks its lines changes.
    Editor->setWordWrapMode(HasLineLongerThan(Text, LongTextLineLength) ? QTextOption::WrapAnywhere
                                                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A line too long to edit is shown read-only, broken into paragraphs that lay out quickly.
    Editor->SetShownText(HasLineLongerThan(Text, LongestEditableParagraph)
                             ? BreakLongLines(Text, static_cast<int>(LongTextLineLength))
                             : TShownText{Text, {}});
}

// Replaces the document's content and resets what depends on it. It does not clear an earlier
// read-only state, and it returns the reading so that the caller can report a damaged file.
TRtfReading TRichEditMDIChild::LoadFromBytes(const QByteArray &Bytes)
{
    QTextDocument &document = *Editor->document();
    // Switching undo off drops the old history and keeps the loading itself from becoming a step
    // the user could undo.
    document.setUndoRedoEnabled(false);
    // The wrapping and the shown breaks of the previous text are reset here because RTF does not
    // pass through SetPlainTextWhole, which would set them anew.
    Editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Editor->ForgetShownBreaks();
    const TRtfReading reading = RtfToDocument(Bytes, document);
    if (reading == TRtfReading::NotRtf)
        SetPlainTextWhole(DecodeTextFileBytes(Bytes));
    // For RTF both flags become false, so a later save under a .txt name uses EncodeTextFileBytes.
    FTextInUtf8 = reading == TRtfReading::NotRtf && IsUtf8Text(Bytes);
    FTextWithUtf8Mark = FTextInUtf8 && Bytes.startsWith(kUtf8Mark);
    ApplyTextMargin();
    document.setUndoRedoEnabled(true);
    Editor->moveCursor(QTextCursor::Start);
    // Comes after the text and its margin are in place, since those changes would otherwise mark a
    // freshly opened file as modified.
    document.setModified(false);
    SelectionChange();
    RichEditChange();
    ReadOnlyForALongParagraph();
    return reading;
}

void TRichEditMDIChild::PerformFileOpen(const QString &AFileName)
{
    // Reading a named pipe would wait for a writer, a device would never end.
    if (IsSpecialFile(AFileName))
        throw EInOutError(NotAFileText(AFileName));
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(tr("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so the error is checked separately,
    // before the editor is touched. A failed read leaves the previous text and file name in place.
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(tr("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    // Has to come before LoadFromBytes, which may make the editor read-only again for a long
    // paragraph.
    Editor->setReadOnly(false);
    const TRtfReading reading = LoadFromBytes(bytes);
    SetFileName(AFileName);
    ActivateEditor();
    SetStateText(Editor->isReadOnly() ? tr("Read only") : QString());
    UpdatePaste();
    if (reading == TRtfReading::Damaged)
        UIServices().ShowMessage(tr("The file \"%1\" is damaged: it shows what could be read of it.").arg(AFileName),
                                 mtWarning);
}

void TRichEditMDIChild::PerformDisplayText(const QString &Text, const QString &AFileName, bool ReadOnly)
{
    QTextDocument &document = *Editor->document();
    document.setUndoRedoEnabled(false);
    SetPlainTextWhole(Text);
    ApplyTextMargin();
    document.setUndoRedoEnabled(true);
    Editor->moveCursor(QTextCursor::Start);
    // The text comes from a string and not from bytes, so there is no encoding to preserve.
    FTextInUtf8 = false;
    FTextWithUtf8Mark = false;
    SetFileName(AFileName);
    ActivateEditor();
    document.setModified(false);
    Editor->setReadOnly(ReadOnly);
    SetStateText(ReadOnly ? tr("Read only") : QString());
    // A text already shown read-only by request needs neither the check nor its message.
    if (!ReadOnly)
        ReadOnlyForALongParagraph();
    UpdatePaste();
}

// Reports a failure to the user itself and answers false, so callers only have to stop. File name
// and modified mark are left to them.
bool TRichEditMDIChild::WriteTo(const QString &Name)
{
    // The text as it was read, without the breaks put in for showing it.
    const std::unique_ptr<QTextDocument> whole = Editor->HasShownBreaks() ? Editor->WholeDocument() : nullptr;
    const QTextDocument &document = whole ? *whole : *Editor->document();
    QByteArray bytes;
    // The name decides, not how the text was read: "notes.TXT" is written as plain text, and a
    // name without that ending becomes RTF.
    if (!IsPlainTextFileName(Name))
        bytes = DocumentToRtf(document);
    else if (FTextInUtf8)
        // A file that was UTF-8 stays UTF-8, with its mark as it had one.
        bytes = (FTextWithUtf8Mark ? QByteArray(kUtf8Mark) : QByteArray()) +
                document.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
    else
        bytes = EncodeTextFileBytes(document.toPlainText());
    if (const auto failure = SaveWholeFile(Name, bytes)) {
        UIServices().ShowMessage(tr("Cannot save the file \"%1\". %2").arg(Name, *failure), mtError);
        return false;
    }
    return true;
}

bool TRichEditMDIChild::SaveFile()
{
    // A read-only text has no edits to store; true lets the caller go on as after a successful
    // save.
    if (Editor->isReadOnly())
        return true;
    if (FileName.isEmpty() || FileName == UntitledName())
        return SaveFileAs();
    if (!WriteTo(FileName))
        return false;
    // Reached only after a successful write, so a failed save keeps the text marked as modified
    // and closing still asks.
    Editor->document()->setModified(false);
    SetStateText(QString());
    return true;
}

bool TRichEditMDIChild::SaveFileAs()
{
    const QString folder = FileName == UntitledName() ? QString() : QFileInfo(FileName).path();
    const std::optional<QString> name = DialogServices().SaveFileName(
        tr("Save As"), folder, QtFileFilter(tr("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT")));
    if (!name)
        return false;
    // No and Cancel both end the whole Save As; the file dialog is not opened again.
    if (NeedsOverwriteQuestion(*name) &&
        UIServices().Ask(OverwriteQuestionText(*name), mtConfirmation, Buttons({mbYes, mbNo, mbCancel})) != mrYes)
        return false;
    if (!WriteTo(*name))
        return false;
    // The window takes the new name only once the file is written, so a failure leaves it tied to
    // its old file.
    SetFileName(*name);
    Editor->document()->setModified(false);
    // A read-only text can be saved under another name but stays read-only, so its state text is
    // kept.
    if (!Editor->isReadOnly())
        SetStateText(QString());
    return true;
}

void TRichEditMDIChild::Print()
{
    if (!ChoosePrinter())
        return;
    IPrinter &printer = ::Printer();
    printer.SetTitle(FileName);
    printer.BeginDoc();
    try {
        PrintTextDocument(printer, *Editor->document());
    } catch (...) {
        // Ends the started job before the error travels on, so that it is not left open. EndDoc is
        // reached only when printing ran through.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

// FileName keeps the full path for saving, while the title shows only its last part:
// "docs/notes.rtf" gives "notes.rtf - " and the application's name.
void TRichEditMDIChild::SetFileName(const QString &AFileName)
{
    FileName = AFileName;
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(QFileInfo(AFileName).fileName(), QGuiApplication::applicationDisplayName()));
}

bool TRichEditMDIChild::CloseQuery()
{
    if (!HoldsUnsavedWork())
        return true;
    switch (UIServices().Ask(tr("Save changes to %1?").arg(FileName), mtConfirmation, Buttons({mbYes, mbNo, mbCancel})))
    {
    case mrYes:
        // Closing depends on the save: if it fails or its dialog is cancelled, the window stays
        // open.
        return SaveFile();
    case mrNo:
        return true;
    default:
        return false;
    }
}

bool TRichEditMDIChild::HoldsUnsavedWork() const { return Editor->document()->isModified() && !Editor->isReadOnly(); }

// Clears only the modified mark and keeps the text; CloseQuery then agrees without asking.
void TRichEditMDIChild::ForgetUnsavedWork() { Editor->document()->setModified(false); }

bool TRichEditMDIChild::AgreeToClose()
{
    // Reset first, so that an earlier agreement does not count if CloseQuery ends in an exception.
    FCloseAgreed = false;
    RunGuarded([this] { FCloseAgreed = CloseQuery(); });
    return FCloseAgreed;
}

void TRichEditMDIChild::closeEvent(QCloseEvent *Event)
{
    // An agreement already given through AgreeToClose spares the user a second question. Otherwise
    // mayClose stays false unless CloseQuery finishes and agrees, so an error keeps the window
    // open.
    bool mayClose = FCloseAgreed;
    if (!mayClose)
        RunGuarded([&] { mayClose = CloseQuery(); });
    if (!mayClose) {
        Event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(Event);
}
