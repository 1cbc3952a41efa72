#pragma once

#include <QString>
#include <QStringList>

// Lays out an installation folder: the programs, the two databases with their schema, the tip
// file, the empty pick lists and the mirror folder. An existing folder is completed, never
// overwritten: data files that exist are kept; the programs are refreshed.
struct InstallFolderOptions
{
    QString folder;
    QString programDir;          // where the built programs are; empty copies none
    bool withMainProgram = true; // false lays out only the helpers (tests start the program in-process)
    QString adminName;           // upper-cased, at most 11 characters
    QString adminPassword;       // empty generates one (reported in InstallFolderResult)
    bool protection = false;     // "on" asks for a log-in at start-up; turned on in an existing users.mdb too
};

struct InstallFolderResult
{
    QStringList created;         // names of what was made, for the maker's report
    bool madeUsers = false;
    QString generatedPassword;   // set only when one was generated
    bool protectionOn = false;   // whether the folder now asks for a log-in
    QStringList notes;           // what was asked for but kept or refused, for the maker's report
};

namespace InstallFolder {

inline const QStringList PickListFiles = {QStringLiteral("AssignedTo.txt"), QStringLiteral("BackCharge.txt"),
                                          QStringLiteral("SpecialInfo.txt"), QStringLiteral("TakenBy.txt"),
                                          QStringLiteral("UnitNumber.txt")};
inline const QStringList Programs = {QStringLiteral("Tickwell.exe"), QStringLiteral("Updater.exe"),
                                     QStringLiteral("TechSupport.exe")};
inline constexpr auto MirrorFolder = "File BackUp";

// Raises VbError with a clear description when the folder cannot be laid out.
InstallFolderResult make(const InstallFolderOptions& options);

QStringList defaultTips();

} // namespace InstallFolder
