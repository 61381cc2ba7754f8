#pragma once
// The one error type the program raises: the handler guard shows message() in the standard error box.

#include <QByteArray>
#include <QString>
#include <exception>

class KovaltError : public std::exception {
public:
    explicit KovaltError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
