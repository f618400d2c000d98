#pragma once

#include "shell/media/media_module.h"

#include <QObject>

// The web and video module as the shell's loader finds it.
class TMediaPlugin : public QObject, public IMediaModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VorelMediaModuleIid)
    Q_INTERFACES(IMediaModule)

public:
    TWebBrowserControl *NewWebBrowser(QWidget *Parent) override;
    QWidget *NewVideoDisplay(QWidget *Parent) override;
    TVideoFramePlayer *NewVideoFramePlayer(QObject *Parent) override;
};
