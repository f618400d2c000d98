/*
 * Adapts the Qt WebEngine view to the shell's browser control. Signals of the view and its page
 * are passed on to the control's callbacks, while calls on the control go to the view's own
 * functions. Loads run asynchronously, so a call that starts one returns before the page is there,
 * and its outcome arrives through the callbacks.
 */
#include "media/engine_web_browser.h"

#include "shell/web/web_browser_control.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

class TEngineWebBrowser : public QWebEngineView, public TWebBrowserControl
{
public:
    explicit TEngineWebBrowser(QWidget *Parent) : QWebEngineView(Parent)
    {
        // A local page reads no other local file: the window opens what its address names, and
        // a page may not reach beyond itself.
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            // Each callback is tested when its signal fires, so it may be set after construction
            // or left empty.
            if (OnBeforeNavigate)
                OnBeforeNavigate();
        });
        connect(this, &QWebEngineView::loadFinished, this, [this] {
            // The engine keeps a zoom per site; the window's holds for every page.
            setZoomFactor(FZoomFactor);
            if (OnNavigateComplete)
                OnNavigateComplete();
        });
        connect(this, &QWebEngineView::titleChanged, this, [this](const QString &Title) {
            if (OnTitleChange)
                OnTitleChange(Title);
        });
        connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString &Url) {
            if (OnStatusTextChange)
                OnStatusTextChange(Url);
        });
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus Status) {
                    // A normal end of the render process is no failure; a crash, a kill or an
                    // abnormal exit is reported.
                    if (Status != QWebEnginePage::NormalTerminationStatus && OnEngineFailed)
                        OnEngineFailed();
                });
    }

    QWidget &Widget() override { return *this; }
    void Navigate(const QUrl &Url) override { load(Url); }
    bool GoBack() override
    {
        // The answer tells the caller whether there was a page to go to, not whether it has
        // loaded.
        if (!history()->canGoBack())
            return false;
        back();
        return true;
    }
    bool GoForward() override
    {
        if (!history()->canGoForward())
            return false;
        forward();
        return true;
    }
    void Refresh() override { reload(); }
    void Stop() override { stop(); }
    void SetZoomFactor(double Factor) override
    {
        // Kept besides being applied, because the loadFinished handler sets it again after each
        // load.
        FZoomFactor = Factor;
        setZoomFactor(Factor);
    }
    QUrl LocationURL() const override { return url(); }
    QString LocationName() const override { return title(); }

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType) override
    {
        // The callback supplies the control that takes the new page. The cast gives null when that
        // control is not of this class, and null makes the engine open no window.
        return OnNewWindow ? dynamic_cast<TEngineWebBrowser *>(OnNewWindow()) : nullptr;
    }

private:
    double FZoomFactor = 1.0;
};

} // namespace

TWebBrowserControl *NewEngineWebBrowser(QWidget *Parent) { return new TEngineWebBrowser(Parent); }
