#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// The monitor programs registered machine-wide: the "Name" of every subkey of the collect
// programs' key that has a name and a default value naming an existing file (the program).
QStringList RegisteredMonitorNames();

// "Connection": one monitor connection (COM port, bed location, monitor program). The caller
// sets and reads the three combo boxes.
class TfrmEditConnection : public QDialog
{
public:
    // Locations: the bed locations the location list offers.
    explicit TfrmEditConnection(const QStringList &Locations, QWidget *AOwner = nullptr);
    ~TfrmEditConnection() override;

    QComboBox *GetcboxCOMport() const { return cboxCOMport; }
    QComboBox *GetcboxLocationNames() const { return cboxLocationNames; }
    QComboBox *GetcboxMonitorNames() const { return cboxMonitorNames; }
    QPushButton *GetbtnOK() const { return btnOK; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    QLabel *lblCOMport;
    QLabel *lblLocation;
    QLabel *lblMonitor;
    QComboBox *cboxCOMport;
    QComboBox *cboxLocationNames;
    QComboBox *cboxMonitorNames;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
