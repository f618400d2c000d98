#pragma once

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class TSerieObject;

// The series chooser of saving a plot: some of the plot's series, or the entire plot. A tool
// window that stays on top; OK is enabled exactly while a series is selected.
class TfrmListBox : public QDialog
{
public:
    explicit TfrmListBox(QWidget *AOwner = nullptr);

    static constexpr int HelpContext = 1047;
    // The results: OK and Cancel as the standard dialog results, and the entire plot.
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int ResultEntirePlot = 12;

    // An item with Caption standing for Serie.
    void AddSerie(const QString &Caption, TSerieObject *Serie);
    std::vector<TSerieObject *> SelectedSeries() const;

    QListWidget *GetlboxItems() const { return lboxItems; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }
    QPushButton *GetbtnAll() const { return btnAll; }

    // Escape and the window's close button give Cancel's result.
    void reject() override;

private:
    void lboxItemsSelectionChanged();

    QListWidget *lboxItems;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnAll;
};

struct TListBoxSerie
{
    QString Caption;
    TSerieObject *Serie = nullptr;
};

// Shows the chooser with Caption and one item per series (through RunModal); answers
// TfrmListBox's result and, on OK, the selected series in Selected.
int ExecuteListBox(const QString &Caption, const std::vector<TListBoxSerie> &Series,
                   std::vector<TSerieObject *> &Selected, QWidget *Parent = nullptr);
