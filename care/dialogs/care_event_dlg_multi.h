#pragma once

#include "care/occurrences/care_event_occurrence_point.h"
#include "platform/base/tdatetime.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimeEdit;
class TCareInputEngine;
class TDataInputTree;

// The dialog in which care events are entered for one patient through a data-input tree over a
// care input engine. Once-only data are saved as the patient's once-only files; episodic data
// get the chosen date and time and are appended to the patient's ongoing files, several in a
// row with "Add and New". The dialog covers the screen's work area.
//
// Ownership: the engine is not owned. The copies of the saved episodic points are the dialog's
// until the caller takes them (TakeCopiedPoints), which hands them over for the open plots.
class TfrmCareEventDlgMulti : public QDialog
{
public:
    explicit TfrmCareEventDlgMulti(QWidget *AOwner = nullptr);
    ~TfrmCareEventDlgMulti() override;

    // Set by the caller before showing.
    QString BedName;
    QString PatientID;
    QString PatientLastName;
    QString PatientFirstName;
    QString DataLocation;
    bool OnceOnlyData = false;
    // The data files that the appends since SetupDialog changed, for the data browser.
    QStringList changedFiles;

    // Copies of the episodic points saved since SetupDialog.
    const std::vector<std::unique_ptr<TCareEventOccurrencePoint>> &GetListWithCopiedPoints() const
    {
        return listWithCopiedPoints;
    }
    // Hands the copies over and empties the list.
    std::vector<std::unique_ptr<TCareEventOccurrencePoint>> TakeCopiedPoints();

    // Prepares the dialog for one entry; it may serve again after Cancel. The lists of an earlier
    // use are emptied.
    void SetupDialog(TCareInputEngine *aCareInputEngine, bool isOnceOnlyData, const QString &theDataLocation);
    // Now + 30 seconds, shown to the minute with seconds 0: now rounded to the nearest minute.
    void ResetDateTime();
    // The whole days of the date picker + the time picker's fraction of a day.
    TDateTime ChosenTime() const;

    // The patient line and the tree's structure and layout; also done when the dialog shows.
    void FormShow();
    void FormResize();

    // The buttons' work.
    void bbtnAddAndNewClick();
    void bbtnAddClick();
    void btnAddRandomForAllClick();

    TDataInputTree *GetDataInputTree() const { return fDataInputTree; }
    QLabel *GetlblPatient() const { return lblPatient; }
    QGroupBox *GetgrpTime() const { return grpTime; }
    QDateEdit *GetdtDate() const { return dtDate; }
    QTimeEdit *GetdtTime() const { return dtTime; }
    QPushButton *GetbbtnAddAndNew() const { return bbtnAddAndNew; }
    QPushButton *GetbbtnAdd() const { return bbtnAdd; }
    QPushButton *GetbbtnCancel() const { return bbtnCancel; }
    QPushButton *GetbtnAddRandomForAll() const { return btnAddRandomForAll; }
    QScrollArea *GetsbxInputBox() const { return sbxInputBox; }

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // Gives every entered occurrence the chosen time.
    void StampEnteredOccurrences();
    // Saves (once-only) or appends (episodic) what is entered; false when that failed, which the
    // user has been told.
    bool AddEnteredData();
    void CopyValidOccurrences();

    QPointer<TCareInputEngine> FCareInputEngine;
    std::vector<std::unique_ptr<TCareEventOccurrencePoint>> listWithCopiedPoints;

    QLabel *lblInfo;
    QLabel *lblPatient;
    QGroupBox *grpTime;
    QDateEdit *dtDate;
    QTimeEdit *dtTime;
    QPushButton *bbtnAddAndNew;
    QPushButton *bbtnAdd;
    QPushButton *bbtnCancel;
    QPushButton *btnAddRandomForAll;
    QScrollArea *sbxInputBox;
    TDataInputTree *fDataInputTree;
};
