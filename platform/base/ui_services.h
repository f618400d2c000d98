#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

// What code below the shell may ask of the user interface: it never opens a dialog itself. The
// shell installs an implementation over QMessageBox; tests install a RecordingUIServices.

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll };
enum TModalResult : uint8_t {
    mrNone,
    mrOk,
    mrCancel,
    mrAbort,
    mrRetry,
    mrIgnore,
    mrYes,
    mrNo,
    mrAll,
    mrNoToAll,
    mrYesToAll
};

// A set of buttons, bit n standing for TMsgDlgBtn n.
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> buttons)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn b : buttons)
        set = static_cast<TMsgDlgButtons>(set | (1u << b));
    return set;
}

class IUIServices
{
public:
    virtual ~IUIServices() = default;
    // A message box with an OK button.
    virtual void ShowMessage(const QString &text, TMsgDlgType type) = 0;
    // A question with the given buttons; answers the button chosen.
    virtual TModalResult Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // The hourglass, nested: shown from the first Begin to the matching last End.
    virtual void BeginHourglass() = 0;
    virtual void EndHourglass() = 0;
    // The system's short warning sound, for a refusal that needs no words.
    virtual void Beep() = 0;
};

// Installs the process-wide implementation (nullptr removes it); without one, messages go to the
// log and questions answer the first of No, Cancel and OK that they offer.
void SetUIServices(std::unique_ptr<IUIServices> services);
IUIServices &UIServices();

// Shows the hourglass for the lifetime of the object.
class THourglass
{
public:
    THourglass() { UIServices().BeginHourglass(); }
    ~THourglass() { UIServices().EndHourglass(); }
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;
};

// Keeps what was shown and asked, and gives queued answers (else the first offered of No,
// Cancel and OK).
class RecordingUIServices : public IUIServices
{
public:
    struct Entry
    {
        QString Text;
        TMsgDlgType Type;
        TMsgDlgButtons Buttons; // 0 for a message
    };

    void ShowMessage(const QString &text, TMsgDlgType type) override;
    TModalResult Ask(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) override;
    void BeginHourglass() override
    {
        ++HourglassDepth;
        ++HourglassCount;
    }
    void EndHourglass() override { --HourglassDepth; }
    void Beep() override { ++BeepCount; }

    void QueueAnswer(TModalResult answer) { FAnswers.append(answer); }
    QStringList Texts() const;

    QList<Entry> Entries;
    int HourglassDepth = 0;
    int HourglassCount = 0;
    int BeepCount = 0;

private:
    QList<TModalResult> FAnswers;
};

TModalResult DefaultAnswer(TMsgDlgButtons buttons);
