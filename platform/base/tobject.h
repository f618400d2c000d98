#pragma once

#include <QObject>
#include <QString>

// Root of the class hierarchy the stored formats know: files store ClassName() texts, so every
// class that is stored by name answers its exact name.
class TObject
{
public:
    virtual ~TObject() = default;
    virtual QString ClassName() const { return QStringLiteral("TObject"); }
};

// An object that can copy another one's state.
class TPersistent : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TPersistent"); }
    // Copies Source; by default asks Source to copy itself into this object (AssignTo).
    virtual void Assign(const TPersistent &Source);

protected:
    // Raises "Cannot assign a <Source> to a <Dest>." unless a class knows how.
    virtual void AssignTo(TPersistent &Dest) const;
};

// A non-visual part owned by another QObject (its owner is its parent).
class TComponent : public QObject, public TPersistent
{
public:
    explicit TComponent(QObject *Owner = nullptr) : QObject(Owner) {}
    QString ClassName() const override { return QStringLiteral("TComponent"); }
};
