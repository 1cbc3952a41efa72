#pragma once

#include <QString>

#include <exception>

// The run-time errors of the program, carried by the platform's own numbers so that
// every handler can apply its table of "error N does this".
class VbError : public std::exception
{
public:
    enum Number : long {
        ReturnWithoutGosub = 3,
        TypeMismatch = 13,
        FileNotFound = 53,
        FileAlreadyOpen = 55,
        DiskFull = 61,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,
        PrinterError = 482,
        ArgumentsWrongType = 3001,
        NoCurrentRecord = 3021,
        // The row a write was to change is no longer as it was read: another connection saved it.
        RowChanged = 3197,
        ProviderError = static_cast<long>(0x80004005),
        ProviderConstraint = static_cast<long>(0x80040E3E),
    };

    // nativeCode: the database engine's own result code behind a provider error (SQLite's
    // 5 busy, 26 not a database, ...), 0 when there is none.
    VbError(long number, QString description, int nativeCode = 0);

    long number() const noexcept { return m_number; }
    int nativeCode() const noexcept { return m_nativeCode; }
    const QString& description() const noexcept { return m_description; }
    // The description as a user reads it: without the statement a database error names for
    // whoever debugs it ("... [SELECT ...]").
    QString reason() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // The platform's own wording for the numbers above, used where no description is given.
    static QString standardText(long number);

private:
    long m_number;
    int m_nativeCode = 0;
    QString m_description;
    QByteArray m_what;
};

[[noreturn]] void raiseVbError(long number, const QString& description = QString(), int nativeCode = 0);
