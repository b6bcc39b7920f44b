#pragma once

#include <QString>

// The outcome of an operation that can fail: either Ok, or a kind of failure with a message that
// can be shown to the user as it stands. Cheap to copy.
class Status
{
  public:
    enum class Code { Ok, NotFound, Damaged, Unsupported, IoError, Cancelled };

    // Ok.
    Status() = default;

    static Status OK() { return {}; }

    static Status NotFound(const QString& strMessage) { return {Code::NotFound, strMessage}; }

    static Status Damaged(const QString& strMessage) { return {Code::Damaged, strMessage}; }

    static Status Unsupported(const QString& strMessage) { return {Code::Unsupported, strMessage}; }

    static Status IoError(const QString& strMessage) { return {Code::IoError, strMessage}; }

    static Status Cancelled(const QString& strMessage) { return {Code::Cancelled, strMessage}; }

    bool ok() const { return intCode == Code::Ok; }

    Code code() const { return intCode; }

    // The message, empty for Ok.
    const QString& message() const { return strMessage; }

    // "OK", or the kind of failure followed by the message, for logs of tests.
    QString ToString() const;

  private:
    Status(Code code, const QString& message) : intCode(code), strMessage(message) {}

    Code intCode = Code::Ok;
    QString strMessage;
};
