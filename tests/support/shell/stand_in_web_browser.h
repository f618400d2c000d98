#pragma once

#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/web/inet_browser.h"
#include "shell/web/web_browser_control.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>
#include <QWidget>
#include <vector>

// A browser control that records what the window asks of it and answers as it is told; tests
// raise its events themselves.
class TStandInWebBrowser : public QWidget, public TWebBrowserControl
{
public:
    explicit TStandInWebBrowser(QWidget *Parent) : QWidget(Parent) { setFocusPolicy(Qt::StrongFocus); }

    QWidget &Widget() override { return *this; }
    void Navigate(const QUrl &Url) override
    {
        Navigated.push_back(Url);
        Location = Url;
    }
    bool GoBack() override { return CanGoBack; }
    bool GoForward() override { return CanGoForward; }
    void Refresh() override { ++Refreshes; }
    void Stop() override { ++Stops; }
    void SetZoomFactor(double Factor) override { ZoomFactor = Factor; }
    QUrl LocationURL() const override { return Location; }
    QString LocationName() const override { return Title; }

    std::vector<QUrl> Navigated;
    QUrl Location;
    QString Title;
    bool CanGoBack = true;
    bool CanGoForward = true;
    int Refreshes = 0;
    int Stops = 0;
    double ZoomFactor = 1.0;
};

// New web windows get stand-ins while it lives.
class TStandInWebBrowsers
{
public:
    TStandInWebBrowsers()
    {
        TfrmINetBrowser::SetControlFactory([](QWidget *Parent) { return new TStandInWebBrowser(Parent); });
    }
    ~TStandInWebBrowsers() { TfrmINetBrowser::SetControlFactory(nullptr); }
    TStandInWebBrowsers(const TStandInWebBrowsers &) = delete;
    TStandInWebBrowsers &operator=(const TStandInWebBrowsers &) = delete;

    static TStandInWebBrowser &Of(TfrmINetBrowser &Window)
    {
        return dynamic_cast<TStandInWebBrowser &>(Window.WebBrowser);
    }
    // The web windows of the main window's work area, in the order they were made.
    static std::vector<TfrmINetBrowser *> Windows(const TfrmMain &Main)
    {
        std::vector<TfrmINetBrowser *> found;
        for (QMdiSubWindow *child : Main.Frame().Children())
            if (auto *web = dynamic_cast<TfrmINetBrowser *>(child))
                found.push_back(web);
        return found;
    }
};
