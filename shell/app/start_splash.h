#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The start splash: the edition's picture with the version, on top of everything and centred,
// for at least two seconds. It can be closed only after its timer has fired.
class TfrmStartSplash : public QWidget
{
public:
    explicit TfrmStartSplash(QWidget *Parent = nullptr);

    // Whether the close query allows closing (the timer has fired).
    bool CanClose() const;

    QLabel *imgSplashMub = nullptr;
    QLabel *ImageSpashJUX = nullptr;
    QLabel *imgCELabel = nullptr;
    QLabel *lblVersion = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;

private:
    void FormCreate();
    void FormShow();
    void Timer1Timer();
};
