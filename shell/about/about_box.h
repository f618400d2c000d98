#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// The about box: the product picture, name and version, and on request the versions of the
// collect programs registered on the machine. Made borderless on black; MakeAboutBox turns it
// into the dialog the Help menu shows.
class TfrmAbout : public QDialog
{
public:
    explicit TfrmAbout(QWidget *AOwner = nullptr);

    // Button-face colour, timer off, OK and the bottom line shown, a dialog frame with the
    // system menu only, sized to what it shows and centred.
    void MakeAboutBox();

    // Closing is allowed only once the timer is off.
    bool FormCloseQuery() const;
    void Timer1Timer();
    void btnOKClick();
    // The credits, in a message.
    void lblQyvScopeClick();
    // Shows the versions list, filled afresh, or hides it.
    void lblVersionClick();

    QLabel *Image1 = nullptr;
    QLabel *lblQyvScopeShadow = nullptr;
    QLabel *lblQyvScope = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblFullVersion = nullptr;
    QLabel *lblRegion = nullptr;
    QTreeWidget *listviewVersions = nullptr;
    QFrame *bevelBottomLine = nullptr;
    QPushButton *btnOK = nullptr;
    QTimer *Timer1 = nullptr;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FormCreate();
    void FormShow();
    void FillVersionsList();
    void FitVersionColumns();
    // The list (when shown), the bottom line and OK below the picture.
    void PlaceBottomControls();
    // Sized to what it shows, OK at the right; centred on the screen when Center is set.
    void LayOut(bool Center);
};

// The Help menu's About: when no about box is open, makes one into a dialog, shows it modally
// (through RunModal) and frees it; answers whether it did.
bool ShowAboutBox(QWidget *Parent);
