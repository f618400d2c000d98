#pragma once

#include "platform/base/exception.h"

// A registry operation that failed: a value of another type than asked for, a missing value, a
// key that cannot be opened for writing, a settings file that cannot be read or saved.
class ERegistryException : public Exception
{
public:
    using Exception::Exception;
};
