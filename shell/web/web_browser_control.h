#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The browser control that fills a web browser window: what the window asks of it and the
// events it hears from it. The program's control is the web engine's view, made by the media
// module (shell/media); tests put a stand-in in its place. The control is a widget owned through its Qt parent.
class TWebBrowserControl
{
public:
    virtual ~TWebBrowserControl() = default;

    virtual QWidget &Widget() = 0;
    virtual void Navigate(const QUrl &Url) = 0;
    // Whether there was a page to go back (forward) to; the control then goes there.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Refresh() = 0;
    virtual void Stop() = 0;
    // Every page the control shows is drawn at Factor times its size.
    virtual void SetZoomFactor(double Factor) = 0;
    virtual QUrl LocationURL() const = 0;
    virtual QString LocationName() const = 0;

    std::function<void()> OnBeforeNavigate;
    std::function<void()> OnNavigateComplete;
    std::function<void(const QString &Text)> OnStatusTextChange;
    std::function<void(const QString &Title)> OnTitleChange;
    // A page asks for a new window: the answer is the control that takes the request (nullptr
    // refuses it).
    std::function<TWebBrowserControl *()> OnNewWindow;
    // The engine could not start, or the process that shows the pages ended abnormally.
    std::function<void()> OnEngineFailed;
};

// Makes the browser control of a new web browser window, as a child of Parent.
using TWebBrowserControlFactory = std::function<TWebBrowserControl *(QWidget *Parent)>;
