#pragma once

#include "platform/base/exception.h"

// A formula text that does not parse; carries only its message.
class EExpressionParseError : public Exception
{
public:
    using Exception::Exception;
};
