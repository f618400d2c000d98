#include "shell/main/template_pages/template_pages_part.h"

#include "core/environment/idle_detector.h"
#include "shell/templates/template_controller.h"

#include <QMenu>
#include <QTabBar>

QTabBar &TTemplatePagesPart::CreateTabControlPatients(QWidget &Parent)
{
    FTabControlPatients = new QTabBar(&Parent);
    FTabControlPatients->setObjectName(QStringLiteral("TabControlPatients"));
    FTabControlPatients->setShape(QTabBar::RoundedWest);
    FTabControlPatients->setAutoFillBackground(true);
    return *FTabControlPatients;
}

QTabBar &TTemplatePagesPart::CreateTabSetTemplate(QWidget &Parent)
{
    FTabSetTemplate = new QTabBar(&Parent);
    FTabSetTemplate->setObjectName(QStringLiteral("TabSetTemplate"));
    FTabSetTemplate->setShape(QTabBar::RoundedSouth);
    FTabSetTemplate->setAutoFillBackground(true);
    return *FTabSetTemplate;
}

void TTemplatePagesPart::CreateIdleDetector(QObject &Owner) { FIdleDetector1 = new TIdleDetector(&Owner); }

void TTemplatePagesPart::CreateTemplateController(QObject &Owner)
{
    FTemplateController1 = new TTemplateController(&Owner);
    FTemplateController1->setObjectName(QStringLiteral("TemplateController1"));
}

QMenu &TTemplatePagesPart::CreatePopupJUX(QWidget &Owner)
{
    FpopupJUX = new QMenu(&Owner);
    FpopupJUX->setObjectName(QStringLiteral("popupJUX"));
    return *FpopupJUX;
}

void TTemplatePagesPart::SetfrmJuxTemplateSettings(QWidget *Value) { FfrmJuxTemplateSettings = Value; }

void TTemplatePagesPart::SetTemplatePath(const QString &Value)
{
    FTemplatePath = Value;
    if (!FTemplatePath.endsWith(QLatin1Char('/')))
        FTemplatePath += QLatin1Char('/');
}
