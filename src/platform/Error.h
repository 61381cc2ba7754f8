#pragma once
// The one error type the program raises: the handler guard shows message() in the standard error box,
// with detail(), when there is one, behind the box's "Show Details..." button.

#include <QByteArray>
#include <QString>
#include <exception>

class KovaltError : public std::exception {
public:
    explicit KovaltError(QString message, QString detail = {})
        : m_message(std::move(message)), m_detail(std::move(detail)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const QString& detail() const noexcept { return m_detail; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_utf8;
};
