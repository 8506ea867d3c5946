#pragma once
// The program's own failures. A handler that raises one stops at that step;
// the event boundary (TApplication::Dispatch) reports it in the exception box.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override;

    // The class name shown by the start-up failure box.
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const QString& Message() const { return message_; }
    // Where the failing code was, for the start-up failure box.
    const void* Address() const { return address_; }

    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
    const void* address_;
};

// Appends the full stop that the exception boxes put after a message whose
// last character has a higher code than "." (so after letters, digits, "?"
// and ":", but not after ".", "!" or ")").
QString WithFullStop(const QString& message);
