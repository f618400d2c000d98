/*
 * Shows messages and questions in modal Qt boxes and turns the clicked button back into a modal
 * result. One table ties each button flag to its result, label and role; Ask walks it to add the
 * wanted buttons and then looks the clicked one up among those it added. ShowMessage and Ask both
 * set their text through SetMessageText, so tabbed text looks the same in either.
 */
#include "shell/services/message_box_ui_services.h"

#include "core/environment/settings_paths.h"
#include "shell/services/dialog_parent.h"
#include "shell/services/tabbed_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType Type)
{
    switch (Type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// One row per button Ask can offer; a flag without a row here adds no button.
struct TButtonText
{
    // A bit position, not a mask: Ask tests 1u << Button against the requested set.
    TMsgDlgBtn Button;
    TModalResult Result;
    // Only marked for translation here; Ask translates it when the box is built, so the translator
    // installed at that time applies.
    const char *Text;
    QMessageBox::ButtonRole Role;
};

// In the order the buttons stand in the box.
constexpr std::array<TButtonText, 10> ButtonTexts{{
    {mbYes, mrYes, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&Yes"), QMessageBox::YesRole},
    {mbNo, mrNo, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&No"), QMessageBox::NoRole},
    {mbOK, mrOk, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "OK"), QMessageBox::AcceptRole},
    {mbCancel, mrCancel, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "Cancel"), QMessageBox::RejectRole},
    {mbAbort, mrAbort, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&Abort"), QMessageBox::RejectRole},
    {mbRetry, mrRetry, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&Retry"), QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&Ignore"), QMessageBox::AcceptRole},
    {mbAll, mrAll, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "&All"), QMessageBox::YesRole},
    {mbNoToAll, mrNoToAll, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "N&o to All"), QMessageBox::NoRole},
    {mbYesToAll, mrYesToAll, QT_TRANSLATE_NOOP("TMessageBoxUIServices", "Yes to &All"), QMessageBox::YesRole},
}};

// The fallback covers boxes shown while the edition name is still empty.
QString Title() { return EditionName.isEmpty() ? QString::fromLatin1(IntensiveCareEditionName) : EditionName; }

} // namespace

void SetMessageText(QMessageBox &Box, const QString &Text)
{
    if (Text.contains(u'\t')) {
        // The format is set explicitly because the text is now HTML; TabbedTextAsHtmlTable has
        // escaped the cells.
        Box.setTextFormat(Qt::RichText);
        Box.setText(TabbedTextAsHtmlTable(Text));
    } else {
        Box.setText(Text);
    }
}

void TMessageBoxUIServices::ShowMessage(const QString &text, TMsgDlgType type)
{
    // The box starts with an empty text so that SetMessageText alone decides how the text is
    // shown.
    QMessageBox box(IconOf(type), Title(), QString(), QMessageBox::Ok, DialogParent());
    SetMessageText(box, text);
    box.exec();
}

TModalResult TMessageBoxUIServices::Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox box(IconOf(type), Title(), QString(), QMessageBox::NoButton, DialogParent());
    SetMessageText(box, text);
    // Pairs each added button with its result, because the value exec returns for buttons added by
    // text and role does not identify a modal result.
    std::vector<std::pair<QAbstractButton *, TModalResult>> made;
    for (const TButtonText &b : ButtonTexts)
        if (buttons & (1u << b.Button))
            made.emplace_back(box.addButton(QCoreApplication::translate("TMessageBoxUIServices", b.Text), b.Role),
                              b.Result);
    // QMessageBox would add an OK button by itself, but that one would be missing from the list
    // and its click would not give mrOk.
    if (made.empty())
        made.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
    box.exec();
    for (const auto &[button, result] : made)
        if (box.clickedButton() == button)
            return result;
    // Closed without a button: the answer of Escape, which is Cancel where the box has it (a
    // box taken away unanswered never drops what it asked about).
    if (buttons & (1u << mbCancel))
        return mrCancel;
    // A set without Cancel, such as Yes and No, gets its answer from DefaultAnswer.
    return DefaultAnswer(buttons);
}

// Qt stacks override cursors, so each call needs its own EndHourglass; with two nested calls the
// first EndHourglass still leaves the wait cursor on.
void TMessageBoxUIServices::BeginHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TMessageBoxUIServices::EndHourglass() { QApplication::restoreOverrideCursor(); }

void TMessageBoxUIServices::Beep() { QApplication::beep(); }
