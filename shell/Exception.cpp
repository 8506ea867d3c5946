/*
 * Builds exceptions and punctuates message text.
 */
#include "shell/Exception.h"

// utf8_ is converted from message_, not the moved-from parameter, so message_ must stay declared
// before it.
Exception::Exception(QString message)
    : message_(std::move(message))
    , utf8_(message_.toStdString())
    , address_(__builtin_return_address(0))
{
}

Exception::~Exception() = default;

QString WithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}
