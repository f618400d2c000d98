#pragma once

#include <QString>
#include <exception>

// Failures carry a message that the user sees in a box, as everywhere in this program.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    ~Exception() override = default;

    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that does not convert to a number or a date.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A file or folder operation that failed.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};
