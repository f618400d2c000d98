#pragma once

#include <QDialog>
#include <QIcon>
#include <QVariant>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Deactivate Patient": one item picked from a list of large icons. Items without data come
// first, then those with data by caption (case-sensitive). A double click answers OK; OK is
// greyed while nothing is picked.
class TfrmIconDialog : public QDialog
{
public:
    explicit TfrmIconDialog(QWidget *AOwner = nullptr);
    ~TfrmIconDialog() override;

    // Data that is not valid counts as none.
    QListWidgetItem *AddItem(const QString &Caption, const QIcon &Image, const QVariant &Data);
    QListWidgetItem *GetSelectedItem() const;

    QLabel *GetlblText() const { return lblText; }
    QListWidget *Getlview() const { return lview; }
    QPushButton *GetbtnOK() const { return btnOK; }
    QPushButton *GetbtnCancel() const { return btnCancel; }

    static constexpr int kMinimumWidth = 400;
    static constexpr int kMinimumHeight = 300;

protected:
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    void Arrange();

    QLabel *lblText;
    QListWidget *lview;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
