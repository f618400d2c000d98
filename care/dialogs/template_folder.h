#pragma once

#include <QString>
#include <functional>

// The template folder of the main window, which the shell owns: the shell installs its source at
// start-up (tests install a temporary folder). Without one, the per-user data folder's
// "Template/". The folder always ends with a path separator.
using TTemplateFolderSource = std::function<QString()>;
void SetTemplateFolderSource(TTemplateFolderSource Source);
QString TemplateFolder();
