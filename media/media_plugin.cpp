/*
 * Builds the module's web view, video display and frame player, each handed to its Qt parent,
 * which deletes it when the parent itself goes.
 */
#include "media/media_plugin.h"

#include "media/engine_web_browser.h"
#include "media/video_frame_seeker.h"
#include "shell/web/web_browser_control.h"

#include <QVideoWidget>

TWebBrowserControl *TMediaPlugin::NewWebBrowser(QWidget *Parent) { return NewEngineWebBrowser(Parent); }

QWidget *TMediaPlugin::NewVideoDisplay(QWidget *Parent) { return new QVideoWidget(Parent); }

TVideoFramePlayer *TMediaPlugin::NewVideoFramePlayer(QObject *Parent) { return new TVideoFrameSeeker(Parent); }
