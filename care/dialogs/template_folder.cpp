/*
 * Answers the template folder from a replaceable source, asked anew on each call, or from the
 * per-user default.
 */
#include "care/dialogs/template_folder.h"

#include "core/environment/settings_paths.h"

namespace {

TTemplateFolderSource &InstalledSource()
{
    static TTemplateFolderSource source;
    return source;
}

} // namespace

void SetTemplateFolderSource(TTemplateFolderSource Source) { InstalledSource() = std::move(Source); }

QString TemplateFolder()
{
    const TTemplateFolderSource &source = InstalledSource();
    QString folder = source ? source() : UserDataFolder + QStringLiteral("Template/");
    // "data/T" becomes "data/T/"; an empty answer stays empty instead of turning into the root
    // folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
