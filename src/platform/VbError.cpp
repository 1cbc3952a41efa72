/*
 * Builds the exceptions behind the program's run-time errors: each keeps the platform number, an
 * optional engine code and a description, with the standard wording for the number when no
 * description is given.
 */
#include "platform/VbError.h"

// m_description is declared before m_what, so it is filled (with the standard text if needed)
// before the what() text is built from it.
VbError::VbError(long number, QString description, int nativeCode)
    : m_number(number)
    , m_nativeCode(nativeCode)
    , m_description(description.isEmpty() ? standardText(number) : std::move(description))
    , m_what(QStringLiteral("Error %1: %2").arg(number).arg(m_description).toUtf8())
{
}

QString VbError::reason() const
{
    // Only the first " [" ends the reason: "Disk full [INSERT ...]" gives "Disk full"; a
    // description without one comes back whole.
    const qsizetype cut = m_description.indexOf(QStringLiteral(" ["));
    return cut < 0 ? m_description : m_description.left(cut);
}

QString VbError::standardText(long number)
{
    switch (number) {
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case FileNotFound: return QStringLiteral("File not found");
    case FileAlreadyOpen: return QStringLiteral("File already open");
    case DiskFull: return QStringLiteral("Disk full");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccess: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case PrinterError: return QStringLiteral("Printer error");
    case ArgumentsWrongType:
        return QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
    case NoCurrentRecord:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
    case RowChanged: return QStringLiteral("The record was changed by another user or program after it was read.");
    case ProviderError: return QStringLiteral("Unspecified error");
    case ProviderConstraint: return QStringLiteral("The changes you requested to the table were not successful.");
    // Any unlisted number, ReturnWithoutGosub included, gets this generic text.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void raiseVbError(long number, const QString& description, int nativeCode)
{
    throw VbError(number, description, nativeCode);
}
