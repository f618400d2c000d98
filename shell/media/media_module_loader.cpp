#include "shell/media/media_module_loader.h"

#include "platform/plugins/shared_gl_context.h"
#include "shell/media/media_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <memory>
#include <vector>

namespace {

QString &GivenMediaModuleFile()
{
    static QString fileName;
    return fileName;
}

// The loaders of the modules loaded: kept, and their modules never unloaded, for the web engine
// and the media back end keep threads and allocations for the whole process.
struct TLoadedMediaModule
{
    QString FileName;
    QPluginLoader *Loader;
};

std::vector<TLoadedMediaModule> &LoadedMediaModules()
{
    static auto *loaded = new std::vector<TLoadedMediaModule>();
    return *loaded;
}

QString MediaModuleText(const char *Text) { return QCoreApplication::translate("MediaModule", Text); }

} // namespace

QString MediaModuleFile()
{
    const QString &given = GivenMediaModuleFile();
    return given.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/vorel_media.so") : given;
}

void SetMediaModuleFile(const QString &FileName) { GivenMediaModuleFile() = FileName; }

IMediaModule *LoadMediaModule(QString &Error)
{
    const QString fileName = QFileInfo(MediaModuleFile()).absoluteFilePath();
    for (const TLoadedMediaModule &loaded : LoadedMediaModules())
        if (loaded.FileName == fileName)
            return qobject_cast<IMediaModule *>(loaded.Loader->instance());
    if (!QFileInfo(fileName).isFile()) {
        Error = MediaModuleText("the file is missing");
        return nullptr;
    }
    // The web engine looks for the shared context as it loads, before the module's code runs.
    ProvideSharedGlContext();
    auto loader = std::make_unique<QPluginLoader>(fileName);
    QObject *instance = loader->instance();
    auto *module = qobject_cast<IMediaModule *>(instance);
    if (!module) {
        Error = instance ? MediaModuleText("the file holds another module") : loader->errorString();
        loader->unload();
        return nullptr;
    }
    LoadedMediaModules().push_back({fileName, loader.release()});
    return module;
}
