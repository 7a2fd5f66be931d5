#pragma once
// Failures are exceptions carrying the message that the error box shows.
// The class names follow the platform's exception classes so that callers
// can tell a format error from a write failure or a conversion error.

#include <QString>
#include <exception>
#include <string>

namespace anketer {

class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

#define ANKETER_EXCEPTION(Name, Base)                                                              \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    }

ANKETER_EXCEPTION(EStreamError, Exception);
ANKETER_EXCEPTION(EReadError, EStreamError);    // "Stream read error" and the format errors
ANKETER_EXCEPTION(EWriteError, EStreamError);   // "Stream write error"
ANKETER_EXCEPTION(EFOpenError, EStreamError);   // "Cannot open file ..."
ANKETER_EXCEPTION(EFCreateError, EStreamError); // "Cannot create file ..."
ANKETER_EXCEPTION(EComponentError, Exception);  // unknown component, class mismatch
ANKETER_EXCEPTION(EDateTimeError, Exception);   // a date picker refusing a date
ANKETER_EXCEPTION(ERangeError, Exception);      // "Range check error"
ANKETER_EXCEPTION(EConvertError, Exception);    // text that is no date or no integer
ANKETER_EXCEPTION(EListError, Exception);       // "List index out of bounds (%d)"
ANKETER_EXCEPTION(EEncodingError, Exception);   // a character Windows-1251 cannot store

#undef ANKETER_EXCEPTION

// The text of the application's error box for a message: a full stop is added
// when the message is not empty and its last character's code is above '.'.
QString errorBoxText(const QString &message);

// The message the user sees for a failure: an Exception's own message, "Out
// of memory" for a failed allocation, another standard exception's text, or
// "Unknown error". Both the window's error box and anketer-cli show it.
QString messageOf(const std::exception_ptr &error);

// The format error with the given code, "Ошибка в формате входного файла (доп. код #00N)".
[[noreturn]] void raiseFormatError(int code);

} // namespace anketer
