#pragma once

#include <QString>
#include <memory>

class TExternalParameter;
class TMonitorDataGroup;
class TParameterSerie;

// The identifier every item of the own-file reader carries.
inline const QString kVeltrascanIdentifier = QStringLiteral("Vorel");

// The item of one recorded parameter below Father (a monitor group or one of its place groups):
// assigned from it, placed at the recording, with the group's patient and the parameter's
// identity, captioned with the parameter's name.
std::unique_ptr<TExternalParameter> NewParameterItem(const TMonitorDataGroup &Father, const TParameterSerie &Parameter);
