#pragma once

#include <QWidget>

// A borderless panel that holds one control filling it. With EraseBackground false it neither
// erases nor paints anything, so a plot that covers it draws without flicker.
class TContainerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TContainerPanel(QWidget *parent = nullptr);

    bool GetEraseBackground() const { return FEraseBackground; }
    void SetEraseBackground(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FEraseBackground = true;
};
