#include "platform/plugins/shared_gl_context.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Qt's own hooks for the context that AA_ShareOpenGLContexts would have made; the web engine
// reads the context through them.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

QOpenGLContext *OwnSharedGlContext = nullptr;

void DeleteOwnSharedGlContext()
{
    if (qt_gl_global_share_context() == OwnSharedGlContext)
        qt_gl_set_global_share_context(nullptr);
    delete OwnSharedGlContext;
    OwnSharedGlContext = nullptr;
}

} // namespace

void ProvideSharedGlContext()
{
    if (qt_gl_global_share_context())
        return;
    OwnSharedGlContext = new QOpenGLContext;
    OwnSharedGlContext->setFormat(QSurfaceFormat::defaultFormat());
    // As Qt does at the application's start: a context that could not be made is still the one
    // shared (the engine then draws without the driver).
    OwnSharedGlContext->create();
    qt_gl_set_global_share_context(OwnSharedGlContext);
    qAddPostRoutine(DeleteOwnSharedGlContext);
}
