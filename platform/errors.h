#pragma once
// The program's error classes: conversion errors, file errors, warnings and
// the printing component's errors. Every error carries the text the user
// sees; the error report adds the full stop.

#include <QString>
#include <exception>

namespace platform {

class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not an integer.
class EConvertError : public Error {
public:
    using Error::Error;
};

// A file that cannot be opened, created, read or written.
class EInOutError : public Error {
public:
    using Error::Error;
};

// No usable printer, or a printer operation that failed.
class EPrinter : public Error {
public:
    using Error::Error;
};

// A condition the user is warned about in an "Uyarı" box rather than in the
// error report; the command is abandoned all the same.
class EWarning : public Error {
public:
    using Error::Error;
};

// A message as the error report shows it: with a full stop after it, unless
// it already ends in punctuation of its own.
inline QString withFullStop(QString text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    return text;
}

} // namespace platform
