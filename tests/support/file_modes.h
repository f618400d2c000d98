#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The permission bits of Path as stat(2) gives them; 0 when it does not exist.
inline mode_t ModeBitsOf(const QString &Path)
{
    struct stat info
    {};
    return ::stat(QFile::encodeName(Path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Sets the process's umask for its lifetime.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t Mask) : FSaved(::umask(Mask)) {}
    ~UmaskScope() { ::umask(FSaved); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t FSaved;
};
